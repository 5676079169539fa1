// The page's wiring: its screen, keyboard, sound and controls around the
// run of the course (course.js), and its settings in its address.
import { Controls } from './controls.js';
import { Course } from './course.js';
import { Keys } from './keys.js';
import { Offline } from './offline.js';
import { Screen } from './screen.js';
import { Sound } from './sound.js';
import { watchTaps } from './tap.js';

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
    this.startUpFile = globalThis.startUpFile;  // given by the build
    this.module = globalThis.startUp;  // the start-up module's compilation
    this.offline = new Offline();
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
    this.offline.note.hidden = true;
    this.controls.ended(false);
    this.course = new Course(this);
    this.course.run();
  }

  // The start-up module, compiled once: the page's head began it
  // (compile_start_up.js); one that failed is asked of the server afresh
  // at the next start.
  async startUpModule() {
    this.module ??= globalThis.compileStartUp('no-cache');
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
