// The host glue: loads the start-up module, gives each module the page's
// host functions (import module "host"), resumes it when it has suspended
// in `wait` (binaryen's asyncify), and starts the module a chain names in
// its place, with the shared block and the screen it carries.
import { Controls } from './controls.js';
import { fromText } from './pc_tables.js';
import { Keys } from './keys.js';
import { Screen } from './screen.js';
import { Sound } from './sound.js';
import { watchTaps } from './tap.js';

const START_UP_MODULE = 'startup.wasm';
const CELLS = 80 * 25;
const ASYNCIFY_UNWINDING = 1;
const ASYNCIFY_REWINDING = 2;
const UNDER_WAY = -1;
// A module request's limits: the time to the answer, the least a body must
// bring in each period while it comes, and its largest size.
const FIRST_BYTE_MS = 10000;
const PROGRESS_MS = 10000;
const LEAST_PROGRESS = 1024;
const LARGEST_BODY = 256 * 1024 * 1024;
// What a module must export to be run.
const EXPORTS = ['memory', 'start', 'asyncify_stack', 'asyncify_stack_size',
                 'asyncify_start_unwind', 'asyncify_stop_unwind',
                 'asyncify_start_rewind', 'asyncify_stop_rewind',
                 'asyncify_get_state'];

// How a run ends: the module's exit, or its failure and report.
class Ending {
  constructor(kind, code, report) {
    this.kind = kind;
    this.code = code;
    this.report = report;
  }
}

// A chain that succeeded: the next module, the name of its file and what
// it carries. Thrown by `replace`, it leaves the old module where it is.
class Replacement {
  constructor(module, file, carried) {
    this.module = module;
    this.file = file;
    this.carried = carried;
  }
}

// A report's name of the program in module file `file`: the file's name
// without its folder, and without ".wasm", which a native program's file
// does not have.
function programName(file) {
  return file.slice(file.lastIndexOf('/') + 1).replace(/\.wasm$/, '');
}

// The page's settings from its address: ?adapter=monochrome, ?args=/M.
function settings() {
  const query = new URLSearchParams(location.search);
  return {
    adapter: query.get('adapter') === 'monochrome' ? 'monochrome' : 'color',
    commandLine: query.get('args') ?? '',
  };
}

// The address that gives `chosen`, the page's other parameters kept.
function addressOf(chosen) {
  const query = new URLSearchParams(location.search);
  if (chosen.adapter === 'monochrome') query.set('adapter', 'monochrome');
  else query.delete('adapter');
  if (chosen.commandLine !== '') query.set('args', chosen.commandLine);
  else query.delete('args');
  const search = query.toString().replaceAll('%2F', '/');
  return location.pathname + (search ? `?${search}` : '') + location.hash;
}

function encodeCp437(text) {
  return Uint8Array.from([...text], (c) => fromText.get(c.codePointAt(0)) ?? 0x3f);
}

// One module's run: its instance, its clock and its host functions.
class ModuleRun {
  constructor(page, course, file, carried) {
    this.page = page;
    this.course = course;
    this.file = file;        // the module file's name
    this.carried = carried;  // null unless started by a chain
    this.epoch = performance.now();
    this.exports = null;
    this.suspended = null;   // the promise the module waits for
    this.requested = null;   // the name request_module asked for
    this.answer = UNDER_WAY; // of request_module
    this.body = null;        // its bytes, null when unreadable or too large
    this.size = -1;          // their number, -1 when unreadable
    this.prepared = null;    // the compiled module, false when it cannot run
  }

  bytes(pointer, length) {
    return new Uint8Array(this.exports.memory.buffer, pointer, length);
  }

  // Copies at most `size` bytes of `text` to `pointer`; returns how many.
  copyText(text, pointer, size) {
    const copied = text.subarray(0, size);
    this.bytes(pointer, copied.length).set(copied);
    return copied.length;
  }

  hostFunctions() {
    const page = this.page;
    const course = this.course;
    return {
      now: () => performance.now() - this.epoch,
      wait: (deadline, wakeOnKey) => this.suspend(
        () => course.waitFor(deadline < 0 ? Infinity : this.epoch + deadline, wakeOnKey !== 0)),
      next_key: () => course.nextKey(),
      adapter: () => (page.settings.adapter === 'monochrome' ? 1 : 0),
      display: (_adapter, framePeriod) => page.screen.setFramePeriod(framePeriod),
      command_line: (pointer, size) => this.copyText(encodeCp437(page.settings.commandLine), pointer, size),
      program_name: (pointer, size) =>
        this.copyText(new TextEncoder().encode(programName(this.file)), pointer, size),
      frame: (pointer) => page.screen.show(new Uint16Array(this.exports.memory.buffer, pointer, CELLS)),
      window: (opened, top, left, rows, cols) => page.screen.words.window(opened !== 0, { top, left, rows, cols }),
      tone: (hertz, milliseconds) => {
        page.tones++;
        page.sound.tone(hertz, milliseconds);
      },
      request_module: (pointer, length) =>
        this.request(new TextDecoder().decode(this.bytes(pointer, length))),
      module_answer: () => this.answer,
      module_size: () => this.size,
      module_bytes: (pointer, offset, length) =>
        this.bytes(pointer, length).set(this.body.subarray(offset, offset + length)),
      prepare_module: () => this.prepare(),
      module_prepared: () => (this.prepared === null ? UNDER_WAY : this.prepared ? 1 : 0),
      replace: (shared, sharedSize, screen, screenSize) => {
        throw new Replacement(this.prepared, this.requested, [this.bytes(shared, sharedSize).slice(),
                                              this.bytes(screen, screenSize).slice()]);
      },
      received: (shared, sharedSize, screen, screenSize) => {
        if (!this.carried || this.carried[0].length > sharedSize ||
            this.carried[1].length !== screenSize) return 0;
        this.bytes(shared, this.carried[0].length).set(this.carried[0]);
        this.bytes(screen, screenSize).set(this.carried[1]);
        return this.carried[0].length;
      },
      end: (kind, code, pointer, length) => {
        const report = new TextDecoder().decode(this.bytes(pointer, length));
        throw new Ending(kind === 1 ? 'failure' : 'exit', code, report);
      },
    };
  }

