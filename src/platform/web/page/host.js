// The host glue: loads the start-up module, gives each module the page's
// host functions (import module "host"), resumes it when a suspending one
// settles (binaryen's asyncify), and starts the module a chain names in its
// place, with the shared block and the screen it carries.
import { cp437 } from './pc_tables.js';
import { Keys } from './keys.js';
import { Screen } from './screen.js';
import { Sound } from './sound.js';

const START_UP_MODULE = 'startup.wasm';
const CELLS = 80 * 25;
const ASYNCIFY_UNWINDING = 1;
const ASYNCIFY_REWINDING = 2;
// The host functions that suspend the module until their promise settles.
const SUSPENDING = ['wait', 'open_module', 'read_module', 'replace'];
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

// A chain that succeeded: the next module and what it carries.
class Replacement {
  constructor(module, carried) {
    this.module = module;
    this.carried = carried;
  }
}

// The page's settings from its address: ?adapter=monochrome, ?args=/M.
function settings() {
  const query = new URLSearchParams(location.search);
  return {
    adapter: query.get('adapter') === 'monochrome' ? 'monochrome' : 'color',
    commandLine: query.get('args') ?? '',
  };
}

function encodeCp437(text) {
  return Uint8Array.from([...text], (c) => cp437.get(c.codePointAt(0)) ?? 0x3f);
}

// One module's run: its instance, its clock and its host functions.
class ModuleRun {
  constructor(page, carried) {
    this.page = page;
    this.carried = carried;  // null unless started by a chain
    this.epoch = performance.now();
    this.exports = null;
    this.pending = null;
    this.resumeWith = 0;
    this.opened = null;  // the response of open_module
    this.body = null;    // the bytes of read_module
  }

  bytes(pointer, length) {
    return new Uint8Array(this.exports.memory.buffer, pointer, length);
  }

  hostFunctions() {
    const page = this.page;
    const functions = {
      now: () => performance.now() - this.epoch,
      wait: (deadline) => page.waitForKeyOr(deadline < 0 ? Infinity : this.epoch + deadline),
      next_key: () => page.nextKey(),
      adapter: () => (page.settings.adapter === 'monochrome' ? 1 : 0),
      display: (_adapter, framePeriod) => page.screen.setFramePeriod(framePeriod),
      command_line: (pointer, size) => {
        const text = encodeCp437(page.settings.commandLine).subarray(0, size);
        this.bytes(pointer, text.length).set(text);
        return text.length;
      },
      frame: (pointer) => page.screen.show(new Uint16Array(this.exports.memory.buffer, pointer, CELLS)),
      tone: (hertz, milliseconds) => {
        page.tones++;
        page.sound.tone(hertz, milliseconds);
      },
      open_module: (pointer, length) => this.openModule(pointer, length),
      read_module: () => this.readModule(),
      module_bytes: (pointer, offset, length) =>
        this.bytes(pointer, length).set(this.body.subarray(offset, offset + length)),
      replace: (shared, sharedSize, screen, screenSize) =>
        this.replace([this.bytes(shared, sharedSize).slice(), this.bytes(screen, screenSize).slice()]),
      received: (shared, sharedSize, screen, screenSize) => {
        if (!this.carried || this.carried[0].length !== sharedSize ||
            this.carried[1].length !== screenSize) return 0;
        this.bytes(shared, sharedSize).set(this.carried[0]);
        this.bytes(screen, screenSize).set(this.carried[1]);
        return 1;
      },
      end: (kind, code, pointer, length) => {
        const report = new TextDecoder().decode(this.bytes(pointer, length));
        throw new Ending(kind === 1 ? 'failure' : 'exit', code, report);
      },
    };
    for (const name of SUSPENDING) functions[name] = this.suspending(functions[name]);
    return functions;
  }

