// The page's geometry at the sizes its users have: a run's end in view on
// a phone on its side, the screen large on a large screen, the focus
// notice beside the screen rather than over it, and the adapter choice
// readable as the engine draws it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { EMULATES, ENGINE, pageSession, reportOf, waitForRows } from './support.mjs';
import { readPng } from './png.mjs';

const session = await pageSession();

// A page opened at `viewport` (a phone's touch where the engine emulates
// one), once its screen has drawn; null where the engine's window cannot
// take that size.
async function openAt(viewport) {
  const page = await session.browser.newPage();
  const { width, height } = viewport;
  await page.setViewport(EMULATES.has('touch') || !viewport.hasTouch ? viewport : { width, height });
  await page.goto(session.address);
  await page.waitForFunction(() => globalThis.page?.screen.frames > 0);
  if (await page.evaluate((w, h) => innerWidth === w && innerHeight === h, width, height)) return page;
  await page.close();
  return null;
}

const box = (page, id) => page.evaluate((name) => document.getElementById(name).getBoundingClientRect().toJSON(), id);
// Within, but for the fraction of a pixel that scrolling leaves.
const within = (inner, outer) => inner.left >= outer.left - 1 && inner.top >= outer.top - 1 &&
  inner.right <= outer.right + 1 && inner.bottom <= outer.bottom + 1;

test('on a phone on its side a run\'s end shows Start again and the report in view', async (t) => {
  for (const [width, height] of [[568, 320], [667, 375]]) {
    const page = await openAt({ width, height, isMobile: true, hasTouch: true });
    if (!page) {
      t.diagnostic(`${width}x${height}: not tried, ${ENGINE}'s window does not take that size`);
      continue;
    }
    await page.focus('#screen');
    await page.keyboard.press('Escape');
    await waitForRows(page, (rows) => rows.some((row) => row.includes('Press any key to end.')),
                      `${width}x${height}: no end prompt`);
    await page.keyboard.press('Space');
    await reportOf(page);
    const view = { left: 0, top: 0, right: width, bottom: height };
    for (const id of ['start-again', 'report']) {
      const shown = await box(page, id);
      assert.ok(within(shown, view), `${width}x${height}: ${id} at ${JSON.stringify(shown)}`);
    }
    await page.close();
  }
});

test('on a large screen the screen takes at least 90 % of the height or width it could have', async (t) => {
  const sizes = [{ width: 3840, height: 2160 }];
  if (EMULATES.has('pixelRatio')) {
    sizes.push({ width: 1707, height: 960, deviceScaleFactor: 1.5 },
               { width: 960, height: 540, deviceScaleFactor: 2 });
  }
  for (const viewport of sizes) {
    const what = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor ?? 1}`;
    const page = await openAt(viewport);
    if (!page) {
      t.diagnostic(`${what}: not tried, ${ENGINE}'s window does not take that size`);
      continue;
    }
    const { share, canvas, monitor } = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const room = screen.parentElement.getBoundingClientRect();
      const room4x3 = Math.min(room.width, (room.height * 4) / 3) * devicePixelRatio;
      return { share: screen.width / room4x3, canvas: [screen.width, screen.height],
               monitor: [room.width * devicePixelRatio, room.height * devicePixelRatio] };
    });
    assert.ok(share >= 0.9, `${what}: canvas ${canvas} in a monitor of ${monitor} device pixels`);
    await page.close();
  }
});

test('browser zoom up to 400 % never makes the screen smaller in device pixels', async (t) => {
  if (!EMULATES.has('pixelRatio')) {
    t.skip(`${ENGINE} cannot zoom a page for a test (a pixel ratio it cannot set)`);
    return;
  }
  // Zoom z gives a 1280x800 window a viewport of 1280/z x 800/z CSS
  // pixels at a pixel ratio of z.
  const heights = [];
  for (const zoom of [1, 1.25, 1.6, 2, 2.5, 3.2, 4]) {
    const page = await openAt({ width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom });
    heights.push([zoom, await page.evaluate(() => document.getElementById('screen').height)]);
    await page.close();
  }
  const smaller = heights.filter(([, height]) => height < heights[0][1]);
  assert.deepEqual(smaller, [], `screen heights by zoom: ${heights.map(([z, h]) => `${z * 100} %: ${h}`).join(', ')}`);
});

test('the notice to click the screen never covers it', async () => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 568, height: 320 }, { width: 390, height: 844 }]) {
    const page = await openAt(viewport);
    if (!page) continue;
    await page.evaluate(() => document.getElementById('sound').focus());
    await page.waitForFunction(() => !document.getElementById('focus-hint').hidden);
    const [hint, screen] = [await box(page, 'focus-hint'), await box(page, 'screen')];
    const apart = hint.right <= screen.left || hint.left >= screen.right ||
      hint.bottom <= screen.top || hint.top >= screen.bottom;
    assert.ok(apart, `${viewport.width}x${viewport.height}: notice ${JSON.stringify(hint)}, screen ${JSON.stringify(screen)}`);
    await page.close();
  }
});

// The relative luminance of an sRGB colour, and the contrast of two.
function luminance(r, g, b) {
  const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

test('the adapter choice is readable as the engine draws it: its text against its face', async () => {
  const page = await openAt({ width: 1280, height: 800 });
  const select = await box(page, 'adapter');
  const { width, rgba } = readPng(Buffer.from(await page.screenshot()));
  await page.close();
  // The face's colour is the commonest inside the frame; the text's, the
  // one that differs most from it, left of the arrow.
  const counts = new Map();
  const levels = [];
  for (let y = Math.ceil(select.top) + 4; y < select.bottom - 4; y++)
    for (let x = Math.ceil(select.left) + 4; x < select.left + select.width * 0.6; x++) {
      const at = (y * width + x) * 4;
      const level = luminance(rgba[at], rgba[at + 1], rgba[at + 2]);
      levels.push(level);
      counts.set(level, (counts.get(level) ?? 0) + 1);
    }
  const face = [...counts].sort((a, b) => b[1] - a[1])[0][0];
  const text = Math.max(...levels.map((level) => contrast(level, face)));
  assert.ok(text >= 4.5, `the text's contrast with the face: ${text.toFixed(2)}`);
});
