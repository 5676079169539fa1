// The host functions a module imports (import module "host"): the page's
// clock, keys, screen and sound, and the chain's requests, for one run.
import { fromText } from './pc_tables.js';

const CELLS = 80 * 25;
// What a host function answers while the page's work for it goes on.
export const UNDER_WAY = -1;

// How a run ends: the module's exit, or its failure and report.
export class Ending {
  constructor(kind, code, report) {
    this.kind = kind;
    this.code = code;
    this.report = report;
  }
}

// A chain that succeeded: the next module, the name of its file and what
// it carries. Thrown by `replace`, it leaves the old module where it is.
export class Replacement {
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

function encodeCp437(text) {
  return Uint8Array.from([...text], (c) => fromText.get(c.codePointAt(0)) ?? 0x3f);
}

// The host functions of `run` (a ModuleRun); HOST_FUNCTIONS names them.
export function hostImports(run) {
  const page = run.page;
  const course = run.course;
  const bytes = (pointer, length) => new Uint8Array(run.exports.memory.buffer, pointer, length);
  // Copies at most `size` bytes of `text` to `pointer`; returns how many.
  const copyText = (text, pointer, size) => {
    const copied = text.subarray(0, size);
    bytes(pointer, copied.length).set(copied);
    return copied.length;
  };
  return {
    now: () => performance.now() - run.epoch,
    wait: (deadline, wakeOnKey) => run.suspend(
      () => course.waitFor(deadline < 0 ? Infinity : run.epoch + deadline, wakeOnKey !== 0)),
    next_key: () => course.nextKey(),
    adapter: () => (page.settings.adapter === 'monochrome' ? 1 : 0),
    display: (_adapter, framePeriod) => page.screen.setFramePeriod(framePeriod),
    command_line: (pointer, size) => copyText(encodeCp437(page.settings.commandLine), pointer, size),
    program_name: (pointer, size) =>
      copyText(new TextEncoder().encode(programName(run.file)), pointer, size),
    frame: (pointer) => page.screen.show(new Uint16Array(run.exports.memory.buffer, pointer, CELLS)),
    window: (opened, top, left, rows, cols) => page.screen.words.window(opened !== 0, { top, left, rows, cols }),
    tone: (hertz, milliseconds) => {
      page.tones++;
      page.sound.tone(hertz, milliseconds);
    },
    request_module: (pointer, length) => run.request(new TextDecoder().decode(bytes(pointer, length))),
    module_answer: () => run.fetched?.answer ?? UNDER_WAY,
    module_size: () => run.fetched.size,
    module_bytes: (pointer, offset, length) =>
      bytes(pointer, length).set(run.fetched.body.subarray(offset, offset + length)),
    prepare_module: () => run.prepare(),
    module_prepared: () => (run.prepared === null ? UNDER_WAY : run.prepared ? 1 : 0),
    replace: (shared, sharedSize, screen, screenSize) => {
      throw new Replacement(run.prepared, run.requested, [bytes(shared, sharedSize).slice(),
                                                          bytes(screen, screenSize).slice()]);
    },
    received: (shared, sharedSize, screen, screenSize) => {
      const carried = run.carried;
      if (!carried || carried[0].length > sharedSize || carried[1].length !== screenSize) return 0;
      bytes(shared, carried[0].length).set(carried[0]);
      bytes(screen, screenSize).set(carried[1]);
      return carried[0].length;
    },
    end: (kind, code, pointer, length) => {
      const report = new TextDecoder().decode(bytes(pointer, length));
      throw new Ending(kind === 1 ? 'failure' : 'exit', code, report);
    },
  };
}

export const HOST_FUNCTIONS = hostImports({});
