// The browser engines the tests run in, one per test program, chosen by
// WEB_ENGINE (chromium unless set): Debian's chromium and firefox-esr,
// headless, driven by puppeteer-core (over CDP and over WebDriver BiDi),
// and Debian's WebKitGTK (its MiniBrowser) through WebKitWebDriver, under
// an X server of its own. Every engine's browser has newPage(),
// createBrowserContext() (with newPage and close), version(), close() and
// the ids of its processes; its pages are puppeteer's Pages, or in WebKit
// pages with the part of them webdriver.mjs has.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { WebDriverBrowser, webDriverKey } from './webdriver.mjs';

export const ENGINE = process.env.WEB_ENGINE ?? 'chromium';

export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const FIREFOX = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

// Whether `program` is on the PATH.
export function installed(program) {
  try {
    execFileSync('sh', ['-c', `command -v "${program}"`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

const ENGINES = {
  chromium: {
    needs: [[fs.existsSync(CHROMIUM), `${CHROMIUM} (Debian's chromium)`]],
    puppeteer: true,
    pagesAtOnce: Infinity,
    emulates: ['touch', 'pixelRatio', 'scriptBeforePage'],
    launch: launchChromium,
  },
  firefox: {
    needs: [[fs.existsSync(FIREFOX), `${FIREFOX} (Debian's firefox-esr)`]],
    puppeteer: true,
    pagesAtOnce: Infinity,
    emulates: ['pixelRatio', 'pixelRatioChange', 'scriptBeforePage'],
    launch: launchFirefox,
  },
  webkit: {
    needs: [[installed('WebKitWebDriver'), "WebKitWebDriver (Debian's webkit2gtk-driver)"],
            [installed('Xvfb'), "Xvfb (Debian's xvfb)"]],
    puppeteer: false,
    // Its pages take turns at one driver, which on a busy machine has
    // polled too seldom to see a screen that shows for a second, and lost
    // its session, with several pages at once.
    pagesAtOnce: 1,
    emulates: [],
    launch: launchWebKit,
  },
};

// What the engine needs and this machine lacks, as a list of names.
export async function missingForEngine() {
  const engine = ENGINES[ENGINE];
  if (!engine) return [`a known engine (WEB_ENGINE is "${ENGINE}", not one of ${Object.keys(ENGINES).join(', ')})`];
  const missing = engine.needs.filter(([present]) => !present).map(([, name]) => name);
  if (engine.puppeteer && !(await puppeteer())) missing.push('puppeteer-core (npm ci in tests/web)');
  return missing;
}

async function puppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch {
    return null;
  }
}

// How many pages a test may drive at the same time.
export const PAGES_AT_ONCE = ENGINES[ENGINE]?.pagesAtOnce ?? 1;

// What a test can make a page of this engine believe: a touch screen (a
// coarse primary pointer and touch input: setViewport's hasTouch, tap), a
// device pixel ratio (setViewport's deviceScaleFactor), a change of it
// once the page is open that the page is told of as a real one is (a
// media query's change event; Chromium's emulation changes
// devicePixelRatio without one), a script run before the page's own
// (evaluateOnNewDocument).
export const EMULATES = new Set(ENGINES[ENGINE]?.emulates ?? []);

export function launchBrowser() {
  return ENGINES[ENGINE].launch();
}

// A browser of puppeteer's, with what the tests ask of every engine.
function fromPuppeteer(browser, { profile = null, adaptPage = (page) => page } = {}) {
  return {
    version: () => browser.version(),
    newPage: async () => adaptPage(await browser.newPage()),
    async createBrowserContext() {
      const context = await browser.createBrowserContext();
      return { newPage: async () => adaptPage(await context.newPage()), close: () => context.close() };
    },
    processes: () => processTree(browser.process().pid),
    async close() {
      await browser.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

// Debian's chromium, headless, with a fresh profile.
async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await (await puppeteer()).launch({
    executablePath: CHROMIUM, headless: true, args, ignoreDefaultArgs: ['--headless=new'],
  });
  return fromPuppeteer(browser, { profile });
}

// Debian's firefox-esr, headless, over WebDriver BiDi (puppeteer makes
// and removes its profile), with scrollbars over the page as on a phone
// rather than beside it. Its keyboard knows only some of puppeteer's key
// names ("Space" is not one): each name goes to it as WebDriver's key value.
async function launchFirefox() {
  const browser = await (await puppeteer()).launch({
    product: 'firefox', protocol: 'webDriverBiDi', executablePath: FIREFOX, headless: true,
    extraPrefsFirefox: { 'ui.useOverlayScrollbars': 1 },
  });
  return fromPuppeteer(browser, {
    adaptPage(page) {
      const { keyboard } = page;
      for (const method of ['press', 'down', 'up']) {
        const original = keyboard[method].bind(keyboard);
        keyboard[method] = (name, options) => original(webDriverKey(name), options);
      }
      return page;
    },
  });
}

// An X server on a free display, for a browser that needs one.
export function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve({ server, display: `:${text.trim()}` });
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
  });
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// WebKitWebDriver starts Debian's MiniBrowser for the session.
async function launchWebKit() {
  const { server, display } = await startXvfb();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`],
                       { stdio: 'ignore', env: { ...process.env, DISPLAY: display } });
  const address = `http://127.0.0.1:${port}`;
  const stop = () => {
    driver.kill();
    server.kill();
  };
  let browser = null;
  for (let attempt = 0; !browser; attempt++) {
    try {
      browser = await WebDriverBrowser.connect(address);
    } catch (error) {
      if (attempt === 50) {
        stop();
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  return {
    version: () => browser.version(),
    newPage: (context = null) => browser.newPage(context),
    // A context's own storage and service workers: a browser of its own.
    async createBrowserContext() {
      const own = await launchWebKit();
      const context = { newPage: () => own.newPage(context), close: () => own.close() };
      return context;
    },
    // MiniBrowser and WebKit's processes, which need not descend from the
    // driver: the processes on this X server, but the driver.
    processes: () => processesOn(display).filter((pid) => pid !== driver.pid),
    async close() {
      await browser.close();
      stop();
    },
  };
}

// The processes whose environment names X display `display`.
function processesOn(display) {
  return fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0').includes(`DISPLAY=${display}`);
    } catch {
      return false;  // ended, or not ours to read
    }
  }).map(Number);
}

// Process `root` and every process below it.
function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process has ended
    }
  }
  const tree = [];
  for (const queue = [root]; queue.length > 0;) {
    const pid = queue.pop();
    tree.push(pid);
    queue.push(...(children.get(pid) ?? []));
  }
  return tree;
}
