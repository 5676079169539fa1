// The page against the headless front end, cell for cell at each stable
// screen of a whole run: the title, the version window, the three pages
// and the stand-in module with the shared block it was handed, in both
// palettes and on the monochrome adapter; and the blinking of the screen.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { KEYS, PageServer, closeBrowser, expectScreen, expectStandIn, keyStep, launchBrowser,
         puppeteerOrSkip, reference } from './support.mjs';

const puppeteer = await puppeteerOrSkip();
const server = new PageServer();
let browser;
let address;

before(async () => {
  address = await server.start();
  browser = await launchBrowser(puppeteer);
});
after(async () => {
  await closeBrowser(browser);
  await server.stop();
});

const space = keyStep(KEYS.space.pc);
const RUN = ['module:on', 'at:1000', 'at:3500', 'idle', space, 'idle', space, 'idle', space, 'idle'];
const NAMES = ['title', 'version window', 'first page', 'second page', 'third page'];

const LOOKS = [
  { name: 'colour', query: '', options: {} },
  { name: 'monochrome palette (/M)', query: '?args=/M', options: { args: '/M' } },
  { name: 'monochrome adapter', query: '?adapter=monochrome', options: { monochrome: true } },
];

for (const look of LOOKS) {
  test(`a whole run, ${look.name}`, async () => {
    const expected = reference(RUN, look.options);
    const page = await browser.newPage();
    await page.goto(address + look.query);
    for (let i = 0; i < NAMES.length; i++) {
      await expectScreen(page, expected[i].cells, NAMES[i]);
      if (i >= 2) await page.keyboard.press('Space');
    }
    const handOver = expected[NAMES.length];
    if (handOver.outcome !== 'replaced') throw new Error(`the reference ${handOver.outcome}`);
    await expectStandIn(page, handOver, 'the stand-in module');
    await page.close();
  });
}

test('blinking cells blink at the adapter\'s rate, with a timer only while one shows', async () => {
  const expected = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
  const page = await browser.newPage();
  await page.goto(address);
  await expectScreen(page, expected[2].cells, 'the first page');
  // At the key wait nothing else draws: a frame with one blinking cell
  // (a full block, bright white, blink bit set) in the top left corner.
  const phases = await page.evaluate(async () => {
    const screen = globalThis.page.screen;
    const cells = new Uint16Array(screen.cells);
    cells[0] = 0x8fdb;
    screen.show(cells);
    const context = screen.canvas.getContext('2d');
    const lit = () => context.getImageData(2, 2, 1, 1).data[0] > 128;
    const changes = [];
    let last = null;
    const start = performance.now();
    while (performance.now() - start < 1200) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = lit();
      if (now !== last) changes.push(performance.now());
      last = now;
    }
    const timerWhileBlinking = screen.blinkTimer !== null;
    cells[0] = 0x0fdb;
    screen.show(cells);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    return { changes, timerWhileBlinking, timerAfter: screen.blinkTimer !== null,
             phaseMs: screen.blinkPhaseMs };
  });
  // 16 frames of the VGA's 70 Hz per phase: about 228 ms.
  assert.ok(Math.abs(phases.phaseMs - 228.3) < 1, `phase ${phases.phaseMs} ms`);
  assert.ok(phases.changes.length >= 4, `${phases.changes.length} changes in 1.2 s`);
  // The phases as drawn, from the first change on; their median is within
  // two browser frames of the adapter's (a busy machine may delay one).
  const gaps = phases.changes.slice(2).map((t, i) => t - phases.changes[i + 1]).sort((a, b) => a - b);
  const median = gaps[Math.floor(gaps.length / 2)];
  assert.ok(Math.abs(median - phases.phaseMs) < 34, `phases of ${gaps.join(', ')} ms`);
  assert.equal(phases.timerWhileBlinking, true);
  assert.equal(phases.timerAfter, false);
  await page.close();
});
