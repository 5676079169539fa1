// The page offline and installable: once opened, it opens again and runs
// with no server, the hand-over to the stand-in module included; its
// cache is named by the build, and a new build's worker replaces it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { PageServer, expectScreen, expectStandIn, pageSession,
         reference } from './support.mjs';

const session = await pageSession();

// A server whose service worker can be swapped for another build's.
class BuildServer extends PageServer {
  constructor() {
    super();
    this.worker = null;  // the text of sw.js to serve instead of the built one
  }

  answer(request, response) {
    if (this.worker !== null && new URL(request.url, 'http://x').pathname === '/sw.js') {
      response.setHeader('Content-Type', 'text/javascript');
      return response.end(this.worker);
    }
    return super.answer(request, response);
  }
}

// Opens the page, in a browser context of its own unless `shared`, and
// waits until its service worker is active.
async function openedOnce(address, { shared = false } = {}) {
  const page = await (shared ? session.browser : await session.browser.createBrowserContext()).newPage();
  await page.goto(address);
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active?.state === 'activated',
                             { timeout: 15000 });
  return page;
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('once opened, the course opens and runs with no server, the hand-over included', async () => {
  const expected = reference(['module:on', 'press:1000:1,27,0', 'at:500', 'idle']);
  const server = new PageServer();
  const page = await openedOnce(await server.start());
  await server.stop();
  await page.reload();
  await expectScreen(page, expected[0].cells, 'the title with no server');
  await page.keyboard.press('Escape');
  await expectStandIn(page, expected[1], 'the stand-in with no server');
  await page.browserContext().close();
});

test('a server without the menu module still gives a page that opens with no server', async () => {
  const expected = reference(['module:off', 'at:1000']);
  const server = new PageServer();
  server.module = 'missing';
  const page = await openedOnce(await server.start());
  await server.stop();
  await page.reload();
  await expectScreen(page, expected[0].cells, 'the title with no server');
  await page.browserContext().close();
});

test('the menu module is kept as the server last gave it', async () => {
  const junk = reference(['module:junk', 'press:1000:1,27,0', 'at:500', 'idle']);
  const server = new PageServer();
  const page = await openedOnce(await server.start());
  server.module = Buffer.from('not a module\n');
  await page.reload();
  await expectScreen(page, junk[0].cells, 'the title');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('report').hidden, { timeout: 10000 });
  await server.stop();
  await page.reload();
  await expectScreen(page, junk[0].cells, 'the title with no server');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.getElementById('report').hidden, { timeout: 10000 });
  assert.match(await page.evaluate(() => document.getElementById('report').textContent),
               /MENUDOS\.TBC is not a WebAssembly module/);
  await page.browserContext().close();
});

test('the cache is named by the build; a new build replaces it at the next load', async () => {
  const server = new BuildServer();
  const address = await server.start();
  const page = await openedOnce(address);
  const built = await (await fetch(`${address}sw.js`)).text();
  const name = /const CACHE = '(course-[0-9a-f]{16})'/.exec(built)?.[1];
  assert.ok(name, 'a cache name of the build in sw.js');
  assert.deepEqual(await cacheNames(page), [name]);
  server.worker = built.replace(name, 'course-0123456789abcdef');
  await page.reload();
  await page.waitForFunction(async () => (await caches.keys()).join() === 'course-0123456789abcdef',
                             { timeout: 15000 });
  await page.browserContext().close();
  await server.stop();
});

// Chromium only: installability as the DevTools protocol reports it
// (Page.getInstallabilityErrors); skipped where the engine has no such
// session. (A browser context of the tests' own counts as incognito.)
test('the page can be installed as an app', async (t) => {
  const page = await openedOnce(session.address, { shared: true });
  let client;
  try {
    client = await page.createCDPSession();
  } catch {
    t.skip('this engine does not report installability to the tests');
    await page.close();
    return;
  }
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await client.detach();
  await page.close();
});
