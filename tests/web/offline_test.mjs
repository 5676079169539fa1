// The page offline and installable: once opened, it opens again and runs
// with no server, the hand-over to the stand-in module included; its
// cache is named by the build, and a new build's worker replaces it, with
// the new build whole.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { ENGINE, KEYS, PageServer, WEB_DIR, expectScreen, expectStandIn, keyStep, pageSession,
         reference, typeOf } from './support.mjs';

const session = await pageSession();

// A server whose service worker can be swapped for another build's, and
// whose menu module can come with headers of its own or as a redirect.
class BuildServer extends PageServer {
  constructor() {
    super();
    this.worker = null;  // the text of sw.js to serve instead of the built one
    // For MENUDOS.TBC, headers sent with it and, with a status, no body.
    this.moduleAnswer = null;
  }

  answer(request, response) {
    const pathname = new URL(request.url, 'http://x').pathname;
    if (pathname === '/MENUDOS.TBC' && this.moduleAnswer) {
      for (const [header, value] of Object.entries(this.moduleAnswer.headers)) response.setHeader(header, value);
      if (this.moduleAnswer.status) {
        response.statusCode = this.moduleAnswer.status;
        return response.end();
      }
    }
    if (this.worker !== null && pathname === '/sw.js') {
      response.setHeader('Content-Type', 'text/javascript');
      return response.end(this.worker);
    }
    return super.answer(request, response);
  }
}

// A static server as the simplest hosts are: each file with its time as
// Last-Modified, an If-Modified-Since answered with 304, and no
// Cache-Control, so that the browser keeps what it got as fresh for a
// tenth of the file's age. `folder` is the folder it serves.
class StaticServer extends PageServer {
  constructor(folder) {
    super();
    this.folder = folder;
  }

  answer(request, response) {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    const file = path.join(this.folder, path.basename(name));
    if (!fs.existsSync(file)) {
      response.statusCode = 404;
      return response.end();
    }
    const modified = fs.statSync(file).mtime;
    modified.setMilliseconds(0);
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    response.setHeader('Last-Modified', modified.toUTCString());
    if (since >= modified.getTime()) {
      response.statusCode = 304;
      return response.end();
    }
    response.setHeader('Content-Type', typeOf(file) ?? 'application/octet-stream');
    response.end(fs.readFileSync(file));
  }
}

const DAY_MS = 24 * 3600 * 1000;

// A copy of the built page as build `mark` (one letter) made `days` ago:
// each of its scripts notes its name and the mark when it runs, the page
// and each module carry the mark, and its worker's cache is named by it.
function buildCopy(mark, days) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `build-${mark}-`));
  for (const name of fs.readdirSync(WEB_DIR)) {
    let bytes = fs.readFileSync(path.join(WEB_DIR, name));
    if (name === 'sw.js')
      bytes = Buffer.from(bytes.toString().replace(/course-[0-9a-f]{16}/, `course-${mark.repeat(16)}`));
    else if (name.endsWith('.js'))
      bytes = Buffer.concat([bytes, Buffer.from(`\nglobalThis.builds = [...(globalThis.builds ?? []), '${name}:${mark}'];\n`)]);
    else if (name === 'index.html')
      bytes = Buffer.from(bytes.toString().replace('<head>', `<head>\n<meta name="build" content="${mark}">`));
    else if (name.endsWith('.wasm') || name.endsWith('.TBC'))
      bytes = Buffer.concat([bytes, Buffer.from([0, 7, 5]), Buffer.from(`build${mark}`)]);
    fs.writeFileSync(path.join(folder, name), bytes);
    const made = new Date(Date.now() - days * DAY_MS);
    fs.utimesSync(path.join(folder, name), made, made);
  }
  return folder;
}

// Which build each part of the open page came from: the page, its
// scripts (name:mark) and the start-up module it runs.
function buildsShown(page) {
  return page.evaluate(async () => {
    const section = WebAssembly.Module.customSections(await globalThis.page.module, 'build')[0];
    return {
      page: document.querySelector('meta[name="build"]')?.content,
      scripts: (globalThis.builds ?? []).slice().sort(),
      module: section ? new TextDecoder().decode(section) : null,
    };
  });
}

