// The page around the screen: which keys it takes and which it leaves to
// the browser, the focus, the key row of a touch screen, the controls
// (adapter, /M, full screen, sound, Start again) and the screen's sharpness
// at every size.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { EMULATES, ENGINE, KEYS, expectScreen, expectStandIn, keyStep, pageSession,
         reference } from './support.mjs';

const session = await pageSession();
const server = session.server;

const TO_FIRST_PAGE = ['module:on', 'at:1000', 'at:3500', 'idle'];
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A phone where the engine can make the page believe in one; elsewhere a
// window of its size in CSS pixels, with the key row asked for by its
// control (and the screen focused again), and its keys clicked instead of
// tapped.
const TOUCH = EMULATES.has('touch');
// A phone's viewport where the engine emulates touch, else its size alone.
const viewportOf = (viewport) => (TOUCH ? viewport : { width: viewport.width, height: viewport.height });
// A tap where the engine emulates touch, else a click.
const press = (page, selector) => (TOUCH ? page.tap(selector) : page.click(selector));
async function onPhone(expected, viewport) {
  const page = await atFirstPage(expected, viewportOf(viewport));
  if (!TOUCH) {
    await page.evaluate(() => document.getElementById('show-keys').click());
    await page.focus('#screen');
  }
  return page;
}
const ROW_KEYS = ['Space', 'Enter', 'Esc', 'Caps Lock', 'Num Lock', 'Scroll Lock'];
function pressRowKey(page, name) {
  const selector = `#key-row button:nth-child(${ROW_KEYS.indexOf(name) + 1})`;
  return press(page, selector);
}

async function atFirstPage(expected, viewport = null, query = '') {
  const page = await session.browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await page.goto(session.address + query);
  await expectScreen(page, expected[0].cells, 'the title');
  await expectScreen(page, expected[2].cells, 'the first page');
  return page;
}

// Whether the page cancels each key event dispatched on its screen.
function cancelled(page, events) {
  return page.evaluate((inits) => inits.map((init) => !document.getElementById('screen').dispatchEvent(
    new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true }))), events);
}

test('keys the PC takes are taken; Tab, F5, F11, F12, zoom and shortcuts stay the browser\'s', async () => {
  const page = await session.newPage();
  const taken = [{ key: ' ', code: 'Space' }, { key: 'Escape', code: 'Escape' },
                 { key: 'Enter', code: 'Enter' }, { key: 'ArrowDown', code: 'ArrowDown' },
                 { key: 'PageDown', code: 'PageDown' }, { key: 'F1', code: 'F1' },
                 { key: 'a', code: 'KeyA' }];
  const left = [{ key: 'Tab', code: 'Tab' }, { key: 'Tab', code: 'Tab', shiftKey: true },
                { key: 'F5', code: 'F5' }, { key: 'F11', code: 'F11' }, { key: 'F12', code: 'F12' },
                { key: '=', code: 'Equal', ctrlKey: true }, { key: '-', code: 'Minus', ctrlKey: true },
                { key: '0', code: 'Digit0', ctrlKey: true }, { key: 'r', code: 'KeyR', ctrlKey: true },
                { key: 'f', code: 'KeyF', ctrlKey: true }, { key: 'l', code: 'KeyL', ctrlKey: true },
                { key: 'p', code: 'KeyP', ctrlKey: true }, { key: 's', code: 'KeyS', ctrlKey: true },
                { key: 'c', code: 'KeyC', ctrlKey: true },
                { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true },
                { key: 'Escape', code: 'Escape', metaKey: true }];
  assert.deepEqual(await cancelled(page, taken), taken.map(() => true), 'the PC\'s keys');
  assert.deepEqual(await cancelled(page, left), left.map(() => false), 'the browser\'s keys');
  await page.close();
});

