// Keys in the page: Esc in every lock and modifier case of the trap table,
// the glyphs of control positions typed as text, a burst of keys typed
// into a timed wait, and a page that loses focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { ENGINE, KEYS, dispatchKey, expectScreen, expectStandIn, forEachAtOnce,
         keyStep, pageSession, reference, unsettableModifiers } from './support.mjs';

const session = await pageSession();
const server = session.server;

const TO_FIRST_PAGE = ['module:on', 'at:1000', 'at:3500', 'idle'];

async function atFirstPage(expected) {
  const page = await session.newPage();
  await expectScreen(page, expected[0].cells, 'the title');
  await expectScreen(page, expected[2].cells, 'the first page');
  return page;
}

// Esc at the first page in each case of the trap table: the modifier and
// lock states the browser reports, and the keyboard flags a PC has then.
const ESC_CASES = [
  { name: 'alone', states: {}, flags: 0x00, character: 27 },
  { name: 'Caps Lock', states: { capsLock: true }, flags: 0x40, character: 27 },
  { name: 'Num Lock', states: { numLock: true }, flags: 0x20, character: 27 },
  { name: 'Scroll Lock', states: { scrollLock: true }, flags: 0x10, character: 27 },
  { name: 'Scroll Lock and Caps Lock', states: { scrollLock: true, capsLock: true },
    flags: 0x50, character: 27 },
  { name: 'Insert on', insertFirst: true, states: {}, flags: 0x80, character: 27 },
  { name: 'Shift', states: { shift: true }, flags: 0x02, character: 27 },
  { name: 'Ctrl', states: { ctrl: true }, flags: 0x04, character: 27 },
  { name: 'Alt', states: { alt: true }, flags: 0x08, character: 0 },
  { name: 'Caps Lock and Num Lock', states: { capsLock: true, numLock: true },
    flags: 0x60, character: 27 },
  { name: 'Shift and Caps Lock', states: { shift: true, capsLock: true },
    flags: 0x42, character: 27 },
  // A key a PC lacks held (Meta, the Super key in Chromium): the browser's
  // or the system's key, none of the PC.
  { name: 'Meta', states: { meta: true }, none: true },
];
const INSERT = { scan: 0x52, character: 0, flags: 0x80 };

// The cases the engine lets a test set up, each left out named.
async function casesToTry(t, cases, modifiersOf) {
  const probe = await session.newPage();
  const unsettable = await unsettableModifiers(probe);
  await probe.close();
  return cases.filter((c) => {
    const lacking = unsettable.filter((name) => modifiersOf(c)[name]);
    if (lacking.length > 0) t.diagnostic(`not tried in ${ENGINE}: ${c.name} (a test cannot set ${lacking.join(', ')})`);
    return lacking.length === 0;
  });
}

test('Esc in every case of the trap table', async (t) => {
  const cases = await casesToTry(t, ESC_CASES, ({ states }) => ({
    CapsLock: states.capsLock, NumLock: states.numLock, ScrollLock: states.scrollLock }));
  await forEachAtOnce(cases, async (c) => {
    const keys = c.insertFirst ? [keyStep(INSERT)] : [];
    const esc = c.none ? [] : [keyStep({ scan: 1, character: c.character, flags: c.flags })];
    const expected = reference([...TO_FIRST_PAGE, ...keys, ...esc, 'idle',
                                keyStep(KEYS.space.pc), 'idle']);
    const page = await atFirstPage(expected);
    if (c.insertFirst) await page.keyboard.press('Insert');
    await dispatchKey(page, { key: 'Escape', code: 'Escape', ...c.states });
    const afterEsc = expected[3];
    if (afterEsc.outcome === 'replaced') {
      await expectStandIn(page, afterEsc, `Esc ${c.name}: the hand-over`);
    } else {
      // Not trapped: an ordinary key, which the page's prompt ignores.
      await page.keyboard.press('Space');
      await expectScreen(page, expected[4].cells, `Esc ${c.name}: the second page`);
    }
    await page.close();
  });
});

