// The run loop: the course's modules one after the other, each run until
// it ends or a chain replaces it, resumed when it has suspended in `wait`
// (binaryen's asyncify).
import { Ending, Replacement, hostImports } from './host_imports.js';
import { compileChecked } from './module_check.js';
import { fetchModule } from './module_fetch.js';

const ASYNCIFY_UNWINDING = 1;
const ASYNCIFY_REWINDING = 2;

// One module's run: its instance, its clock and the chain's requests.
class ModuleRun {
  constructor(page, course, file, carried) {
    this.page = page;
    this.course = course;
    this.file = file;        // the module file's name
    this.carried = carried;  // null unless started by a chain
    this.epoch = performance.now();
    this.imports = hostImports(this);
    this.exports = null;
    this.suspended = null;   // the promise the module waits for
    this.requested = null;   // the name request_module asked for
    this.fetched = null;     // what it got, null while under way
    this.prepared = null;    // the compiled module, false when it cannot run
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
    const instance = await WebAssembly.instantiate(module, { host: this.imports });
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

  // Requests module `name`; the module waiting for it wakes once it is in.
  async request(name) {
    this.requested = name;
    this.fetched = null;
    this.fetched = await fetchModule(name);
    this.page.offline.answered(this.fetched);
    this.course.hostEvent();
  }

  // A module that compiles, needs only host functions and exports what a
  // run needs can replace this one; having passed the whole check, it is
  // kept for use offline where the server lets it be.
  async prepare() {
    this.prepared = null;
    this.prepared = await compileChecked(this.fetched.body, this.imports);
    if (this.prepared && this.fetched.stored) this.page.offline.keep(this.requested, this.fetched.body);
    this.course.hostEvent();
  }
}

// One run of the course: its modules one after the other, the keys
// typed for it and the wait it is in. A run stopped is never resumed.
export class Course {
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
      else if (deadline === Infinity) this.page.offline.register();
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
    let file = this.page.startUpFile;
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