  // The module suspends in `start` until the promise of `begin` settles,
  // then is rewound to the same call, which then returns.
  suspend(begin) {
    const exports = this.exports;
    if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
      exports.asyncify_stop_rewind();
      return;
    }
    this.suspended = begin();
    const stack = exports.asyncify_stack();
    const words = new Int32Array(exports.memory.buffer, stack, 2);
    words[0] = stack + 8;
    words[1] = stack + exports.asyncify_stack_size();
    exports.asyncify_start_unwind(stack);
  }

  // Runs the module until it ends (an Ending is thrown) or is replaced
  // (the Replacement is returned).
  async run(module) {
    const instance = await WebAssembly.instantiate(module, { host: this.hostFunctions() });
    if (this.course.stopped) return null;
    this.exports = instance.exports;
    for (;;) {
      try {
        this.exports.start();
      } catch (thrown) {
        if (thrown instanceof Replacement) return thrown;
        throw thrown;
      }
      if (this.exports.asyncify_get_state() !== ASYNCIFY_UNWINDING)
        throw new Ending('exit', 0, '');
      this.exports.asyncify_stop_unwind();
      await this.suspended;
      this.exports.asyncify_start_rewind(this.exports.asyncify_stack());
    }
  }

  // Requests module `name` and reads its body when the answer is a
  // success; the module waiting for it wakes once both are done. A server
  // that sends nothing for FIRST_BYTE_MS, or too little for PROGRESS_MS,
  // has given no answer; a body is read no further than LARGEST_BODY.
  async request(name) {
    this.requested = name;
    this.answer = UNDER_WAY;
    this.body = null;
    this.size = -1;
    const stop = new AbortController();
    const firstByte = setTimeout(() => stop.abort(), FIRST_BYTE_MS);
    try {
      const response = await fetch(new URL(name, document.baseURI),
                                   { cache: 'no-store', signal: stop.signal });
      clearTimeout(firstByte);
      if (response.ok) await this.readBody(response, stop);
      this.answer = response.status;
    } catch {
      this.answer = 0;  // no answer at all, or it stopped coming
    } finally {
      clearTimeout(firstByte);
    }
    this.course.hostEvent();
  }

  async readBody(response, stop) {
    const declared = Number(response.headers.get('Content-Length') ?? 0);
    if (declared > LARGEST_BODY) {
      stop.abort();
      this.size = declared;
      return;
    }
    const chunks = [];
    let size = 0;
    let windowStart = 0;
    const watch = setInterval(() => {
      if (size - windowStart < LEAST_PROGRESS) stop.abort();
      windowStart = size;
    }, PROGRESS_MS);
    try {
      const reader = response.body.getReader();
      for (;;) {
        let read;
        try {
          read = await reader.read();
        } catch (error) {
          if (stop.signal.aborted) throw error;  // the body stopped coming
          return;  // unreadable: this.size stays -1
        }
        if (read.done) break;
        size += read.value.length;
        if (size > LARGEST_BODY) {
          stop.abort();
          this.size = size;
          return;
        }
        chunks.push(read.value);
      }
    } finally {
      clearInterval(watch);
    }
    const body = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      body.set(chunk, at);
      at += chunk.length;
    }
    this.body = body;
    this.size = size;
  }

  // A module that compiles, needs only host functions and exports what a
  // run needs can replace this one.
  async prepare() {
    this.prepared = null;
    try {
      const module = await WebAssembly.compile(this.body);
      const known = new Set(Object.keys(this.hostFunctions()));
      const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
      const fits = WebAssembly.Module.imports(module)
        .every((i) => i.module === 'host' && known.has(i.name)) &&
        EXPORTS.every((name) => exported.has(name));
      this.prepared = fits ? module : false;
    } catch {
      this.prepared = false;  // not a module the browser can compile
    }
    this.course.hostEvent();
  }
}

// One run of the course: its modules one after the other, the keys
// typed for it and the wait it is in. A run stopped is never resumed.
class Course {
  constructor(page) {
    this.page = page;
    this.typed = [];
    this.wake = null;          // ends the module's wait
    this.timer = null;
    this.wakeOnKey = false;
    this.stopped = false;
  }

