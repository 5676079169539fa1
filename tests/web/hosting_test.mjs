// The page as a strict host serves it: under a Content-Security-Policy that
// allows only the page's own files (no inline script or style, no eval but
// WebAssembly's) it runs whole and breaks no rule of the policy; up to the
// title it asks for its first files alone, each once; and the icons it
// names load at the sizes it gives them.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { KEYS, expectScreen, keyStep, pageSession, reference } from './support.mjs';

const session = await pageSession();
const server = session.server;

// Where the browser reports what the policy blocked.
const REPORTS = 'policy-violations';
const POLICY = `default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; ` +
               `report-uri /${REPORTS}`;

test('under a strict policy the page runs whole: its scripts, its style, its keys, nothing blocked', async () => {
  server.headers = { 'Content-Security-Policy': POLICY };
  try {
    const expected = reference(['module:on', 'at:1000', 'at:3500', 'idle', keyStep(KEYS.space.pc), 'idle']);
    const page = await session.newPage();
    await expectScreen(page, expected[0].cells, 'the title');
    await expectScreen(page, expected[2].cells, 'the first page');
    await page.focus('#screen');
    await page.keyboard.press('Space');
    await expectScreen(page, expected[3].cells, 'Space: the second page');
    // The style sheet's layout, not the browser's default one.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('app')).display), 'flex');
    await page.close();
    // A report is sent as the browser meets what the policy blocks; one
    // still on its way by now would be a late one indeed.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const reports = server.posted.filter((post) => post.name === REPORTS).map((post) => post.body);
    assert.deepEqual(reports, []);
  } finally {
    server.headers = {};
  }
});

// What the page asks for before its title, and what the browser may take
// from its head then on its own terms (Chromium may ask for the icon twice).
const FIRST_FILES = ['index.html', 'compile_start_up.js', 'page.css', 'page.js', 'startup.wasm'];
const BROWSERS_OWN = ['icon.svg', 'icon-180.png', 'manifest.webmanifest'];

test('up to the title the page asks for its first files alone, each once, the start-up module as preloaded', async () => {
  const title = reference(['module:on', 'at:1000'])[0];
  // A context of its own: no service worker of an earlier page asks for them.
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  server.requests = [];
  await page.goto(session.address);
  await expectScreen(page, title.cells, 'the title');
  const asked = [...server.requests];
  await context.close();
  assert.deepEqual(asked.filter((name) => !FIRST_FILES.includes(name) && !BROWSERS_OWN.includes(name)), [],
                   'files the title does not need');
  assert.deepEqual(asked.filter((name) => FIRST_FILES.includes(name)).sort(), [...FIRST_FILES].sort());
});

test('the icons of the page and of its manifest load, each at the size it is named for', async () => {
  const page = await session.newPage();
  const icons = await page.evaluate(async () => {
    const named = Array.from(document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]'),
                             (link) => ({ src: link.getAttribute('href'), sizes: link.rel === 'apple-touch-icon' ? '180x180' : 'any' }));
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    const loaded = (icon) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve({ ...icon, size: `${image.naturalWidth}x${image.naturalHeight}` });
      image.onerror = () => resolve({ ...icon, size: 'none' });
      image.src = icon.src;
    });
    return Promise.all([...named, ...manifest.icons].map(loaded));
  });
  const sizes = (icon) => icon.sizes === 'any' ? icon.size !== 'none' : icon.size === icon.sizes;
  assert.deepEqual(icons.filter((icon) => !sizes(icon)), []);
  // A PNG for each of the home screen's and the installed app's sizes.
  for (const size of ['180x180', '192x192', '512x512'])
    assert.ok(icons.some((icon) => icon.sizes === size && /\.png$/.test(icon.src)), `a ${size} PNG icon`);
  await page.close();
});
