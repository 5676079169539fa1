// The page against the headless front end, cell for cell at each stable
// screen of a whole run: the title, the version window, the three pages,
// the recovery dialog while MENUDOS.TBC is missing, the refusal window, and
// the stand-in module with the shared block it was handed once the file is
// served and Enter pressed, in both palettes and on the monochrome adapter;
// and how the screen draws: its cells, its shape and its blinking.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { ENGINE, KEYS, expectScreen, expectStandIn, keyStep, pageSession,
         reference, screenOf } from './support.mjs';

const session = await pageSession();
const server = session.server;

const space = keyStep(KEYS.space.pc);
const RUN = ['module:off', 'at:1000', 'at:3500', 'idle', space, 'idle', space, 'idle',
             space, 'idle', keyStep(KEYS.x.pc), 'idle', space, 'idle',
             'module:on', keyStep(KEYS.enter.pc), 'idle'];
// The screens of RUN, and the key the page gets at each.
const SCREENS = [['title'], ['version window'], ['first page', 'Space'],
                 ['second page', 'Space'], ['third page', 'Space'],
                 ['recovery dialog', 'KeyX'], ['refusal window', 'Space'],
                 ['recovery dialog again', 'Enter']];

const LOOKS = [
  { name: 'colour', query: '', options: {} },
  { name: 'monochrome palette (/M)', query: '?args=/M', options: { args: '/M' } },
  { name: 'monochrome adapter', query: '?adapter=monochrome', options: { monochrome: true } },
];

for (const look of LOOKS) {
  test(`a whole run, ${look.name}`, async () => {
    const expected = reference(RUN, look.options);
    server.module = 'missing';
    server.requests = [];
    const page = await session.newPage(look.query);
    for (let i = 0; i < SCREENS.length; i++) {
      const [name, key] = SCREENS[i];
      await expectScreen(page, expected[i].cells, name);
      if (name === 'first page') {
        // A key wait costs no wake-up.
        const wakeUps = await page.evaluate(() => globalThis.page.wakeUps);
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.equal(await page.evaluate(() => globalThis.page.wakeUps), wakeUps, 'wake-ups at a key wait');
      }
      if (name === 'recovery dialog again') {
        server.module = 'file';
        server.requests = [];
      }
      if (key) await page.keyboard.press(key);
    }
    const handOver = expected[SCREENS.length];
    assert.equal(handOver.outcome, 'replaced');
    await expectStandIn(page, handOver, 'the stand-in module');
    // The dialog fetched the file again on Enter.
    assert.equal(server.requests.filter((name) => name === 'MENUDOS.TBC').length, 1);
    // The refusal beeped; the first key press allowed sound: the page's
    // audio runs where the browser has an output (headless chromium has
    // one of its own; Firefox and WebKit on a machine without a sound
    // device keep it suspended, and the tones are silent).
    assert.equal(await page.evaluate(() => globalThis.page.tones), handOver.tones, 'tones');
    const audio = await page.evaluate(() => globalThis.page.sound.context?.state ?? 'none');
    assert.ok(audio === 'running' || (ENGINE !== 'chromium' && audio === 'suspended'), `audio: ${audio}`);
    // The stand-in ends on a key with a clean screen: blanks, light grey
    // on black.
    await page.keyboard.press('Space');
    await page.waitForFunction(() => !document.getElementById('report').hidden);
    const ended = await screenOf(page);
    assert.equal(ended.report, 'The program ended with status 0.');
    assert.ok(ended.cells.every((cell) => cell === 0x0720),
              `the screen is\n${ended.rows.join('\n')}`);
    await page.close();
  });
}

test('blinking cells blink at the adapter\'s rate, with a timer only while one shows', async () => {
  const expected = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
  const page = await session.newPage();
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
    while (performance.now() - start < 2500) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = lit();
      if (now !== last) changes.push(performance.now());
      last = now;
    }
    // Between a phase's end and its drawing the next timer is not yet set.
    const timerWhileBlinking = screen.blinkTimer !== null || screen.drawScheduled;
    cells[0] = 0x0fdb;
    screen.show(cells);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    return { changes, timerWhileBlinking, timerAfter: screen.blinkTimer !== null,
             phaseMs: screen.blinkPhaseMs };
  });
  // 16 frames of the VGA's 70 Hz per phase: about 228 ms.
  assert.ok(Math.abs(phases.phaseMs - 228.3) < 1, `phase ${phases.phaseMs} ms`);
  assert.ok(phases.changes.length >= 8, `${phases.changes.length} changes in 2.5 s`);
  // The phases as drawn, from the first change on: on average within two
  // browser frames of the adapter's. (A busy machine may draw one late,
  // which makes it longer and the next one shorter.)
  const counted = phases.changes.slice(1);
  const average = (counted.at(-1) - counted[0]) / (counted.length - 1);
  const gaps = counted.slice(1).map((t, i) => Math.round(t - counted[i]));
  assert.ok(Math.abs(average - phases.phaseMs) < 34, `phases of ${gaps.join(', ')} ms`);
  assert.equal(phases.timerWhileBlinking, true);
  assert.equal(phases.timerAfter, false);
  await page.close();
});

