// The web page's figures in each browser engine of the tests (Debian's
// chromium, firefox-esr and WebKitGTK, tests/web/engines.mjs), from a local
// server, each over several runs (min / median / max) beside its target and
// beside the peer's, measured the same way in the same run:
//   - load to the complete title, from navigation (see OURS and PEER);
//   - bytes the server sent up to then: the files raw, and on the wire as
//     it sends them, compressed where the browser accepts it (our page the
//     build's gzip forms, the peer gzip made for it); and our page's
//     requests up to its title in the first run, each file with its size
//     raw and as sent;
//   - in Chromium, load to the title on a throttled link (LINK, DevTools
//     network emulation, a fresh browser context each run), beside a
//     static page of one file the size our page sends up to its title;
//   - CPU over SECONDS at a key wait (the first page), of all the
//     browser's processes (the kernel's run time of each of their threads,
//     /proc/PID/task/*/schedstat), against the same window showing a blank
//     page from the same server just before;
//   - memory (the PSS of the anonymous and shared memory of all the
//     browser's processes, the least of one reading a second over those
//     SECONDS) above that blank page;
// our page in the desktop layout and, where the engine can emulate one, on
// a phone's touch screen (a coarse pointer, the key row shown); the peer,
// a DOSBox in WebAssembly from npm (js-dos) running the DOS build's
// STARTUP.COM (peer/), in the desktop layout.
// Usage: node bench/web/measure.mjs [BUILD_FOLDER] (default build/default,
// with its web and DOS builds; ENGINES=chromium,firefox,webkit, RUNS=5
// and SECONDS=10 unless set; needs tests/web's and bench/web's npm ci).
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { expectedLooks } from './screen_match.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));

const build = path.resolve(process.argv[2] ?? 'build/default');
const RUNS = Number(process.env.RUNS ?? 5);
const SECONDS = Number(process.env.SECONDS ?? 10);

// One process per engine: the engine is chosen when the driver layer loads.
if (!process.env.WEB_ENGINE) {
  for (const engine of (process.env.ENGINES ?? 'chromium,firefox,webkit').split(',')) {
    try {
      execFileSync(process.execPath, [fileURLToPath(import.meta.url), build],
                   { stdio: 'inherit', env: { ...process.env, WEB_ENGINE: engine } });
    } catch (error) {
      console.log(`${engine}: the bench ended with status ${error.status}\n`);
    }
  }
  process.exit(0);
}

process.env.WEB_DIR = path.join(build, 'web');
process.env.WEB_MODULES = path.join(build, 'web_modules');
process.env.WEB_REFERENCE = path.join(build, 'tests/web/web_reference');
const { EMULATES, ENGINE, PageServer, launchBrowser, skipUnlessReady, reference, requestName, sendFile, typeOf } =
  await import('../../tests/web/support.mjs');

const JS_DOS_PACKAGE = path.join(HERE, 'node_modules/js-dos/package.json');
const JS_DOS_VERSION = fs.existsSync(JS_DOS_PACKAGE) ? JSON.parse(fs.readFileSync(JS_DOS_PACKAGE, 'utf8')).version : '';

// What the peer needs and is missing, or null.
function peerUnready() {
  const missing = [];
  if (!JS_DOS_VERSION) missing.push("js-dos (npm ci in bench/web)");
  if (!fs.existsSync(path.join(build, 'dos/STARTUP.COM')))
    missing.push('the DOS build (cmake --build --preset default --target dos_build)');
  return missing.length > 0 ? `it needs ${missing.join(' and ')}` : null;
}

// The throttled link: 1.6 Mbps each way, 150 ms of latency.
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };
const KIB = 1024;
const MIB = 1024 * 1024;
const SETTLE_MS = 2000;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1366, height: 768 };

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

function show(values, digits, unit) {
  const { min, median, max } = spread(values);
  // Rounded first, so that no "-0.000" shows.
  const text = (value) => (Number(value.toFixed(digits)) + 0).toFixed(digits);
  return `${text(min)} / ${text(median)} / ${text(max)} ${unit}`.trim();
}

// Reads a number from each of the browser's processes and adds them up.
function total(pids, read) {
  let sum = 0;
  for (const pid of pids) {
    try {
      sum += read(pid);
    } catch {
      // the process or thread has ended
    }
  }
  return sum;
}

// Nanoseconds each thread of the processes has run so far, by pid/tid.
function runTimes(pids) {
  const times = new Map();
  for (const pid of pids) {
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      // the process has ended
    }
    for (const task of tasks) {
      try {
        times.set(`${pid}/${task}`,
                  Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]));
      } catch {
        // the thread has ended
      }
    }
  }
  return times;
}

