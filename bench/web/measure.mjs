// The web page's figures in each browser engine of the tests (Debian's
// chromium, firefox-esr and WebKitGTK, tests/web/engines.mjs), from a local
// server, each over several runs (min / median / max) beside its target:
//   - load to the complete title: from navigation to the drawing of the
//     frame that completes it (the page's own clock);
//   - bytes the server sent up to then, raw and as gzip would send them;
//   - CPU over SECONDS at a key wait (the first page), of all the
//     browser's processes (the kernel's run time of each of their threads,
//     /proc/PID/task/*/schedstat), against the same window showing a blank
//     page just before;
//   - memory (the PSS of all the browser's processes) above that blank
//     page;
// each in the desktop layout and, where the engine can emulate one, on a
// phone's touch screen (a coarse pointer, the key row shown).
// The peer the issue compares with (a PC emulator from npm running the DOS
// build's STARTUP.COM) is not measured here: see the README.
// Usage: node bench/web/measure.mjs [BUILD_FOLDER] (default build/default;
// ENGINES=chromium,firefox,webkit, RUNS=5 and SECONDS=10 unless set; needs
// tests/web's npm ci).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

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
process.env.WEB_REFERENCE = path.join(build, 'tests/web/web_reference');
const { EMULATES, ENGINE, PageServer, launchBrowser, skipUnlessReady, reference } =
  await import('../../tests/web/support.mjs');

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

// Their proportional set size, in bytes.
function memory(pids) {
  return total(pids, (pid) => {
    const pss = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return pss ? Number(pss[1]) * 1024 : 0;
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Per cent of a core over SECONDS and memory at the end, once the browser
// has settled.
async function atRest(browser) {
  await sleep(SETTLE_MS);
  const before = runTimes(browser.processes());
  await sleep(SECONDS * 1000);
  const pids = browser.processes();
  // A thread started meanwhile ran all its time in the window; one that
  // ended meanwhile is left out.
  let ran = 0;
  for (const [thread, time] of runTimes(pids)) ran += time - (before.get(thread) ?? 0);
  return { cpu: (ran / 1e9 / SECONDS) * 100, memory: memory(pids) };
}

// The bytes of a file the server sends, raw and gzipped.
const sizes = new Map();
function sizeOf(name) {
  if (!sizes.has(name)) {
    const file = path.join(build, 'web', path.basename(name));
    const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    sizes.set(name, { raw: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return sizes.get(name);
}

// A server that notes every request, the service worker's too.
class CountingServer extends PageServer {
  constructor() {
    super();
    this.served = [];
  }

  answer(request, response) {
    this.served.push(decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html');
    return super.answer(request, response);
  }
}

async function measure(layout) {
  const [title, , firstPage] = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
  const server = new CountingServer();
  const address = await server.start();
  const browser = await launchBrowser();
  const figures = { load: [], raw: [], gzipped: [], cpu: [], blankCpu: [], memory: [], blankMemory: [] };
  const shows = (cells) => {
    const shown = globalThis.page?.screen.cells;
    return shown !== undefined && cells.every((cell, i) => cell === shown[i]);
  };
  for (let run = 0; run < RUNS; run++) {
    // The blank page first, then the course in the same window.
    const page = await browser.newPage();
    await page.setViewport(layout);
    await page.goto('about:blank');
    const idle = await atRest(browser);
    figures.blankCpu.push(idle.cpu);
    figures.blankMemory.push(idle.memory / MIB);
    server.served = [];
    await page.goto(address);
    await page.waitForFunction(shows, { timeout: 15000, polling: 10 }, title.cells);
    const served = [...server.served];
    // The frame that shows the complete title may still be to come.
    await page.waitForFunction(() => !globalThis.page.screen.drawScheduled, { polling: 5 });
    figures.load.push(await page.evaluate(() => globalThis.page.screen.drawnAt));
    figures.raw.push(served.reduce((sum, name) => sum + sizeOf(name).raw, 0) / KIB);
    figures.gzipped.push(served.reduce((sum, name) => sum + sizeOf(name).gzipped, 0) / KIB);
    await page.waitForFunction(shows, { timeout: 15000, polling: 100 }, firstPage.cells);
    const busy = await atRest(browser);
    figures.cpu.push(busy.cpu);
    figures.memory.push(busy.memory / MIB);
    await page.close();
  }
  const version = await browser.version();
  await browser.close();
  await server.stop();
  return { version, figures };
}

function report(name, { figures }) {
  const difference = (a, b) => figures[a].map((value, i) => value - figures[b][i]);
  const loadTarget = ENGINE === 'chromium' ? '≤ 150 ms median' : '';
  console.log(`| ${name}: load to the complete title | ${show(figures.load, 1, 'ms')} | ${loadTarget} | |`);
  console.log(`| ${name}: bytes up to the title | ${show(figures.raw, 1, 'KiB')}, ${show(figures.gzipped, 1, 'KiB')} gzipped | ≤ 128 KiB, ≤ 48 KiB gzipped | |`);
  console.log(`| ${name}: CPU at a key wait, ${SECONDS} s, all processes | ${show(figures.cpu, 3, '% of a core')} | | blank page: ${show(figures.blankCpu, 3, '%')} |`);
  console.log(`| ${name}: the same minus the blank page | ${show(difference('cpu', 'blankCpu'), 3, '% of a core')} | ≤ 0.1 % at the median | |`);
  console.log(`| ${name}: memory above the blank page | ${show(difference('memory', 'blankMemory'), 1, 'MiB')} | | blank page: ${show(figures.blankMemory, 1, 'MiB')} |`);
}

await skipUnlessReady();
const desktop = await measure(DESKTOP);
console.log(`The web page in ${ENGINE} (${desktop.version}), ${RUNS} runs (min / median / max):`);
console.log('');
console.log('| Measurement | Result | Target | Beside it |');
console.log('|---|---|---|---|');
report(`desktop ${DESKTOP.width}x${DESKTOP.height}`, desktop);
if (EMULATES.has('touch')) {
  report(`phone ${PHONE.width}x${PHONE.height}, touch`, await measure(PHONE));
} else {
  console.log(`| phone, touch | not measured: ${ENGINE} cannot be made to emulate a touch screen here | | |`);
}
console.log('| Peer: a PC emulator from npm running STARTUP.COM | not measured (see the README) | | |');
console.log('');
