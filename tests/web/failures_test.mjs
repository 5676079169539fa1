// The page's failures: the start-up module's, and the hand-over's (a file
// that is not a module, a module the browser cannot start, requests that
// fail), each reported below the screen it leaves. (The recovery dialog of a missing file is in
// screens_test.mjs.)
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PageServer, expectScreen, pageSession,
         reference, reportOf, screenOf } from './support.mjs';

const session = await pageSession();
const server = session.server;

// Esc in the pause after the title goes straight to the hand-over.
const ESC_IN_TITLE_PAUSE = 'press:1000:1,27,0';

// Each page in a browser context of its own: no service worker installed
// by a page before it answers in place of the failing server.
async function toHandOver(expectedTitle) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(session.address);
  await expectScreen(page, expectedTitle, 'the title');
  await page.keyboard.press('Escape');
  return page;
}

// A module file with the declaration but nothing a run needs.
const EMPTY_MODULE = Buffer.concat([
  Buffer.from('\0asm\x01\0\0\0', 'latin1'),
  Buffer.from([0, 47, 18]), Buffer.from('chain_shared_blockCHAIN-SHARED-BLOCK:INT16*12;'),
]);

test('modules that cannot run and requests that fail end with their report', async () => {
  const junk = reference(['module:junk', ESC_IN_TITLE_PAUSE, 'at:500', 'idle']);
  assert.equal(junk[1].outcome, 'failed');
  const cases = [
    { what: 'a file that is not a module', module: Buffer.from('not a module\n'),
      report: `startup: Failure ${junk[1].code}: Not a valid module (MENUDOS.TBC is not a WebAssembly module)` },
    { what: 'a module the browser cannot start', module: EMPTY_MODULE,
      report: 'startup: Failure 202: ' },
    { what: 'a request without an answer', module: 'drop', report: 'startup: Failure 71: ' },
    { what: 'a server unavailable', module: 503, report: 'startup: Failure 71: ' },
    { what: 'a request forbidden', module: 403, report: 'startup: Failure 75: ' },
    { what: 'a server fault', module: 500, report: 'startup: Failure 72: ' },
  ];
  for (const c of cases) {
    server.module = c.module;
    const page = await toHandOver(junk[0].cells);
    const report = await reportOf(page);
    assert.ok(report.startsWith(c.report), `${c.what}: the report is "${report}"`);
    // The screen stays as the failure left it: the title.
    await expectScreen(page, junk[1].cells, `${c.what}: the screen`, { timeout: 0 });
    await page.browserContext().close();
  }
  server.module = 'file';
});

// The start-up module the page's head fetches: a failure is reported, and
// Start again fetches it afresh; one sent as any file's type runs too.
test('the start-up module: its failure reported, tried again at Start again, run whatever its type', async () => {
  const title = reference(['module:on', 'at:1000'])[0];
  const context = await session.browser.createBrowserContext();
  server.startUp = 404;
  const page = await context.newPage();
  await page.goto(session.address);
  assert.equal(await reportOf(page), 'The course stopped: startup.wasm: HTTP status 404');
  server.startUp = 'untyped';
  await page.click('#start-again');
  await expectScreen(page, title.cells, 'the title after Start again');
  assert.equal(await page.evaluate(() => document.getElementById('report').hidden), true);
  server.startUp = 'wasm';
  await context.close();
});

test('the start-up module sent to another origin that allows the page runs', async () => {
  const title = reference(['module:on', 'at:1000'])[0];
  const elsewhere = new PageServer();
  elsewhere.headers = { 'Access-Control-Allow-Origin': '*' };
  server.startUp = `${await elsewhere.start()}startup.wasm`;
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(session.address);
    await expectScreen(page, title.cells, 'the title');
    assert.ok(elsewhere.requests.includes('startup.wasm'), 'the module from the other origin');
  } finally {
    server.startUp = 'wasm';
    await context.close();
    await elsewhere.stop();
  }
});

// A request that never answers, a body that trickles or one without end:
// each ends in time, with its failure, instead of waiting for ever.
test('module requests are bounded in time and size', async () => {
  const junk = reference(['module:junk', ESC_IN_TITLE_PAUSE, 'at:500', 'idle']);
  const cases = [
    { what: 'no answer within 10 s', module: 'silent', report: 'startup: Failure 71: ', within: [9500, 13000] },
    { what: 'a byte a second', module: 'trickle', report: 'startup: Failure 71: ', within: [9500, 23000] },
    { what: 'a body without end', module: 'endless', report: 'startup: Failure 7: ', within: [0, 30000] },
  ];
  await Promise.all(cases.map(async (c) => {
    const own = new PageServer();
    own.module = c.module;
    const address = await own.start();
    const page = await session.browser.newPage();
    await page.goto(address);
    await expectScreen(page, junk[0].cells, `${c.what}: the title`);
    await page.keyboard.press('Escape');
    const asked = Date.now();
    await page.waitForFunction(() => !document.getElementById('report').hidden, { timeout: 40000 });
    const took = Date.now() - asked;
    const { report } = await screenOf(page);
    assert.ok(report.startsWith(c.report), `${c.what}: the report is "${report}"`);
    assert.ok(took >= c.within[0] && took <= c.within[1], `${c.what}: the report after ${took} ms`);
    await page.close();
    await own.stop();
  }));
});
