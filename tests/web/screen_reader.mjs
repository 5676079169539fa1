// What a screen reader says of the page: Debian's Orca reading it in the
// browser WEB_ENGINE names (firefox, Firefox ESR, unless set; or chromium)
// on a desktop of its own: an X server, a session bus, the accessibility
// bus and a window manager, without which Orca takes the page's events as
// not from the active application. Orca records each utterance it speaks
// through its logger "speech", whether or not a synthesizer answers; it
// runs with no speech server at all and no key echo, set either to read a
// page from the focus on as it loads (its default) or only the focused
// line. At the title, the version window, the first page and,
// after Esc, the stand-in module or the recovery dialog (MENUDOS.TBC
// missing), each screen must be heard once, whole, in order, and nothing
// else of the screen: no fragment of a window behind, no art, no stale
// prompt; and no utterance of the page is heard twice.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { installed, startXvfb } from './engines.mjs';
import { PageServer, SKIP, WEB_DIR } from './support.mjs';

const ENGINE = process.env.WEB_ENGINE ?? 'firefox';
const FIREFOX = process.env.FIREFOX ?? '/usr/bin/firefox-esr';
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const AT_SPI_BUS = '/usr/libexec/at-spi-bus-launcher';
// Orca is a Python program that names its process "orca" and refuses to
// start beside another process of that name of the same user (another
// engine's test, another user's reader); run by LAUNCHER, it keeps its
// interpreter's name and looks for no other.
const PYTHON = '/usr/bin/python3';
const ORCA = '/usr/bin/orca';
const HEARD_MS = 30000;
const LAUNCHER = [
  'import sys, types',
  "sys.modules['setproctitle'] = types.SimpleNamespace(setproctitle=lambda name: None)",
  `orca = {'__name__': 'orca_launcher', '__file__': '${ORCA}'}`,
  `exec(compile(open('${ORCA}').read(), '${ORCA}', 'exec'), orca)`,
  "orca['otherOrcas'] = lambda: []",
  "sys.argv[0] = 'orca'",
  "sys.exit(orca['main']())",
].join('\n');

const TITLE = 'ZIBEK DOS';
const VERSION = 'Version 1.2 ZIBEK DOS Training Course Start-up and title module';
const FIRST_PAGE = 'TRADEMARK ACKNOWLEDGEMENTS MS-DOS is a trademark of Microsoft Corporation. ' +
  'IBM is a trademark of International Business Machines Corp. Corporation. ' +
  'WordPerfect is a registered trademark of WordPerfect Corporation. ' +
  'Lotus and 1-2-3 are registered trademarks of Lotus Development Corporation. ' +
  'Press Space to go on.';
const STAND_IN = 'Shared block received HandOverCode 19795 MenuStartItem 1 BackdropColor 1 blue ' +
  'LightColor 15 white FaceColor 7 light grey ShadeColor 8 dark grey BannerLightColor 12 light red ' +
  'BannerFaceColor 4 red WindowBackColor 4 red BannerShadeColor 0 black ExtraColor1 14 yellow ' +
  'ExtraColor2 31 blinking white Press any key to end.';
const RECOVERY_DIALOG = 'I seem to be having trouble finding the file MENUDOS.TBC ' +
  'Please see that the Disk #1 is in the disk drive and press Enter.';
// Text that only the screen says.
const SCREEN_WORDS = /ZIBEK DOS(?! course)|Version 1\.2|TRADEMARK|Corporation|Shared block|MENUDOS|Press /;
const ART = /[\u2500-\u25ff]/u;

const NEEDS = [
  [installed('Xvfb'), "Xvfb (Debian's xvfb)"],
  [installed('dbus-launch'), "dbus-launch (Debian's dbus-x11)"],
  [fs.existsSync(AT_SPI_BUS), `${AT_SPI_BUS} (Debian's at-spi2-core)`],
  [installed('openbox'), "openbox (Debian's openbox)"],
  [installed('xdotool'), "xdotool (Debian's xdotool)"],
  [fs.existsSync(ORCA) && fs.existsSync(PYTHON), `${ORCA} (Debian's orca)`],
  ENGINE === 'chromium' ? [fs.existsSync(CHROMIUM), `${CHROMIUM} (Debian's chromium)`]
    : [fs.existsSync(FIREFOX), `${FIREFOX} (Debian's firefox-esr)`],
  [Boolean(WEB_DIR) && fs.existsSync(path.join(WEB_DIR ?? '', 'startup.wasm')),
   'the web build (cmake --build --preset default --target web)'],
];
const missing = NEEDS.filter(([present]) => !present).map(([, name]) => name);
if (missing.length > 0) {
  console.log(`SKIPPED: the screen reader test needs ${missing.join(', ')}`);
  process.exit(SKIP);
}