  // The module suspends in `start` until the promise settles, then is
  // rewound to the same call, which returns what the promise gave.
  suspending(begin) {
    return (...args) => {
      const exports = this.exports;
      if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
        exports.asyncify_stop_rewind();
        return this.resumeWith;
      }
      this.pending = begin(...args);
      const stack = exports.asyncify_stack();
      const words = new Int32Array(exports.memory.buffer, stack, 2);
      words[0] = stack + 8;
      words[1] = stack + exports.asyncify_stack_size();
      exports.asyncify_start_unwind(stack);
      return 0;
    };
  }

  // Runs the module until it ends (an Ending is thrown) or is replaced
  // (a Replacement is returned).
  async run(module) {
    const instance = await WebAssembly.instantiate(module, { host: this.hostFunctions() });
    this.exports = instance.exports;
    for (;;) {
      this.exports.start();
      if (this.exports.asyncify_get_state() !== ASYNCIFY_UNWINDING)
        throw new Ending('exit', 0, '');
      this.exports.asyncify_stop_unwind();
      const value = await this.pending;
      if (value instanceof Replacement) return value;
      this.resumeWith = value;
      this.exports.asyncify_start_rewind(this.exports.asyncify_stack());
    }
  }

  async openModule(pointer, length) {
    const name = new TextDecoder().decode(this.bytes(pointer, length));
    this.opened = null;
    try {
      this.opened = await fetch(new URL(name, document.baseURI), { cache: 'no-store' });
      return this.opened.status;
    } catch {
      return 0;  // no response at all
    }
  }

  async readModule() {
    try {
      this.body = new Uint8Array(await this.opened.arrayBuffer());
      return this.body.length;
    } catch {
      return -1;
    }
  }

  // A module that compiles, needs only host functions and exports what a
  // run needs replaces this one; otherwise the promise gives 0 and the
  // module reports that it cannot be started.
  async replace(carried) {
    try {
      const module = await WebAssembly.compile(this.body);
      const known = new Set(Object.keys(this.hostFunctions()));
      const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
      const fits = WebAssembly.Module.imports(module)
        .every((i) => i.module === 'host' && known.has(i.name)) &&
        EXPORTS.every((name) => exported.has(name));
      if (fits) return new Replacement(module, carried);
    } catch {
      // not a module the browser can compile: reported as not started
    }
    return 0;
  }
}

// The page: its screen, keyboard, sound and the run of its modules.
class Page {
  constructor() {
    this.settings = settings();
    this.canvas = document.getElementById('screen');
    this.screen = new Screen(this.canvas, document.getElementById('screen-text'),
                             this.settings.adapter);
    this.keys = new Keys();
    this.sound = new Sound();
    this.typed = [];
    this.wake = null;
    // For the tests and the bench: tones started, and waits that ended.
    this.tones = 0;
    this.wakeUps = 0;
    this.ended = null;  // how the run ended, once it has
    this.listen();
  }

  listen() {
    window.addEventListener('keydown', (event) => {
      this.sound.allow();
      if (event.metaKey) return;  // the system's and the browser's own keys
      const press = this.keys.press(event);
      if (press === null) return;
      event.preventDefault();
      this.typed.push(press.scan | (press.character << 8) | (press.flags << 16));
      this.wakeUp();
    });
    window.addEventListener('keyup', (event) => this.keys.release(event));
    this.canvas.addEventListener('pointerdown', () => {
      this.sound.allow();
      this.canvas.focus();
    });
    const hint = document.getElementById('focus-hint');
    const showFocus = () => { hint.hidden = document.hasFocus(); };
    window.addEventListener('focus', showFocus);
    window.addEventListener('blur', () => {
      this.keys.lost();
      showFocus();
    });
    showFocus();
  }

  nextKey() {
    return this.typed.length > 0 ? this.typed.shift() : -1;
  }

  wakeUp() {
    if (this.wake) this.wake();
  }

  // Settles at `deadline` on the page's clock or when a key is typed; no
  // timer when there is no deadline.
  waitForKeyOr(deadline) {
    return new Promise((resolve) => {
      let timer = null;
      this.wake = () => {
        clearTimeout(timer);
        this.wake = null;
        this.wakeUps++;
        resolve(0);
      };
      if (this.typed.length > 0) this.wake();
      else if (deadline !== Infinity)
        timer = setTimeout(this.wake, Math.max(0, deadline - performance.now()));
    });
  }

  async run() {
    let carried = null;
    try {
      let module = await this.startUpModule();
      for (;;) {
        const replacement = await new ModuleRun(this, carried).run(module);
        module = replacement.module;
        carried = replacement.carried;
      }
    } catch (error) {
      this.end(error instanceof Ending ? error
        : new Ending('fault', 0, `The course stopped: ${error.message}`));
    }
  }

  // Compiled from its bytes, so that a server need not know the type.
  async startUpModule() {
    const response = await fetch(START_UP_MODULE);
    if (!response.ok) throw new Error(`${START_UP_MODULE}: HTTP status ${response.status}`);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // The screen stays as the run left it; a failure's report shows below.
  end(ending) {
    this.ended = ending;
    const report = document.getElementById('report');
    report.textContent = ending.kind === 'exit'
      ? `The program ended with status ${ending.code}.`
      : ending.report;
    report.hidden = false;
  }
}

const page = new Page();
globalThis.page = page;  // for the tests and the bench
page.run();