// Code page 437 shows glyphs at the control positions (1Bh as "←", 0Dh as
// "♪"); typed as text they are no control key, only their key's scan code.
test('text of a control position\'s glyph is not that control key', async () => {
  const arrow = { scan: 0x15, character: 0, flags: 0 };
  const atPage = reference([...TO_FIRST_PAGE, keyStep(arrow), 'idle', keyStep(KEYS.space.pc), 'idle']);
  const page = await atFirstPage(atPage);
  await dispatchKey(page, { key: '←', code: 'KeyY' });
  await page.keyboard.press('Space');
  await expectScreen(page, atPage[4].cells, '"←" at the first page, then Space: the second page');
  await page.close();

  const note = { scan: 0x32, character: 0, flags: 0 };
  const atDialog = reference(['module:off', 'press:1000:1,27,0', 'at:500', 'idle', keyStep(note), 'idle']);
  assert.equal(atDialog[2].tones, 1);
  server.module = 'missing';
  server.requests = [];
  const dialog = await session.newPage();
  await expectScreen(dialog, atDialog[0].cells, 'the title');
  await dialog.keyboard.press('Escape');
  await expectScreen(dialog, atDialog[1].cells, 'the recovery dialog');
  await dispatchKey(dialog, { key: '♪', code: 'KeyM' });
  await expectScreen(dialog, atDialog[2].cells, '"♪" at the recovery dialog: the refusal window');
  assert.equal(server.requests.filter((name) => name === 'MENUDOS.TBC').length, 1);
  await dialog.close();
  server.module = 'file';
});

test('a burst of keys typed into a timed wait', async () => {
  // Twenty keys while the version window shows: the keyboard buffer takes
  // fifteen and beeps for the rest; the page then waits for a new space.
  const burst = Array.from({ length: 20 }, () => `press:3000:${KEYS.x.pc.scan},${KEYS.x.pc.character},0`);
  const expected = reference([...burst, ...TO_FIRST_PAGE, keyStep(KEYS.space.pc), 'idle']);
  assert.equal(expected[2].tones, 5);
  const page = await session.newPage();
  await expectScreen(page, expected[1].cells, 'the version window');
  await page.keyboard.type('x'.repeat(20));
  await expectScreen(page, expected[2].cells, 'the first page');
  assert.equal(await page.evaluate(() => globalThis.page.tones), expected[2].tones);
  await page.keyboard.press('Space');
  await expectScreen(page, expected[3].cells, 'the second page');
  await page.close();
});

test('a page that loses focus shows a hint and takes keys again once focused', async () => {
  const expected = reference([...TO_FIRST_PAGE, keyStep(KEYS.space.pc), 'idle']);
  const page = await atFirstPage(expected);
  const hintShown = () => page.evaluate(() => !document.getElementById('focus-hint').hidden);
  assert.equal(await hintShown(), false);
  const other = await session.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => !document.getElementById('focus-hint').hidden, { timeout: 5000 });
  // (WebKit under an X server without a window manager gives the window
  // focus back only once the other one has closed.)
  await other.close();
  await page.bringToFront();
  await page.click('#screen');
  await page.waitForFunction(() => document.getElementById('focus-hint').hidden, { timeout: 5000 });
  await page.keyboard.press('Space');
  await expectScreen(page, expected[3].cells, 'the second page');
  await page.close();
});