// The SHA-256 of each file the worker's cache `name` holds, by its name
// ('./' as index.html).
function cachedHashes(page, name) {
  return page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    const hashes = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      const file = new URL(request.url).pathname.slice(1) || 'index.html';
      hashes[file] = Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
    }
    return hashes;
  }, name);
}

// The same of the files in `folder` that the cache is to hold: all but the
// worker and the compressed forms.
function folderHashes(folder) {
  return Object.fromEntries(fs.readdirSync(folder).filter((name) => !/^sw\.js$|\.(gz|br)$/.test(name)).map(
    (name) => [name, createHash('sha256').update(fs.readFileSync(path.join(folder, name))).digest('hex')]));
}

// What the page runs and names, by file: index.html, the scripts and links
// of its head, its manifest's icons and the menu module it keeps.
function namedFiles() {
  const html = fs.readFileSync(path.join(WEB_DIR, 'index.html'), 'utf8');
  const named = Array.from(html.matchAll(/<(?:script|link) [^>]*(?:src|href)="([^"]+)"/g), (match) => match[1]);
  const { icons } = JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'manifest.webmanifest'), 'utf8'));
  return [...new Set(['index.html', ...named, ...icons.map((icon) => icon.src), 'MENUDOS.TBC'])].sort();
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

// Waits until the page has kept the menu module for use offline.
const moduleKept = (page) => page.waitForFunction(async () => (await caches.match('MENUDOS.TBC')) !== undefined,
                                                  { timeout: 15000 });

const ESC_IN_TITLE_PAUSE = 'press:1000:1,27,0';
const reportOfRun = async (page) => {
  await page.waitForFunction(() => !document.getElementById('report').hidden, { timeout: 15000 });
  return page.evaluate(() => document.getElementById('report').textContent);
};

