// The web page's figures, in Debian's chromium from a local server, each
// over several runs (min/median/max) beside its goal and the blank page of
// the same browser where one compares:
//   - load to the complete title: from navigation to the drawing of the
//     frame that completes it;
//   - the modules' sizes, raw and gzipped;
//   - CPU over SECONDS at a key wait (the first page), against the same
//     browser showing a blank page: of the page's renderer processes, and
//     of all the browser's processes (the kernel's run time of each of
//     their threads, /proc/PID/task/*/schedstat, to the nanosecond);
//   - wake-ups (waits of the module that ended) and frames drawn while the
//     title, the version window and the first page are drawn, and at the
//     key wait.
// Usage: node bench/web/measure.mjs [BUILD_FOLDER] (default build/default;
// RUNS=5 and SECONDS=10 unless set; needs tests/web's npm ci).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const build = path.resolve(process.argv[2] ?? 'build/default');
process.env.WEB_DIR = path.join(build, 'web');
process.env.WEB_REFERENCE = path.join(build, 'tests/web/web_reference');
const { PageServer, launchBrowser, skipUnlessReady, reference } =
  await import('../../tests/web/support.mjs');

const RUNS = Number(process.env.RUNS ?? 5);
const SECONDS = Number(process.env.SECONDS ?? 10);
const KIB = 1024;
const SETTLE_MS = 2000;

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

// Nanoseconds the threads of process `pid` have run so far.
function runTime(pid) {
  let total = 0;
  try {
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      } catch {
        // the thread has ended
      }
    }
  } catch {
    // the process has ended
  }
  return total;
}

// The renderers' and all processes' run time so far, in nanoseconds.
async function browserRunTime(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const times = processInfo.map((process) => ({ type: process.type, time: runTime(process.id) }));
  return {
    renderers: times.filter((t) => t.type === 'renderer').reduce((sum, t) => sum + t.time, 0),
    all: times.reduce((sum, t) => sum + t.time, 0),
  };
}

// Per cent of a core over `seconds`, after the browser has settled from
// opening the page.
async function cpuOver(session, seconds) {
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const before = await browserRunTime(session);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await browserRunTime(session);
  const percent = (key) => ((after[key] - before[key]) / 1e9 / seconds) * 100;
  return { renderers: percent('renderers'), all: percent('all') };
}

await skipUnlessReady();
const [title, , firstPage] = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
const server = new PageServer();
const address = await server.start();
const browser = await launchBrowser();
const session = await browser.puppeteer.target().createCDPSession();
const version = await browser.version();

const figures = { load: [], cpu: [], blankCpu: [], drawWakeUps: [], drawFrames: [],
                  idleWakeUps: [] };
const of = (list, key) => list.map((cpu) => cpu[key]);
for (let run = 0; run < RUNS; run++) {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForFunction((expected) => {
    const cells = globalThis.page?.screen.cells;
    return cells && expected.every((cell, i) => cell === cells[i]);
  }, { timeout: 15000, polling: 10 }, title.cells);
  figures.load.push(await page.evaluate(() => globalThis.page.screen.drawnAt));
  await page.waitForFunction((expected) => {
    const cells = globalThis.page.screen.cells;
    return expected.every((cell, i) => cell === cells[i]);
  }, { timeout: 15000, polling: 100 }, firstPage.cells);
  await new Promise((resolve) => setTimeout(resolve, 500));  // the last frame drawn
  const drawing = await page.evaluate(() => ({ wakeUps: globalThis.page.wakeUps,
                                               frames: globalThis.page.screen.frames }));
  figures.drawWakeUps.push(drawing.wakeUps);
  figures.drawFrames.push(drawing.frames);
  figures.cpu.push(await cpuOver(session, SECONDS));
  figures.idleWakeUps.push(await page.evaluate(() => globalThis.page.wakeUps) - drawing.wakeUps);
  await page.close();

  const blank = await browser.newPage();
  await blank.goto('about:blank');
  figures.blankCpu.push(await cpuOver(session, SECONDS));
  await blank.close();
}
await browser.close();
await server.stop();

const size = (name) => {
  const bytes = fs.readFileSync(path.join(build, 'web', name));
  return { raw: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length };
};
const startup = size('startup.wasm');
const menu = size('MENUDOS.TBC');
const difference = (key) => figures.cpu.map((cpu, i) => cpu[key] - figures.blankCpu[i][key]);

console.log(`The web page in ${version}, ${RUNS} runs (min / median / max):`);
console.log('| Measurement | Result | Goal | Peer |');
console.log('|---|---|---|---|');
console.log(`| Load to the complete title | ${show(figures.load, 1, 'ms')} | < 300 ms | |`);
console.log(`| startup.wasm | ${(startup.raw / KIB).toFixed(1)} KiB, ${(startup.gzipped / KIB).toFixed(1)} KiB gzipped | ≤ 64 KiB, ≤ 24 KiB gzipped | |`);
console.log(`| MENUDOS.TBC (stand-in) | ${(menu.raw / KIB).toFixed(1)} KiB, ${(menu.gzipped / KIB).toFixed(1)} KiB gzipped | | |`);
for (const [key, name] of [['renderers', 'the page\'s renderer'], ['all', 'all processes']]) {
  console.log(`| CPU at a key wait, ${SECONDS} s, ${name} | ${show(of(figures.cpu, key), 3, '% of a core')} | within 0.1 % of the blank page | blank page: ${show(of(figures.blankCpu, key), 3, '%')} |`);
  console.log(`| the same minus the blank page | ${show(difference(key), 3, '% of a core')} | ≤ 0.1 % | |`);
}
console.log(`| Wake-ups at a key wait, ${SECONDS} s | ${show(figures.idleWakeUps, 0, '')} | 0 | |`);
console.log(`| Wake-ups from load to the first page | ${show(figures.drawWakeUps, 0, '')} | | |`);
console.log(`| Frames drawn from load to the first page | ${show(figures.drawFrames, 0, '')} | | |`);
