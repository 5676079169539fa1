// The page as a strict host serves it: under a Content-Security-Policy that
// allows only the page's own files (no inline script or style, no eval but
// WebAssembly's) it runs whole and breaks no rule of the policy; and the
// icons it names load at the sizes it gives them.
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