// A desktop of its own under a private home: its programs, each the leader
// of a process group that ends with it.
class Desktop {
  constructor() {
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'screen-reader-'));
    this.speech = path.join(this.folder, 'speech.log');
    this.groups = [];
    this.busDaemon = null;
    this.xServer = null;
    this.reader = null;  // Orca's process and whether it reads the page on load
    const home = path.join(this.folder, 'home');
    this.env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
                 XDG_DATA_HOME: path.join(home, '.local/share'), XDG_CACHE_HOME: path.join(home, '.cache'),
                 XDG_RUNTIME_DIR: path.join(this.folder, 'runtime') };
    for (const name of ['XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_RUNTIME_DIR'])
      fs.mkdirSync(this.env[name], { recursive: true, mode: 0o700 });
  }

  run(program, args) {
    const child = spawn(program, args, { env: this.env, detached: true, stdio: 'ignore' });
    this.groups.push(child.pid);
    return child;
  }

  async start() {
    const { server, display } = await startXvfb();
    this.xServer = server;
    this.env.DISPLAY = display;
    const bus = execFileSync('dbus-launch', ['--sh-syntax'], { env: this.env, encoding: 'utf8' });
    this.env.DBUS_SESSION_BUS_ADDRESS = /DBUS_SESSION_BUS_ADDRESS='([^']*)'/.exec(bus)[1];
    this.busDaemon = Number(/DBUS_SESSION_BUS_PID=(\d+)/.exec(bus)[1]);
    this.run(AT_SPI_BUS, ['--launch-immediately']);
    // Keys go to the window openbox makes active, so it must be managing
    // the screen before anything opens: its start-up command says when.
    const managing = path.join(this.folder, 'openbox-ready');
    this.run('openbox', ['--startup', `touch '${managing}'`]);
    const deadline = Date.now() + HEARD_MS;
    while (!fs.existsSync(managing)) {
      if (Date.now() > deadline) throw new Error('openbox did not start');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // Orca running, with its default reading of a page as it loads or
  // only the focused line; started afresh when that changes.
  async orca(sayAllOnLoad) {
    if (this.reader?.sayAllOnLoad === sayAllOnLoad) return;
    if (this.reader) this.end(this.reader.pid);
    const prefs = fs.mkdtempSync(path.join(this.folder, 'orca-'));
    fs.writeFileSync(path.join(prefs, 'orca-customizations.py'), [
      'import logging',
      'from orca import settings',
      `handler = logging.FileHandler(${JSON.stringify(this.speech)})`,
      "handler.setFormatter(logging.Formatter('%(message)s'))",
      "logging.getLogger('speech').addHandler(handler)",
      "settings.speechServerFactory = ''",
      'settings.enableKeyEcho = False',
      ...(sayAllOnLoad ? [] : ['settings.sayAllOnLoad = False']),
      '',
    ].join('\n'));
    const from = this.mark();
    this.reader = { pid: this.run(PYTHON, ['-c', LAUNCHER, '--user-prefs', prefs]).pid, sayAllOnLoad };
    await this.heard((said) => said.includes('Screen reader on.'), from, 'Orca starting');
  }

  log() {
    return fs.existsSync(this.speech) ? fs.readFileSync(this.speech, 'utf8') : '';
  }

  // What Orca has said from `from` (a length of its log) on, each
  // utterance as it is heard: a line break inside it as a space.
  said(from = 0) {
    return Array.from(this.log().slice(from).matchAll(/^SPEECH OUTPUT: '([^]*?)'$/gm),
                      ([, text]) => text.replace(/\s*\n\s*/g, ' '));
  }

  // Where Orca's log ends now.
  mark() {
    return this.log().length;
  }

  // Waits until what Orca said from `from` on satisfies `done`.
  async heard(done, from, what) {
    const deadline = Date.now() + HEARD_MS;
    while (!done(this.said(from))) {
      if (Date.now() > deadline)
        throw new Error(`${what}: not heard; Orca said:\n${this.said(from).join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  // The browser with a profile of its own and its accessibility always
  // on, showing `address`; closed by the returned function.
  browser(address) {
    const profile = fs.mkdtempSync(path.join(this.folder, 'profile-'));
    let browser;
    if (ENGINE === 'chromium') {
      const args = ['--force-renderer-accessibility', '--no-first-run', '--disable-gpu',
                    `--user-data-dir=${profile}`, address];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      browser = this.run(CHROMIUM, args);
    } else {
      fs.writeFileSync(path.join(profile, 'user.js'), [
        ['accessibility.force_disabled', -1], ['browser.shell.checkDefaultBrowser', false],
        ['browser.aboutwelcome.enabled', false], ['datareporting.policy.dataSubmissionEnabled', false],
        ['toolkit.telemetry.reportingpolicy.firstRun', false],
        ['browser.startup.homepage_override.mstone', 'ignore'],
      ].map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
      browser = this.run(FIREFOX, ['--no-remote', '--profile', profile, address]);
    }
    return () => this.end(browser.pid);
  }

  key(name) {
    const window = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', ENGINE],
                                { env: this.env, encoding: 'utf8' }).trim().split('\n')[0];
    execFileSync('xdotool', ['windowactivate', '--sync', window], { env: this.env });
    execFileSync('xdotool', ['key', '--window', window, name], { env: this.env });
  }

  end(group) {
    try {
      process.kill(-group, 'SIGKILL');
    } catch {
      // already ended
    }
    this.groups = this.groups.filter((pid) => pid !== group);
  }

  stop() {
    for (const group of [...this.groups].reverse()) this.end(group);
    if (this.busDaemon) {
      try {
        process.kill(this.busDaemon, 'SIGKILL');
      } catch {
        // already ended
      }
    }
    this.xServer?.kill();
    fs.rmSync(this.folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

const desktop = new Desktop();
const server = new PageServer();
let address = null;

before(async () => {
  address = await server.start();
  await desktop.start();
});
after(async () => {
  desktop.stop();
  await server.stop();
});

const RUNS = [
  { name: 'the stand-in', module: 'file', last: STAND_IN, sayAllOnLoad: false },
  { name: 'the recovery dialog', module: 'missing', last: RECOVERY_DIALOG, sayAllOnLoad: false },
  { name: 'the recovery dialog, Orca set to read a page as it loads', module: 'missing',
    last: RECOVERY_DIALOG, sayAllOnLoad: true },
];
// A line of the help below the screen: Orca reads it only if it reads the
// page as it loads, a reading the first key would stop, taking the key
// from the course.
const HELP = 'Space goes on to the next page.';
// Utterances a page may well repeat: a role's or a state's word.
const ONE_WORD = /^\W*\w+\W*$/;

for (const run of RUNS) {
  test(`Orca hears the title, the version window, the first page and ${run.name} after Esc, each once`, async () => {
    await desktop.orca(run.sayAllOnLoad);
    server.module = run.module;
    const from = desktop.mark();
    const close = desktop.browser(address);
    try {
      await desktop.heard((said) => said.includes(FIRST_PAGE), from, 'the first page');
      const beforeEsc = desktop.mark();
      desktop.key('Escape');
      await desktop.heard((said) => said.includes(run.last), beforeEsc, run.name);
      // Time for a repetition or a late fragment to come.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const said = desktop.said(from);
      const everything = `Orca said:\n${said.join('\n')}`;
      for (const text of said) assert.doesNotMatch(text, ART, `art: ${everything}`);
      assert.deepEqual(said.filter((text) => SCREEN_WORDS.test(text)),
                       [TITLE, VERSION, FIRST_PAGE, run.last], everything);
      assert.ok(!said.some((text) => text.includes(HELP)), `the page read on load: ${everything}`);
      const repeated = said.filter((text, i) => !ONE_WORD.test(text) && said.indexOf(text) !== i);
      assert.deepEqual(repeated, [], everything);
    } finally {
      close();
    }
  });
}