test('Tab leaves the screen and comes back to it, with a visible focus ring; nothing focusable is hidden', async () => {
  const page = await session.newPage();
  await page.waitForFunction(() => globalThis.page?.screen.frames > 0);
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  assert.equal(await focused(), 'screen');
  await page.keyboard.press('Tab');
  assert.notEqual(await focused(), 'screen');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(), 'screen');
  const ring = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const style = getComputedStyle(screen);
    return { visible: screen.matches(':focus-visible'), outline: style.outlineStyle,
             width: parseFloat(style.outlineWidth) };
  });
  assert.deepEqual(ring, { visible: true, outline: 'solid', width: 3 });
  // The footer's link is reached by keyboard.
  let reached = false;
  for (let i = 0; i < 30 && !reached; i++) {
    await page.keyboard.press('Tab');
    reached = await page.evaluate(() => document.activeElement.tagName === 'A');
  }
  assert.ok(reached, 'the footer link by Tab');
  const hiddenFocusable = await page.evaluate(() => Array.from(
    document.querySelectorAll('[aria-hidden="true"], [aria-hidden="true"] *'),
    (e) => e.tabIndex >= 0 || e.matches('a[href], button, input, select, textarea')).filter(Boolean).length);
  assert.equal(hiddenFocusable, 0);
  await page.close();
});

test('the key row: shown on a touch screen, 44 px keys, the same presses and lock rules as the keyboard', async (t) => {
  // Caps Lock and Num Lock both on: Esc is an ordinary key; Caps Lock
  // alone: the trap's hand-over.
  const ordinary = reference([...TO_FIRST_PAGE, keyStep({ scan: 1, character: 27, flags: 0x60 }), 'idle',
                              keyStep({ ...KEYS.space.pc, flags: 0x60 }), 'idle',
                              keyStep({ scan: 1, character: 27, flags: 0x40 }), 'idle']);
  assert.equal(ordinary[3].outcome, 'running');
  assert.equal(ordinary[5].outcome, 'replaced');
  if (!TOUCH) t.diagnostic(`${ENGINE} cannot be made to believe in a touch screen: the key row shown by its control`);
  const page = await onPhone(ordinary, PHONE);
  const row = await page.evaluate(() => {
    const keyRow = document.getElementById('key-row');
    return { hidden: keyRow.hidden,
             keys: Array.from(keyRow.querySelectorAll('button'), (b) => {
               const box = b.getBoundingClientRect();
               return { name: b.textContent, pressed: b.getAttribute('aria-pressed'),
                        width: box.width, height: box.height, touch: getComputedStyle(b).touchAction };
             }) };
  });
  assert.equal(row.hidden, false);
  assert.deepEqual(row.keys.map((k) => [k.name, k.pressed]),
                   ROW_KEYS.map((name) => [name, name.endsWith('Lock') ? 'false' : null]));
  for (const key of row.keys) {
    assert.ok(key.width >= 44 && key.height >= 44, `${key.name}: ${key.width}x${key.height}`);
    assert.equal(key.touch, 'manipulation', `${key.name}: no double-tap zoom`);
  }
  await pressRowKey(page, 'Caps Lock');
  await pressRowKey(page, 'Num Lock');
  assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('[data-lock]'),
                                                        (b) => b.getAttribute('aria-pressed'))),
                   ['true', 'true', 'false']);
  await pressRowKey(page, 'Esc');
  await pressRowKey(page, 'Space');
  await expectScreen(page, ordinary[4].cells, 'Esc with Caps Lock and Num Lock, then Space: the second page');
  // The screen kept the keyboard.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await pressRowKey(page, 'Num Lock');
  await pressRowKey(page, 'Esc');
  await expectStandIn(page, ordinary[5], 'Esc with Caps Lock: the hand-over');
  await page.close();

  // Elsewhere the row is hidden until asked for.
  const desktop = await session.newPage();
  const hidden = () => desktop.evaluate(() => document.getElementById('key-row').hidden);
  assert.equal(await hidden(), true);
  await desktop.click('#show-keys');
  assert.equal(await hidden(), false);
  assert.equal(await desktop.evaluate(() => document.getElementById('show-keys').getAttribute('aria-pressed')), 'true');
  await desktop.close();
});

// The boxes of the screen, its monitor, the console's body, the key row
// and its keys, and the help after them, in CSS pixels.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const byId = (id) => box(document.getElementById(id));
    return { screen: byId('screen'), monitor: byId('monitor'), body: byId('console-body'),
             row: byId('key-row'), help: byId('help'), width: innerWidth, height: innerHeight,
             keys: Array.from(document.querySelectorAll('#key-row button'), (b) => ({ name: b.textContent, ...box(b) })) };
  });
}