// Their memory of their own, in bytes: the proportional set size of their
// anonymous and shared memory, without the pages of the files they map
// (the browser's program and libraries), whose share of each process moves
// whenever another browser on the machine starts or ends.
function memory(pids) {
  return total(pids, (pid) => {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const kib = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0);
    return (kib('Pss_Anon') + kib('Pss_Shmem')) * 1024;
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Per cent of a core over SECONDS, once the browser has settled, and the
// least memory of a reading each second meanwhile (the browsers start and
// end helper processes of their own at any time).
async function atRest(browser) {
  await sleep(SETTLE_MS);
  const before = runTimes(browser.processes());
  const readings = Math.max(1, Math.round(SECONDS));
  let least = Infinity;
  for (let reading = 0; reading < readings; reading++) {
    await sleep((SECONDS * 1000) / readings);
    least = Math.min(least, memory(browser.processes()));
  }
  const pids = browser.processes();
  // A thread started meanwhile ran all its time in the window; one that
  // ended meanwhile is left out.
  let ran = 0;
  for (const [thread, time] of runTimes(pids)) ran += time - (before.get(thread) ?? 0);
  return { cpu: (ran / 1e9 / SECONDS) * 100, memory: least };
}

// The bytes of a file, raw.
const rawSize = (file) => (fs.existsSync(file) ? fs.statSync(file).size : 0);

// `file` gzipped: the build's gzip form beside it, or one made here once.
const gzippedFiles = new Map();
function gzipped(file) {
  if (!gzippedFiles.has(file))
    gzippedFiles.set(file, fs.existsSync(`${file}.gz`) ? fs.readFileSync(`${file}.gz`)
      : zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  return gzippedFiles.get(file);
}

function sendGzipped(response, file) {
  response.setHeader('Content-Type', typeOf(file));
  response.setHeader('Content-Encoding', 'gzip');
  return response.end(gzipped(file));
}

const acceptsGzip = (request) => /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
// Whether `file` goes gzipped to `request`.
const sentGzipped = (request, file) => fs.existsSync(file) && typeOf(file) && acceptsGzip(request);

// A request served: its file and the body sent for it (gzipped or not).
const servedEntry = (request, file) => ({ file, gzip: Boolean(sentGzipped(request, file)) });
const sentSize = ({ file, gzip }) => (gzip ? gzipped(file).length : rawSize(file));

// Counts the bytes a server's sockets have sent, headers included: `wire()`.
function countWire(server) {
  const sockets = new Set();
  server.server.on('connection', (socket) => sockets.add(socket));
  server.wire = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// The blank page each run measures first, from the same server, so that
// the browser keeps the one process for it and the page after it.
const BLANK = 'blank.html';
const answeredBlank = (request, response) => {
  if (requestName(request) !== BLANK) return false;
  response.setHeader('Content-Type', 'text/html');
  response.end('<!DOCTYPE html><title>Blank</title>');
  return true;
};

// Our page's server, noting the file of every request (the service
// worker's too).
// A text or WebAssembly file goes gzipped where the browser accepts it; `/static.html` is the static page of `static`
// bytes that the throttled link is measured with.
class CountingServer extends PageServer {
  constructor() {
    super();
    this.served = [];
    this.static = 0;
    countWire(this);
  }

  answer(request, response) {
    if (answeredBlank(request, response)) return undefined;
    const name = requestName(request);
    if (name === 'static.html') {
      response.setHeader('Content-Type', 'text/html');
      return response.end(`<!DOCTYPE html><title>Static</title><pre>${crypto.randomBytes(this.static).toString('base64').slice(0, this.static)}</pre>`);
    }
    const file = path.join(build, 'web', path.basename(name));
    this.served.push(servedEntry(request, file));
    if (sentGzipped(request, file)) return sendGzipped(response, file);
    return super.answer(request, response);
  }
}

// The peer's server: its page (peer/), js-dos's files and the DOS build's
// programs, each request of them noted; the bench's own files (peer.js,
// screen_match.mjs, the screen to wait for, expected.json, and the blank
// page) are served but not counted.
const JS_DOS = path.join(HERE, 'node_modules/js-dos/dist');
class PeerServer extends PageServer {
  constructor(expected) {
    super();
    this.expected = JSON.stringify(expected);
    this.served = [];
    countWire(this);
  }

  fileOf(name) {
    if (name.startsWith('js-dos/')) return { file: path.join(JS_DOS, name.slice('js-dos/'.length)), counted: true };
    if (name.startsWith('dos/')) return { file: path.join(build, 'dos', path.basename(name)), counted: true };
    if (name === 'index.html') return { file: path.join(HERE, 'peer/index.html'), counted: true };
    if (name === 'screen_match.mjs') return { file: path.join(HERE, name), counted: false };
    return { file: path.join(HERE, 'peer', path.basename(name)), counted: false };
  }

  answer(request, response) {
    if (answeredBlank(request, response)) return undefined;
    const name = requestName(request);
    if (name === 'expected.json') return response.end(this.expected);
    if (name.split('/').includes('..')) {
      response.statusCode = 404;
      return response.end();
    }
    const { file, counted } = this.fileOf(name);
    if (counted && fs.existsSync(file)) this.served.push(servedEntry(request, file));
    if (sentGzipped(request, file)) return sendGzipped(response, file);
    return sendFile(response, file);
  }
}

// What is measured: our page, its title on the page's own clock at the
// drawing of the frame that completes it; the peer, its title on its
// page's clock at the first frame from the emulator whose every cell shows
// the title's (screen_match.mjs). untilKeyWait waits for the title and
// then for the first page, and gives the load to the title and the files
// `server` had sent when the title showed.
const [title, , firstPage] = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
const OURS = {
  server: () => new CountingServer(),
  async untilKeyWait(page, server) {
    const shows = (cells) => {
      const shown = globalThis.page?.screen.cells;
      return shown !== undefined && cells.every((cell, i) => cell === shown[i]);
    };
    await page.waitForFunction(shows, { timeout: 15000, polling: 10 }, title.cells);
    const served = [...server.served];
    const wire = server.wire();
    // The frame that shows the complete title may still be to come.
    await page.waitForFunction(() => !globalThis.page.screen.drawScheduled, { polling: 5 });
    const load = await page.evaluate(() => globalThis.page.screen.drawnAt);
    await page.waitForFunction(shows, { timeout: 15000, polling: 100 }, firstPage.cells);
    return { load, served, wire };
  },
};

const pcTables = await import(pathToFileURL(path.join(build, 'web_modules/pc_tables.js')));
const looksOf = (cells) => expectedLooks(cells, { colors: pcTables.colors, face: pcTables.faces.vga });
const PEER = {
  server: () => new PeerServer({ colors: pcTables.colors, title: looksOf(title.cells) }),
  async untilKeyWait(page, server) {
    await page.waitForFunction(() => globalThis.peer?.titleAt != null, { timeout: 120000, polling: 10 });
    const served = [...server.served];
    const wire = server.wire();
    const load = await page.evaluate(() => globalThis.peer.titleAt);
    await page.waitForFunction((looks) => globalThis.peer.showing(looks), { timeout: 15000, polling: 100 },
                               looksOf(firstPage.cells));
    return { load, served, wire };
  },
};

async function measure(layout, site) {
  const server = site.server();
  const address = await server.start();
  const browser = await launchBrowser();
  const figures = { load: [], raw: [], wire: [], cpu: [], blankCpu: [], memory: [], blankMemory: [], requests: null };
  const elsewhere = new Set();
  for (let run = 0; run < RUNS; run++) {
    // The blank page first, then the page in the same window.
    const page = await browser.newPage();
    // Requests to anywhere but the local server (puppeteer's engines).
    page.on?.('request', (request) => {
      if (!request.url().startsWith(address) && !/^(about|data|blob):/.test(request.url())) elsewhere.add(request.url());
    });
    await page.setViewport(layout);
    await page.goto(address + BLANK);
    const idle = await atRest(browser);
    figures.blankCpu.push(idle.cpu);
    figures.blankMemory.push(idle.memory / MIB);
    server.served = [];
    const wireBefore = server.wire();
    await page.goto(address);
    const { load, served, wire } = await site.untilKeyWait(page, server);
    figures.load.push(load);
    figures.raw.push(served.reduce((sum, entry) => sum + rawSize(entry.file), 0) / KIB);
    figures.requests ??= served;
    figures.wire.push((wire - wireBefore) / KIB);
    const busy = await atRest(browser);
    figures.cpu.push(busy.cpu);
    figures.memory.push(busy.memory / MIB);
    await page.close();
  }
  const version = await browser.version();
  await browser.close();
  await server.stop();
  if (elsewhere.size > 0) throw new Error(`requests beyond the local server: ${[...elsewhere].join(', ')}`);
  return { version, figures };
}

// Chromium only: load to the title on LINK, each run in a browser context
// of its own (no cache, no service worker), and, for our page, the same
// for the static page of one file of the bytes it sent up to its title.
async function throttled(site, withStatic) {
  const server = site.server();
  const address = await server.start();
  const browser = await launchBrowser();
  const figures = { load: [], staticLoad: [] };
  const onLink = async (target) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', LINK);
    const wireBefore = server.wire();
    await page.goto(target, { waitUntil: 'load', timeout: 180000 });
    return { context, page, wireBefore };
  };
  for (let run = 0; run < RUNS; run++) {
    const { context, page, wireBefore } = await onLink(address);
    const { load, wire } = await site.untilKeyWait(page, server);
    figures.load.push(load);
    await context.close();
    if (!withStatic) continue;
    server.static = wire - wireBefore;
    const other = await onLink(`${address}static.html`);
    figures.staticLoad.push(await other.page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await other.context.close();
  }
  await browser.close();
  await server.stop();
  return figures;
}

// Each figure of each measured column, one row each, beside its target.
function report(columns) {
  const row = (what, target, cell) =>
    console.log(`| ${what} | ${columns.map((column) => (column.figures ? cell(column.figures) : 'not measured')).join(' | ')} | ${target} |`);
  const difference = (figures, a, b) => figures[a].map((value, i) => value - figures[b][i]);
  console.log(`| Measurement | ${columns.map((column) => column.name).join(' | ')} | Target |`);
  console.log(`|---|${columns.map(() => '---|').join('')}---|`);
  row('load to the complete title', ENGINE === 'chromium' ? '≤ 150 ms median' : '', (f) => show(f.load, 1, 'ms'));
  row('bytes up to the title, the files raw', '≤ 128 KiB', (f) => show(f.raw, 1, 'KiB'));
  row('bytes on the wire up to the title, compressed', '≤ 48 KiB', (f) => show(f.wire, 1, 'KiB'));
  if (ENGINE === 'chromium') {
    const link = `${LINK.downloadThroughput * 8 / 1e6} Mbps, ${LINK.latency} ms`;
    row(`load to the title on a ${link} link`, '', (f) => (f.link ? show(f.link.load, 0, 'ms') : 'not measured'));
    row('a static page of the same bytes on that link', '', (f) => (f.link?.staticLoad.length ? show(f.link.staticLoad, 0, 'ms') : '—'));
    row('the title on that link over the static page', '≤ 1.5x median',
        (f) => (f.link?.staticLoad.length ? show(f.link.load.map((value, i) => value / f.link.staticLoad[i]), 2, 'x') : '—'));
  }
  row(`CPU at a key wait, ${SECONDS} s, all processes`, '', (f) => show(f.cpu, 3, '%'));
  row('CPU of the blank page before it', '', (f) => show(f.blankCpu, 3, '%'));
  row('CPU at the key wait minus the blank page', '≤ 0.1 % of a core at the median',
      (f) => show(difference(f, 'cpu', 'blankCpu'), 3, '%'));
  row('memory above the blank page', '', (f) => show(difference(f, 'memory', 'blankMemory'), 1, 'MiB'));
  row('memory of the blank page', '', (f) => show(f.blankMemory, 1, 'MiB'));
  for (const column of columns.filter((each) => each.missing)) console.log(`\n${column.name}: ${column.missing}.`);
}

// The requests of a run up to its title, one row each: the file, its
// bytes raw, the body sent and its encoding.
function requestList(name, requests) {
  console.log(`\nRequests up to the title, ${name}, first run:\n`);
  console.log('| File | raw (bytes) | sent (bytes) | encoding |');
  console.log('|---|---|---|---|');
  for (const entry of requests)
    console.log(`| ${path.basename(entry.file)} | ${rawSize(entry.file)} | ${sentSize(entry)} | ${entry.gzip ? 'gzip' : 'none'} |`);
}

await skipUnlessReady();
const columns = [];
const desktop = await measure(DESKTOP, OURS);
if (ENGINE === 'chromium') desktop.figures.link = await throttled(OURS, true);
columns.push({ name: `our page, desktop ${DESKTOP.width}x${DESKTOP.height}`, figures: desktop.figures });
columns.push(EMULATES.has('touch')
  ? { name: `our page, phone ${PHONE.width}x${PHONE.height}, touch`, figures: (await measure(PHONE, OURS)).figures }
  : { name: 'our page, phone, touch', missing: `not measured, as ${ENGINE} cannot be made to emulate a touch screen here` });
const peerName = `peer (js-dos ${JS_DOS_VERSION}), desktop`;
const peerMissing = peerUnready();
if (peerMissing) {
  columns.push({ name: peerName, missing: `not measured, as ${peerMissing}` });
} else {
  try {
    const peer = (await measure(DESKTOP, PEER)).figures;
    if (ENGINE === 'chromium') peer.link = await throttled(PEER, false);
    columns.push({ name: peerName, figures: peer });
  } catch (error) {
    columns.push({ name: peerName, missing: `not measured: ${error.message.split('\n')[0]}` });
  }
}
console.log(`${ENGINE} (${desktop.version}), ${RUNS} runs each (min / median / max; CPU in % of a core):`);
console.log('');
report(columns);
requestList(columns[0].name, desktop.figures.requests);
console.log(`
Load to the title: our page's on its own clock, at the drawing of the frame
that completes the title; the peer's on its page's clock, when the emulator
hands the page the first frame whose every cell shows the title's cells in
their colours (screen_match.mjs; js-dos draws that frame next). Bytes: the
peer's page, js-dos's files and the two DOS programs its page loads, as
the server sent them up to then; on the wire, headers included. The
static page: its load event on its page's clock.
`);
