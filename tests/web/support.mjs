// What the browser tests share: a local server for the page, a browser of
// the engine under test (engines.mjs), the headless front end's screens to
// compare with, and key presses.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

import { EMULATES, ENGINE, PAGES_AT_ONCE, launchBrowser, missingForEngine } from './engines.mjs';

export { EMULATES, ENGINE, launchBrowser };
export const SKIP = 77;
export const WEB_DIR = process.env.WEB_DIR;
// Where the ES modules that the page's one script is built from are: the
// server below serves them beside the page (a test may import one in it),
// and the helpers here import words.js from there, outside any page.
export const WEB_MODULES = process.env.WEB_MODULES;
// Where the modules of the tests are (tests/kit/modules).
export const WEB_TEST_MODULES = process.env.WEB_TEST_MODULES;
const REFERENCE = process.env.WEB_REFERENCE;
const COLUMNS = 80;

// Ends the program as skipped, with the reason, when the engine or the web
// build is missing.
export async function skipUnlessReady() {
  const missing = await missingForEngine();
  if (!WEB_DIR || !fs.existsSync(path.join(WEB_DIR, 'startup.wasm'))
      || !WEB_MODULES || !fs.existsSync(path.join(WEB_MODULES, 'words.js')))
    missing.push('the web build (cmake --build --preset default --target web)');
  if (missing.length > 0) {
    console.log(`SKIPPED: the browser tests in ${ENGINE} need ${missing.join(', ')}`);
    process.exit(SKIP);
  }
}

// The file a request asks for, index.html for the folder itself.
export const requestName = (request) =>
  decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.css': 'text/css', '.json': 'application/json',
                '.svg': 'image/svg+xml', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// The Content-Type of `file` by its extension, undefined for another.
export const typeOf = (file) => TYPES[path.extname(file)];

// Answers with `file`, typed by its extension (with `untyped`, as any file
// is), or with 404 when there is no such file.
export function sendFile(response, file, untyped = false) {
  if (!fs.existsSync(file)) {
    response.statusCode = 404;
    return response.end();
  }
  response.setHeader('Content-Type', (!untyped && typeOf(file)) || 'application/octet-stream');
  return response.end(fs.readFileSync(file));
}

// Serves the page's folder on 127.0.0.1. `module` decides what a request
// for MENUDOS.TBC gets: 'file' the built one, 'missing' a 404, a number
// that status, 'drop' a closed connection, 'silent' no answer, 'trickle'
// a body of a byte a second, 'endless' a body without end, or a Buffer as
// its body. `startUp` decides what startup.wasm is sent as: 'wasm' its
// type, 'untyped' a type of any file, a number that status, or an address
// a redirect to it. `files` maps other names to the Buffers served for
// them; `headers` are sent with every answer. The bodies of POST requests
// are kept in `posted`.
export class PageServer {
  constructor() {
    this.module = 'file';
    this.startUp = 'wasm';
    this.files = {};
    this.headers = {};
    this.requests = [];
    this.posted = [];
    this.server = http.createServer((request, response) => this.answer(request, response));
  }

  async start() {
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    return `http://127.0.0.1:${this.server.address().port}/`;
  }