  type(press) {
    this.typed.push(press.scan | (press.character << 8) | (press.flags << 16));
    if (this.wakeOnKey) this.hostEvent();
  }

  // Whether the module is in a wait that a key ends.
  waitsForKey() {
    return this.wake !== null && this.wakeOnKey;
  }

  nextKey() {
    return this.typed.length > 0 ? this.typed.shift() : -1;
  }

  // A key for a wait that wakes on keys, or the end of the page's work for
  // a module (its request, its preparation).
  hostEvent() {
    if (this.wake) this.wake();
  }

  // Settles at `deadline` on the page's clock, at a host event, or, with
  // `wakeOnKey`, when a key is typed; no timer when there is no deadline.
  waitFor(deadline, wakeOnKey) {
    return new Promise((resolve) => {
      if (this.stopped) return;
      this.wakeOnKey = wakeOnKey;
      this.wake = () => {
        clearTimeout(this.timer);
        this.wake = null;
        this.page.wakeUps++;
        resolve();
      };
      if (wakeOnKey && this.typed.length > 0) this.wake();
      else if (deadline === Infinity) this.page.keepForOffline();
      else
        this.timer = setTimeout(this.wake, Math.max(0, deadline - performance.now()));
    });
  }

  stop() {
    this.stopped = true;
    clearTimeout(this.timer);
    this.wake = null;
  }

  async run() {
    let carried = null;
    let file = START_UP_MODULE;
    try {
      let module = await this.page.startUpModule();
      for (;;) {
        const replacement = await new ModuleRun(this.page, this, file, carried).run(module);
        if (this.stopped) return;
        module = replacement.module;
        file = replacement.file;
        carried = replacement.carried;
      }
    } catch (error) {
      if (this.stopped) return;
      this.page.end(error instanceof Ending ? error
        : new Ending('fault', 0, `The course stopped: ${error.message}`));
    }
  }
}

// The page: its screen, keyboard, sound, controls and the run of the
// course.
class Page {
  constructor() {
    this.settings = settings();
    this.canvas = document.getElementById('screen');
    this.report = document.getElementById('report');
    this.screen = new Screen(this.canvas, document.getElementById('screen-text'),
                             this.settings.adapter);
    this.keys = new Keys();
    this.sound = new Sound();
    this.course = null;
    this.module = globalThis.startUp;  // the start-up module's compilation
    this.kept = false;         // the service worker registered
    // For the tests and the bench: tones started, and waits that ended.
    this.tones = 0;
    this.wakeUps = 0;
    this.controls = new Controls(this);
    this.listen();
    watchTaps(this);
  }

  listen() {
    this.canvas.addEventListener('keydown', (event) => {
      this.sound.allow();
      const press = this.keys.press(event);
      if (press === null) return;
      event.preventDefault();
      this.course.type(press);
    });
    this.canvas.addEventListener('keyup', (event) => this.keys.release(event));
    this.canvas.addEventListener('pointerdown', () => {
      this.sound.allow();
      this.canvas.focus();
    });
    const hint = document.getElementById('focus-hint');
    const showFocus = () => {
      hint.hidden = document.hasFocus() && document.activeElement === this.canvas;
    };
    this.canvas.addEventListener('focus', showFocus);
    this.canvas.addEventListener('blur', () => {
      this.keys.lost();
      showFocus();
    });
    window.addEventListener('focus', showFocus);
    showFocus();
  }

  // A key of the key row: the same press as the keyboard's key.
  tap(key, code) {
    this.sound.allow();
    const press = this.keys.tap(key, code);
    if (press !== null) this.course.type(press);
  }

  // Runs the course afresh with `chosen` settings (the address keeps
  // them), stopping the run under way.
  start(chosen = this.settings) {
    this.course?.stop();
    if (chosen !== this.settings) {
      this.settings = chosen;
      history.replaceState(null, '', addressOf(chosen));
    }
    this.screen.setAdapter(this.settings.adapter);
    this.report.hidden = true;
    this.controls.ended(false);
    this.course = new Course(this);
    this.course.run();
  }

  // Keeps the page for use with no network (see sw.js), once the course
  // first waits for a key: then keeping the files slows nothing it shows.
  keepForOffline() {
    if (this.kept) return;
    this.kept = true;
    navigator.serviceWorker?.register('sw.js').catch(() => {});
  }

  // The start-up module, compiled once: the page's head began it
  // (compile_start_up.js); one that failed is tried afresh at the
  // next start.
  async startUpModule() {
    this.module ??= globalThis.compileStartUp();
    try {
      return await this.module;
    } catch (error) {
      this.module = null;
      throw error;
    }
  }

  // The screen stays as the run left it; a failure's report shows below.
  end(ending) {
    this.report.textContent = ending.kind === 'exit'
      ? `The program ended with status ${ending.code}.`
      : ending.report;
    this.report.hidden = false;
    this.controls.ended(true);
  }
}

const page = new Page();
globalThis.page = page;  // for the tests and the bench
page.canvas.focus();
page.start();