// Gives the page a new size (a phone's where the engine can emulate one,
// else the size in CSS pixels, as near as the engine's window goes: WebKit's
// is at least 447 wide) and, where it changed, waits until its screen has
// been fitted to it and drawn.
async function setSize(page, viewport) {
  const before = await page.evaluate(() => [globalThis.page.screen.frames, innerWidth, innerHeight]);
  await page.setViewport(viewportOf(viewport));
  await page.waitForFunction(([frames, width, height]) => (innerWidth === width && innerHeight === height) ||
                             globalThis.page.screen.frames > frames, {}, before);
}

// The layout a resize ends in: the screen is fitted by a ResizeObserver,
// which some engines run a few frames after the window has its new size,
// so `check` is tried until it holds, failing with its last error after 5 s.
async function settled(page, check) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const layout = await layoutOf(page);
    try {
      return check(layout);
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The screen keeps to whole device pixels (and a whole multiple of the
// adapter's where one fits): this near to the size of its box.
const SHARP_SCALE_SLACK = 2;
// The space the key row's padding and a line of help's margin may leave.
const GAP = 4;

test('the layout: on a phone the screen fills the width (portrait) or the height (landscape) with the key row next to it; on a desktop as large as the window allows', async () => {
  const expected = reference(TO_FIRST_PAGE);
  const near = (a, b, slack) => Math.abs(a - b) <= slack;
  const keysOfTouchSize = (layout) => {
    for (const key of layout.keys)
      assert.ok(key.width >= 44 && key.height >= 44, `${key.name} ${key.width}x${key.height}`);
  };
  // One phone turned from portrait to landscape, one desktop window resized.
  const phone = [
    { what: 'portrait', viewport: PHONE, check(layout) {
      keysOfTouchSize(layout);
      assert.ok(near(layout.screen.width, layout.width, SHARP_SCALE_SLACK), `screen ${layout.screen.width} of ${layout.width} px wide`);
      assert.ok(near(layout.screen.top, layout.body.top, SHARP_SCALE_SLACK), `screen at ${layout.screen.top}, the console's body at ${layout.body.top}`);
      assert.ok(near(layout.row.top, layout.screen.bottom, GAP), `key row at ${layout.row.top}, the screen's bottom at ${layout.screen.bottom}`);
      assert.ok(near(layout.help.top, layout.row.bottom, 4 * GAP), `help at ${layout.help.top}, the key row's bottom at ${layout.row.bottom}`);
    } },
    // Without a touch screen a window of a phone's size is a desktop's
    // window zoomed in: its key row below the screen.
    { what: 'landscape', viewport: { ...PHONE, width: 844, height: 390 }, check(layout) {
      keysOfTouchSize(layout);
      assert.ok(near(layout.screen.height, layout.height, SHARP_SCALE_SLACK), `screen ${layout.screen.height} of ${layout.height} px high`);
      if (!TOUCH) {
        assert.ok(near(layout.row.top, layout.monitor.bottom, GAP), `key row at ${layout.row.top}, the screen's bottom at ${layout.monitor.bottom}`);
        return;
      }
      assert.ok(near(layout.row.left, layout.screen.right, GAP), `key row at ${layout.row.left}, the screen's right at ${layout.screen.right}`);
      assert.ok(layout.row.top < layout.screen.bottom && layout.row.bottom > layout.screen.top, 'the key row beside the screen');
    } },
  ];
  // Wider than 4:3 below the controls: the screen as high as the window.
  const desktop = [[1024, 700], [1366, 768], [1920, 1080]].map(([width, height]) => ({
    what: `${width}x${height}`, viewport: { width, height }, check(layout) {
      assert.ok(near(layout.monitor.bottom, layout.height, 1), `monitor to ${layout.monitor.bottom} of ${layout.height}`);
      assert.ok(near(layout.screen.height, layout.monitor.height, SHARP_SCALE_SLACK), `screen ${layout.screen.height} of ${layout.monitor.height} px high`);
    } }));
  for (const [device, cases, open] of [['phone', phone, onPhone], ['desktop', desktop, atFirstPage]]) {
    const page = await open(expected, cases[0].viewport);
    try {
      for (const { what, viewport, check } of cases) {
        await setSize(page, viewport);
        try {
          await settled(page, check);
        } catch (error) {
          error.message = `${device}, ${what}: ${error.message}`;
          throw error;
        }
      }
    } finally {
      await page.close();
    }
  }
});

test('the adapter and /M start the course again and stay in the address; Start again after the end', async () => {
  const mono = reference(['module:on', 'at:1000'], { monochrome: true, args: '/M' });
  const page = await session.newPage();
  await page.waitForFunction(() => globalThis.page?.screen.frames > 0);
  await page.select('#adapter', 'monochrome');
  await page.click('#monochrome-colours');
  await expectScreen(page, mono[0].cells, 'the title, monochrome adapter and /M');
  assert.equal(await page.evaluate(() => location.search), '?adapter=monochrome&args=/M');
  assert.equal(await page.evaluate(() => globalThis.page.screen.face.height), 14);
  // A link reproduces it.
  const linked = await session.newPage('?adapter=monochrome&args=/M');
  assert.deepEqual(await linked.evaluate(() => [document.getElementById('adapter').value,
                                                document.getElementById('monochrome-colours').checked]),
                   ['monochrome', true]);
  await expectScreen(linked, mono[0].cells, 'the title from the link');
  await linked.close();

  // To the end of the stand-in, then Start again: the title once more.
  const run = reference(['module:on', 'press:1000:1,27,0', 'at:500', 'idle'], { monochrome: true, args: '/M' });
  await page.focus('#screen');
  await page.keyboard.press('Escape');
  await expectStandIn(page, run[1], 'the hand-over');
  assert.equal(await page.evaluate(() => document.getElementById('start-again').hidden), true);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !document.getElementById('start-again').hidden);
  await page.click('#start-again');
  await expectScreen(page, mono[0].cells, 'the title after Start again');
  assert.equal(await page.evaluate(() => document.getElementById('report').hidden), true);
  await page.close();
});

test('full screen through the Fullscreen API, or the window where the API is missing; sound on and off', async (t) => {
  const page = await session.newPage();
  await page.waitForFunction(() => globalThis.page?.screen.frames > 0);
  const state = () => page.evaluate(() => ({
    element: document.fullscreenElement?.id ?? null,
    pressed: document.getElementById('full-screen').getAttribute('aria-pressed'),
  }));
  // The button shows the state once the browser has announced the change.
  const settled = (pressed) => page.waitForFunction((on) =>
    document.getElementById('full-screen').getAttribute('aria-pressed') === on, { timeout: 5000 }, pressed);
  const windowed = await page.evaluate(() => [innerWidth, innerHeight]);
  await page.click('#full-screen');
  await settled('true');
  assert.deepEqual(await state(), { element: 'console', pressed: 'true' });
  await page.click('#full-screen');
  await settled('false');
  assert.deepEqual(await state(), { element: null, pressed: 'false' });
  // (WebKit's window takes a while to come back from full screen.)
  await page.waitForFunction(([width, height]) => innerWidth === width && innerHeight === height,
                             { timeout: 5000 }, windowed);

  // Sound off by a click: the keyboard back on the screen; on again by
  // keyboard: the focus stays on the control.
  const sound = () => page.evaluate(() => [globalThis.page.sound.enabled,
                                           document.getElementById('sound').getAttribute('aria-pressed'),
                                           document.activeElement.id]);
  await page.click('#sound');
  assert.deepEqual(await sound(), [false, 'false', 'screen']);
  await page.focus('#sound');
  await page.keyboard.press('Enter');
  assert.deepEqual(await sound(), [true, 'true', 'sound']);
  await page.close();

  // Without the API (WebKit on the iPhone): the screen and its keys fill
  // the window.
  if (!EMULATES.has('scriptBeforePage')) {
    t.diagnostic(`not tried in ${ENGINE}: a page without the Fullscreen API (a test cannot run a script before the page's)`);
    return;
  }
  const phone = await session.browser.newPage();
  await phone.setViewport(viewportOf(PHONE));
  await phone.evaluateOnNewDocument(() => {
    delete Element.prototype.requestFullscreen;
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
  });
  await phone.goto(session.address);
  await phone.waitForFunction(() => globalThis.page?.screen.frames > 0);
  await press(phone, '#full-screen');
  const filled = await phone.evaluate(() => {
    const box = document.getElementById('console').getBoundingClientRect();
    return [box.top, box.left, box.width, box.height, innerWidth, innerHeight,
            document.getElementById('full-screen').getAttribute('aria-pressed')];
  });
  assert.deepEqual(filled, [0, 0, 390, 844, 390, 844, 'true']);
  await phone.close();
});

// The widths of the vertical strokes of "│" in every cell of a row, read
// from the canvas's device pixels: the lit pixels of each stroke, and its
// coverage (the sum of their brightness, in pixels).
async function strokes(page) {
  return page.evaluate(async () => {
    // The run stopped, so that no frame of its own replaces these cells.
    globalThis.page.course.stop();
    const screen = globalThis.page.screen;
    const cells = new Uint16Array(2000).fill(0x0fb3);
    screen.show(cells);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const canvas = screen.canvas;
    const y = Math.floor(canvas.height * 12.5 / 25);
    const data = canvas.getContext('2d').getImageData(0, y, canvas.width, 1).data;
    const found = [];
    let run = null;
    for (let x = 0; x <= canvas.width; x++) {
      const level = x < canvas.width ? data[x * 4] / 255 : 0;
      if (level > 0.02) {
        run ??= { pixels: 0, coverage: 0 };
        run.pixels++;
        run.coverage += level;
      } else if (run) {
        found.push(run);
        run = null;
      }
    }
    const box = canvas.getBoundingClientRect();
    return { strokes: found, size: [canvas.width, canvas.height],
             box: [box.width * devicePixelRatio, box.height * devicePixelRatio] };
  });
}

// The canvas in device pixels (its box times the ratio) and every one of
// the 80 strokes of one width: within a pixel, and within half a pixel of
// coverage (the smoothing of a sharp scale).
function expectSharp(drawn, what) {
  assert.ok(Math.abs(drawn.box[0] - drawn.size[0]) < 1 && Math.abs(drawn.box[1] - drawn.size[1]) < 1,
            `${what}: canvas ${drawn.size} for a box of ${drawn.box}`);
  assert.equal(drawn.strokes.length, 80, `${what}: strokes`);
  const pixels = drawn.strokes.map((s) => s.pixels);
  const coverage = drawn.strokes.map((s) => s.coverage);
  assert.ok(Math.max(...pixels) - Math.min(...pixels) <= 1, `${what}: stroke pixels ${pixels}`);
  assert.ok(Math.max(...coverage) - Math.min(...coverage) <= 0.5,
            `${what}: stroke widths ${coverage.map((c) => c.toFixed(2))}`);
}

test('every stroke of a glyph has one width at every window size and pixel ratio', async (t) => {
  const sizes = [{ width: 1024, height: 700 }, { width: 1366, height: 768 },
                 { width: 1920, height: 1080 }];
  if (EMULATES.has('pixelRatio')) sizes.push(PHONE);
  else t.diagnostic(`not tried in ${ENGINE}: a pixel ratio of 3 (a test cannot set one)`);
  // Drawn at the first page's key wait, when the course draws nothing.
  const expected = reference(TO_FIRST_PAGE);
  for (const viewport of sizes) {
    const page = await atFirstPage(expected, viewport);
    expectSharp(await strokes(page), `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor ?? 1}`);
    await page.close();
  }
});

test('a change of the device pixel ratio after the page has drawn refits the canvas, at every change', async (t) => {
  if (!EMULATES.has('pixelRatioChange')) {
    t.diagnostic(`not tried in ${ENGINE}: a change of the pixel ratio the page is told of (a test cannot make one)`);
    return;
  }
  const window = { width: 1024, height: 700 };
  const page = await atFirstPage(reference(TO_FIRST_PAGE), { ...window, deviceScaleFactor: 1 });
  // Each ratio after the one before: the page watches for the next change
  // each time (zoom, a window moved to another monitor), the window's size
  // the same throughout.
  for (const ratio of [2, 3, 1]) {
    await page.setViewport({ ...window, deviceScaleFactor: ratio });
    await page.waitForFunction((r) => devicePixelRatio === r, {}, ratio);
    const fitted = () => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return Math.abs(canvas.width - box.width * devicePixelRatio) < 1 &&
             Math.abs(canvas.height - box.height * devicePixelRatio) < 1;
    };
    // A canvas not refitted in time fails below, with its sizes.
    await page.waitForFunction(fitted, { timeout: 5000 }).catch(() => {});
    expectSharp(await strokes(page), `${window.width}x${window.height}, the ratio changed to ${ratio}`);
  }
  await page.close();
});