  stop() {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(resolve));
  }

  stream(response) {
    const trickle = this.module === 'trickle';
    const chunk = Buffer.alloc(trickle ? 1 : 1 << 20);
    response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    const send = () => {
      if (response.destroyed) return;
      if (trickle) setTimeout(() => response.write(chunk, send), 1000);
      else response.write(chunk, send);
    };
    send();
  }

  answer(request, response) {
    const name = requestName(request);
    // The page's requests; those of its service worker (keeping the files
    // for use offline) come from sw.js.
    if (!(request.headers.referer ?? '').endsWith('/sw.js')) this.requests.push(name);
    for (const [header, value] of Object.entries(this.headers)) response.setHeader(header, value);
    if (request.method === 'POST') {
      const body = [];
      request.on('data', (chunk) => body.push(chunk));
      request.on('end', () => {
        this.posted.push({ name, body: Buffer.concat(body).toString() });
        response.statusCode = 204;
        response.end();
      });
      return;
    }
    if (name === 'MENUDOS.TBC' && this.module !== 'file') {
      if (this.module === 'drop') return request.socket.destroy();
      if (this.module === 'silent') return;
      if (this.module === 'trickle' || this.module === 'endless') return this.stream(response);
      if (Buffer.isBuffer(this.module)) return response.end(this.module);
      response.statusCode = this.module === 'missing' ? 404 : this.module;
      return response.end();
    }
    if (name === 'startup.wasm' && typeof this.startUp === 'number') {
      response.statusCode = this.startUp;
      return response.end();
    }
    if (name === 'startup.wasm' && this.startUp.startsWith('http')) {
      response.writeHead(302, { Location: this.startUp });
      return response.end();
    }
    if (Buffer.isBuffer(this.files[name])) return response.end(this.files[name]);
    const file = path.join(WEB_DIR, path.basename(name));
    const module = path.join(WEB_MODULES ?? WEB_DIR, path.basename(name));
    return sendFile(response, fs.existsSync(file) ? file : module,
                    name === 'startup.wasm' && this.startUp === 'untyped');
  }
}

// A local server and a browser for the tests of one file, started before
// them and ended after them; newPage(query) opens the course's page. Skips
// the file when the engine or the web build is missing.
export async function pageSession() {
  await skipUnlessReady();
  const session = {
    server: new PageServer(),
    browser: null,
    address: null,
    async newPage(query = '') {
      const page = await session.browser.newPage();
      await page.goto(session.address + query);
      return page;
    },
  };
  before(async () => {
    session.address = await session.server.start();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server.stop();
  });
  return session;
}

// The headless front end's screens after each step (see reference.cpp).
export function reference(steps, { monochrome = false, args = null } = {}) {
  const options = [];
  if (monochrome) options.push('--monochrome');
  if (args !== null) options.push('--args', args);
  const output = execFileSync(REFERENCE, [...options, ...steps], { encoding: 'utf8' });
  return output.trim().split('\n').map((line) => JSON.parse(line));
}

export function keyStep({ scan, character, flags }) {
  return `key:${scan},${character},${flags}`;
}

// The page's screen: its cells, its rows as text, and its report.
export async function screenOf(page) {
  const shown = await page.evaluate(() => ({
    cells: Array.from(globalThis.page.screen.cells),
    report: document.getElementById('report').hidden ? null
      : document.getElementById('report').textContent,
  }));
  const { rowsOf } = await import(pathToFileURL(path.join(WEB_MODULES, 'words.js')));
  return { ...shown, rows: rowsOf(shown.cells) };
}

