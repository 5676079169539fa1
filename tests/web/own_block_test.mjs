// A block of a module's own layout in the page: the start-up module hands
// over to the sender (served as MENUDOS.TBC), which hands over to
// RECEIVER.TBC with a block of its own layout. A receiver of that layout
// shows the values and ends on a key with status 0; one of the twelve
// values (the stand-in) is refused with failure 201.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { WEB_DIR, WEB_TEST_MODULES, expectScreen, pageSession, reference, reportOf, waitForRows } from './support.mjs';

const session = await pageSession();
const server = session.server;
// The test modules are built in a folder of their own, the stand-in with
// the page.
const built = (name) => fs.readFileSync(path.join(WEB_TEST_MODULES, name));
const standIn = () => fs.readFileSync(path.join(WEB_DIR, 'MENUDOS.TBC'));

// The title, where Esc goes straight to the hand-over.
const TITLE = reference(['module:junk', 'press:1000:1,27,0', 'at:500', 'idle'])[0].cells;

// The sender started by the hand-over, with `receiver` as RECEIVER.TBC, in
// a browser context of its own (no service worker answers for the server).
async function senderPage(receiver) {
  server.module = built('SENDER.TBC');
  server.files['RECEIVER.TBC'] = receiver;
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(session.address);
  await expectScreen(page, TITLE, 'the title');
  await page.keyboard.press('Escape');
  return page;
}

test('a block of its own goes only to a module of its layout', async () => {
  let page = await senderPage(built('RECEIVER.TBC'));
  await waitForRows(page, (rows) => rows[0].startsWith('Received: 7 -32768 32767 '), 'no values received');
  await page.keyboard.press('x');
  assert.equal(await reportOf(page), 'The program ended with status 0.');
  await page.browserContext().close();

  page = await senderPage(standIn());
  const report = await reportOf(page);
  assert.ok(report.startsWith('MENUDOS.TBC: Failure 201: Shared block does not match') &&
            report.includes('RECEIVER.TBC does not declare the shared block INT16,INT16*2'),
            `the report is "${report}"`);
  await page.browserContext().close();
  server.module = 'file';
  server.files = {};
});
