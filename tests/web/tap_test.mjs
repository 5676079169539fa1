// A tap on the screen of a touch screen: the key its prompt asks for
// (Space at a page, Enter at the dialog that asks for Disk #1, any key at
// the stand-in's end), nothing where no prompt asks.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { EMULATES, ENGINE, KEYS, expectScreen, keyStep, pageSession, reference,
         reportOf, waitForRows } from './support.mjs';

const session = await pageSession();
const server = session.server;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const shows = (page, text, what) =>
  waitForRows(page, (rows) => rows.some((row) => row.includes(text)), `${what}: no "${text}" on the screen`);

test('a tap on the screen presses the key its prompt asks for, and nothing where none asks', async (t) => {
  if (!EMULATES.has('touch')) {
    t.skip(`${ENGINE} cannot be made to believe in a touch screen`);
    return;
  }
  const expected = reference(['module:on', 'at:1000', 'at:3500', 'idle', keyStep(KEYS.space.pc), 'idle']);
  server.module = 'missing';
  try {
    const page = await session.browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(session.address);
    // The title and the version window ask for nothing: the first page
    // comes at its time all the same, and the tap is not kept for it.
    await expectScreen(page, expected[0].cells, 'the title');
    await page.tap('#screen');
    await expectScreen(page, expected[2].cells, 'the first page, after a tap at the title');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await expectScreen(page, expected[2].cells, 'the first page, still', { timeout: 0 });
    await page.tap('#screen');
    await expectScreen(page, expected[3].cells, 'a tap at the first page: the second page');

    // Esc with the menu module missing: the dialog, over the page, asks
    // for Enter; the module there again, a tap hands over to it.
    await page.tap('#key-row button:nth-child(3)');
    await shows(page, 'press [ENTER].', 'Esc with the module missing');
    server.module = 'file';
    await page.tap('#screen');
    await shows(page, 'Press any key to end.', 'a tap at the dialog');
    await page.tap('#screen');
    assert.equal(await reportOf(page), 'The program ended with status 0.');
    await page.close();
  } finally {
    server.module = 'file';
  }
});

test('a click of a mouse on the screen gives it the keyboard and presses no key', async () => {
  const expected = reference(['module:on', 'at:1000', 'at:3500', 'idle']);
  const page = await session.newPage();
  await expectScreen(page, expected[2].cells, 'the first page');
  await page.click('#screen');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await expectScreen(page, expected[2].cells, 'the first page after a click', { timeout: 0 });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  await page.close();
});