// Waits until the rows of the page's screen are as `holds` wants them (a
// look every 50 ms), or fails after `timeout` with `what` and the screen.
export async function waitForRows(page, holds, what, timeout = 15000) {
  for (const end = Date.now() + timeout; ;) {
    const { rows } = await screenOf(page);
    if (holds(rows)) return;
    if (Date.now() > end) throw new Error(`${what}; the screen is\n${rows.join('\n')}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The report below the screen, once the page shows one.
export async function reportOf(page, timeout = 15000) {
  await page.waitForFunction(() => !document.getElementById('report').hidden, { timeout });
  return (await screenOf(page)).report;
}

// The cells that differ, as "row,col: expected → shown" lines (hex words).
export function differences(expected, actual, firstRow = 1, lastRow = 25) {
  const lines = [];
  for (let row = firstRow; row <= lastRow; row++)
    for (let col = 1; col <= COLUMNS; col++) {
      const i = (row - 1) * COLUMNS + col - 1;
      if (expected[i] !== actual[i])
        lines.push(`${row},${col}: ${hex(expected[i])} → ${hex(actual[i])}`);
    }
  return lines.slice(0, 20).join('\n') + (lines.length > 20 ? `\n… ${lines.length} in all` : '');
}

function hex(word) {
  return word === undefined ? 'none' : word.toString(16).padStart(4, '0');
}

// Waits until the page shows `expected` cell for cell (rows firstRow to
// lastRow), or fails after `timeout` with the cells that differ. The page
// itself looks every 10 ms, so that a screen shown for a moment is seen
// however slow the browser's driver is to answer.
export async function expectScreen(page, expected, what, { firstRow = 1, lastRow = 25, timeout = 15000 } = {}) {
  const matches = (cells, from, to) => {
    const shown = globalThis.page?.screen.cells;
    if (!shown) return false;
    for (let i = from; i < to; i++) if (shown[i] !== cells[i]) return false;
    return true;
  };
  const range = [(firstRow - 1) * COLUMNS, lastRow * COLUMNS];
  try {
    if (timeout > 0) {
      await page.waitForFunction(matches, { timeout, polling: 10 }, expected, ...range);
      return;
    }
    if (await page.evaluate(matches, expected, ...range)) return;
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
  }
  const shown = await screenOf(page);
  throw new Error(`${what}: the page's screen differs from the headless front end's:\n` +
                  `${differences(expected, shown.cells, firstRow, lastRow)}\nshown:\n${shown.rows.join('\n')}`);
}

// The stand-in module's screen over what the start-up module handed over:
// its window of the values on rows 6 to 19, one row each with its name,
// and rows 1-5 and 20-25 as handed over.
export async function expectStandIn(page, handOver, what) {
  const lines = handOver.names.map((name, place) => [name, ` ${handOver.shared[place]}  `]);
  await waitForRows(page, (rows) => lines.every(([name, value], place) => {
    const text = rows[6 + place];
    return text.includes(name) && text.includes(value);
  }), `${what}: no stand-in`, 10000);
  await expectScreen(page, handOver.cells, `${what}, rows 1-5`, { firstRow: 1, lastRow: 5, timeout: 0 });
  await expectScreen(page, handOver.cells, `${what}, rows 20-25`, { firstRow: 20, lastRow: 25, timeout: 0 });
}

// Keys as the tests type them: the PC's press and the browser's event.
export const KEYS = {
  space: { pc: { scan: 0x39, character: 32, flags: 0 }, key: ' ', code: 'Space' },
  enter: { pc: { scan: 0x1c, character: 13, flags: 0 }, key: 'Enter', code: 'Enter' },
  x: { pc: { scan: 0x2d, character: 120, flags: 0 }, key: 'x', code: 'KeyX' },
};

// Dispatches a key down and up on the page's screen with modifier and lock
// states set: headless chromium does not change the lock states for key
// presses it synthesises. `meta` holds a key a PC lacks.
export async function dispatchKey(page, { key, code, shift = false, ctrl = false, alt = false,
                                         meta = false,
                                         capsLock = false, numLock = false, scrollLock = false }) {
  await page.evaluate((init) => {
    for (const type of ['keydown', 'keyup'])
      document.getElementById('screen').dispatchEvent(
        new KeyboardEvent(type, { ...init, bubbles: true, cancelable: true }));
  }, { key, code, shiftKey: shift, ctrlKey: ctrl, altKey: alt, metaKey: meta,
       modifierCapsLock: capsLock, modifierNumLock: numLock, modifierScrollLock: scrollLock });
}

// The modifiers whose state a key event dispatched by a test cannot carry
// in this engine (WebKit's events carry Caps Lock alone of these), as
// getModifierState names them.
export async function unsettableModifiers(page) {
  return page.evaluate(() => ['CapsLock', 'NumLock', 'ScrollLock', 'AltGraph'].filter(
    (name) => !new KeyboardEvent('keydown', { [`modifier${name}`]: true }).getModifierState(name)));
}

// Runs `run` for each item, as many at the same time as the engine lets
// pages run side by side.
export async function forEachAtOnce(items, run) {
  const queue = [...items];
  const worker = async () => {
    while (queue.length > 0) await run(queue.shift());
  };
  await Promise.all(Array.from({ length: Math.min(PAGES_AT_ONCE, queue.length) }, worker));
}