test('browser key events become the PC\'s scan code, character and flags', async (t) => {
  const table = [
    { event: { key: 'a', code: 'KeyA' }, press: [0x1e, 97, 0x00] },
    { event: { key: 'A', code: 'KeyA', shiftKey: true }, press: [0x1e, 65, 0x02] },
    { event: { key: 'A', code: 'KeyA', modifierCapsLock: true }, press: [0x1e, 65, 0x40] },
    { event: { key: 'Enter', code: 'Enter', ctrlKey: true }, press: [0x1c, 10, 0x04] },
    { event: { key: 'ArrowLeft', code: 'ArrowLeft', ctrlKey: true }, press: [0x4b, 0, 0x04] },
    { event: { key: 'Escape', code: 'Escape', altKey: true }, press: [0x01, 0, 0x08] },
    // Alt with a key as the BIOS gives it: the space bar keeps its
    // character, the function and cursor keys have scan codes of their own.
    { event: { key: ' ', code: 'Space', altKey: true }, press: [0x39, 32, 0x08] },
    { event: { key: 'F1', code: 'F1', altKey: true }, press: [0x68, 0, 0x08] },
    { event: { key: 'ArrowUp', code: 'ArrowUp', altKey: true }, press: [0x98, 0, 0x08] },
    { event: { key: 'Home', code: 'Numpad7', altKey: true }, press: [0x47, 0, 0x08] },
    { event: { key: 'F1', code: 'F1' }, press: [0x3b, 0, 0x00] },
    { event: { key: 'F10', code: 'F10', shiftKey: true }, press: [0x44, 0, 0x02] },
    // AltGr typing a character is no Ctrl+Alt shortcut.
    { event: { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, modifierAltGraph: true },
      press: [0x10, 64, 0x00] },
    { event: { key: 'ArrowUp', code: 'ArrowUp', modifierScrollLock: true }, press: [0x48, 0, 0x10] },
    { event: { key: '7', code: 'Numpad7', modifierNumLock: true }, press: [0x47, 55, 0x20] },
    { event: { key: 'Home', code: 'Numpad7' }, press: [0x47, 0, 0x00] },
    { event: { key: 'Enter', code: 'Enter' }, press: [0x1c, 13, 0x00] },
    { event: { key: 'ä', code: 'Quote' }, press: [0x28, 0x84, 0x00] },
    // A character the PC lacks, or one it has only as a control code's
    // glyph: the key's scan code alone.
    { event: { key: '€', code: 'KeyE' }, press: [0x12, 0, 0x00] },
    { event: { key: '←', code: 'KeyY' }, press: [0x15, 0, 0x00] },
    { event: { key: '⌂', code: 'KeyH' }, press: [0x23, 0, 0x00] },
    { event: { key: 'Ç', code: 'KeyC' }, press: [0x2e, 0x80, 0x00] },
    { event: { key: 'Shift', code: 'ShiftLeft', shiftKey: true }, press: null },
    { event: { key: 'CapsLock', code: 'CapsLock' }, press: null },
    // The browser's and the system's keys: focus, reload, full screen, the
    // developer tools, shortcuts, zoom, history, and keys with a modifier
    // the PC lacks (so never the Esc key).
    ...[{ key: 'Tab', code: 'Tab' }, { key: 'Tab', code: 'Tab', shiftKey: true },
        { key: 'F5', code: 'F5' }, { key: 'F5', code: 'F5', ctrlKey: true },
        { key: 'F11', code: 'F11' }, { key: 'F12', code: 'F12' },
        { key: 'r', code: 'KeyR', ctrlKey: true }, { key: 'c', code: 'KeyC', ctrlKey: true },
        { key: 'I', code: 'KeyI', ctrlKey: true, shiftKey: true },
        { key: '=', code: 'Equal', ctrlKey: true }, { key: '+', code: 'Equal', ctrlKey: true, shiftKey: true },
        { key: '-', code: 'Minus', ctrlKey: true }, { key: '0', code: 'Digit0', ctrlKey: true },
        { key: 'f', code: 'KeyF', altKey: true }, { key: 'x', code: 'KeyX', altKey: true },
        { key: 'ArrowLeft', code: 'ArrowLeft', altKey: true },
        { key: 'Escape', code: 'Escape', metaKey: true },
        { key: 'Escape', code: 'Escape', metaKey: true, ctrlKey: true },
        { key: 'a', code: 'KeyA', metaKey: true }].map((event) => ({ event, press: null })),
    // Insert toggles its flag, on the press itself too.
    { event: { key: 'Insert', code: 'Insert' }, press: [0x52, 0, 0x80] },
    { event: { key: 'b', code: 'KeyB' }, press: [0x30, 98, 0x80] },
    { event: { key: 'Insert', code: 'Insert' }, press: [0x52, 0, 0x00] },
  ];
  const cases = await casesToTry(t, table.map((c) => ({ ...c, name: JSON.stringify(c.event) })),
                                 ({ event }) => ({ CapsLock: event.modifierCapsLock,
                                                   NumLock: event.modifierNumLock,
                                                   ScrollLock: event.modifierScrollLock,
                                                   AltGraph: event.modifierAltGraph }));
  const page = await session.newPage();
  const presses = await page.evaluate(async (events) => {
    const { Keys } = await import('./keys.js');
    const keys = new Keys();
    return events.map((init) => {
      const press = keys.press(new KeyboardEvent('keydown', init));
      return press && [press.scan, press.character, press.flags];
    });
  }, cases.map((c) => c.event));
  cases.forEach((c, i) => assert.deepEqual(presses[i], c.press, c.name));
  await page.close();
});