test('once opened, the course opens and runs with no server, the hand-over included, from what it runs alone', async () => {
  const expected = reference(['module:on', 'press:1000:1,27,0', 'at:500', 'idle']);
  const server = new PageServer();
  const page = await openedOnce(await server.start());
  // The menu module is kept once the page has fetched it in the background.
  await moduleKept(page);
  const [cache] = await cacheNames(page);
  assert.deepEqual(Object.keys(await cachedHashes(page, cache)).sort(), namedFiles(), 'the files kept');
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

test('a module is kept only once it passes the check: an answer that is not one is reported, never kept', async () => {
  const expected = reference(['module:on', ESC_IN_TITLE_PAUSE, 'at:500', 'idle']);
  const server = new PageServer();
  const page = await openedOnce(await server.start());
  await moduleKept(page);
  server.module = Buffer.from('<!doctype html><title>Sign in to the network</title>\n');
  await page.reload();
  await expectScreen(page, expected[0].cells, 'the title');
  await page.keyboard.press('Escape');
  assert.match(await reportOfRun(page), /Failure 200: .*MENUDOS\.TBC is not a WebAssembly module/);
  await server.stop();
  await page.reload();
  await expectScreen(page, expected[0].cells, 'the title with no server');
  await page.keyboard.press('Escape');
  await expectStandIn(page, expected[1], 'the kept module with no server');
  await page.browserContext().close();
});

test('while the server answers, its answer counts: a redirect to another origin is reported, not the kept module', async () => {
  const server = new BuildServer();
  const elsewhere = new PageServer();
  const address = await server.start();
  const page = await openedOnce(address);
  await moduleKept(page);
  server.moduleAnswer = { status: 302, headers: { Location: `${await elsewhere.start()}MENUDOS.TBC` } };
  await page.reload();
  await page.waitForFunction(() => globalThis.page.screen.cells.some((cell) => cell !== 0), { timeout: 15000 });
  await page.keyboard.press('Escape');
  assert.match(await reportOfRun(page), /Failure 75: .*\(MENUDOS\.TBC was sent to another origin by the server\)/);
  await page.browserContext().close();
  await server.stop();
  await elsewhere.stop();
});

test('a module the server says not to store is not kept: offline the page says so, and Enter tries again', async () => {
  const run = reference(['module:off', ESC_IN_TITLE_PAUSE, 'at:500', 'idle', 'module:on',
                         keyStep(KEYS.enter.pc), 'idle']);
  const server = new BuildServer();
  server.moduleAnswer = { headers: { 'Cache-Control': 'no-store' } };
  const address = await server.start();
  const port = new URL(address).port;
  const page = await openedOnce(address);
  await page.waitForFunction(() => globalThis.page.course.wake !== null);  // at the first key wait
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(await page.evaluate(async () => (await caches.match('MENUDOS.TBC')) === undefined), true);
  await server.stop();
  await page.reload();
  await expectScreen(page, run[0].cells, 'the title with no server');
  assert.equal(await page.evaluate(() => document.getElementById('offline-note').hidden), true);
  await page.keyboard.press('Escape');
  await expectScreen(page, run[1].cells, 'the recovery dialog with no server');
  assert.equal(await page.evaluate(() => document.getElementById('offline-note').hidden), false);
  await new Promise((resolve) => server.server.listen(Number(port), '127.0.0.1', resolve));
  await page.keyboard.press('Enter');
  await expectStandIn(page, run[2], 'the stand-in once the server is back');
  assert.equal(await page.evaluate(() => document.getElementById('offline-note').hidden), true);
  await page.browserContext().close();
  await server.stop();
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

// WebKit keeps the modules a module imports in its memory across a reload,
// asking neither the worker nor the server, so there the update comes
// whole only at the second reload.
test('after an update one reload gives the new build whole, online and offline, from a server of Last-Modified alone',
     { skip: ENGINE === 'webkit' && 'WebKit reuses imported modules from its memory at a reload' }, async () => {
  const old = buildCopy('a', 20);
  const next = buildCopy('b', 10);
  const server = new StaticServer(old);
  const page = await openedOnce(await server.start());
  try {
    await page.reload();  // the old build's files now in the HTTP cache too
    assert.equal((await buildsShown(page)).page, 'a');
    server.folder = next;
    await page.reload();
    // The scripts the page loads (its modules come as one).
    const scripts = [...fs.readFileSync(path.join(next, 'index.html'), 'utf8').matchAll(/<script[^>]* src="([^"]+)"/g)]
      .map((match) => match[1]);
    const whole = { page: 'b', scripts: scripts.map((name) => `${name}:b`).sort(), module: 'b' };
    assert.deepEqual(await buildsShown(page), whole, 'online, at the first reload');
    const cache = `course-${'b'.repeat(16)}`;
    await page.waitForFunction(async (name) => (await caches.keys()).join() === name, { timeout: 15000 }, cache);
    await moduleKept(page);
    assert.deepEqual(await cachedHashes(page, cache), folderHashes(next), 'the new cache');
    await server.stop();
    await page.reload();
    assert.deepEqual(await buildsShown(page), whole, 'offline');
    await expectScreen(page, reference(['module:on', 'at:1000'])[0].cells, 'the title offline');
  } finally {
    await page.browserContext().close();
    if (server.server.listening) await server.stop();
    fs.rmSync(old, { recursive: true });
    fs.rmSync(next, { recursive: true });
  }
});

// Chromium only: a storage quota set through the DevTools protocol
// (Storage.overrideQuotaForOrigin).
test('a storage quota too small for the files leaves no cache, and the help says offline use is not available', async (t) => {
  const server = new PageServer();
  const address = await server.start();
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  let client;
  try {
    client = await page.createCDPSession();
  } catch {
    t.skip('this engine does not let the tests set a storage quota');
    await context.close();
    await server.stop();
    return;
  }
  await client.send('Storage.overrideQuotaForOrigin', { origin: new URL(address).origin, quotaSize: 20000 });
  await page.goto(address);
  await page.waitForFunction(() => /not available/.test(document.getElementById('offline-use').textContent),
                             { timeout: 15000 });
  assert.deepEqual(await cacheNames(page), []);
  await context.close();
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