test('the screen keeps 4:3, or close to it in whole multiples of the adapter\'s pixels', async () => {
  const page = await session.browser.newPage();
  const sizes = [];
  // The screen's box is the window less the page's heading and controls.
  await page.setViewport({ width: 1200, height: 1000 });
  await page.goto(session.address);
  const [extraWidth, extraHeight] = await page.evaluate(() => {
    const box = document.getElementById('monitor').getBoundingClientRect();
    return [Math.ceil(innerWidth - box.width), Math.ceil(innerHeight - box.height)];
  });
  for (const [width, height, query] of [[1200, 960, ''], [2300, 1700, ''], [1000, 1000, '?adapter=monochrome'],
                                        [1500, 1200, '?adapter=monochrome']]) {
    await page.setViewport({ width: width + extraWidth, height: height + extraHeight });
    await page.goto(session.address + query);
    await page.waitForFunction(() => globalThis.page?.screen.frames > 0);
    sizes.push(await page.evaluate(() => [globalThis.page.screen.canvas.width,
                                          globalThis.page.screen.canvas.height]));
  }
  // 4:3 as large as fits; 2160x1600 is 3x4 times the VGA's 720x400 and
  // 1440x1050 2x3 times the monochrome adapter's 720x350 (1.35 and 1.37).
  assert.deepEqual(sizes, [[1200, 900], [2160, 1600], [1000, 750], [1440, 1050]]);
  await page.close();
});

// Cells drawn at the key wait of the first page (nothing else draws then),
// read back from the screen's own adapter-sized pixels: each cell's glyph
// from the font in its foreground colour on its background.
const LOOK_CASES = [
  { query: '', height: 16, cells: [
    { at: 0, word: 0x1e41, foreground: 0xffff55, background: 0x0000aa, underline: false },
    { at: 1999, word: 0x4fdb, foreground: 0xffffff, background: 0xaa0000, underline: false },
    { at: 81, word: 0x0723, foreground: 0xaaaaaa, background: 0x000000, underline: false },
  ] },
  { query: '?adapter=monochrome', height: 14, cells: [
    { at: 0, word: 0x0741, foreground: 0x1fb81f, background: 0x000000, underline: false },
    { at: 1, word: 0x0f41, foreground: 0x7cff7c, background: 0x000000, underline: false },
    { at: 2, word: 0x0141, foreground: 0x1fb81f, background: 0x000000, underline: true },
    { at: 3, word: 0x7041, foreground: 0x000000, background: 0x1fb81f, underline: false },
    { at: 4, word: 0x0041, foreground: 0x000000, background: 0x000000, underline: false },
  ] },
];

test('cells are drawn with the font\'s glyphs in the adapter\'s colours', async () => {
  for (const look of LOOK_CASES) {
    const page = await session.newPage(look.query);
    await page.waitForFunction(() => document.getElementById('screen-words').textContent.includes('Press Space to go on.'),
                               { timeout: 15000 });
    const drawn = await page.evaluate(async (cases) => {
      const screen = globalThis.page.screen;
      const cells = new Uint16Array(screen.cells);
      for (const c of cases) cells[c.at] = c.word;
      screen.show(cells);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const face = screen.face;
      const context = screen.pixels.getContext('2d');
      return cases.map((c) => {
        const x = (c.at % 80) * face.width;
        const y = Math.floor(c.at / 80) * face.height;
        const data = context.getImageData(x, y, face.width, face.height).data;
        const pixels = [];
        for (let i = 0; i < data.length; i += 4) pixels.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        const glyph = Array.from(face.rows.slice((c.word & 0xff) * face.height, ((c.word & 0xff) + 1) * face.height));
        return { pixels, glyph, width: face.width };
      });
    }, look.cells);
    look.cells.forEach((c, i) => {
      const { pixels, glyph, width } = drawn[i];
      assert.equal(glyph.length, look.height);
      const wanted = [];
      glyph.forEach((bits, row) => {
        for (let bit = width - 1; bit >= 0; bit--) {
          const on = (c.underline && row === 12) || ((bits >> bit) & 1) === 1;
          wanted.push(on ? c.foreground : c.background);
        }
      });
      assert.deepEqual(pixels, wanted, `${look.query || 'colour'}: cell ${c.word.toString(16)}`);
    });
    await page.close();
  }
});
