// Takes the README's pictures of the web page at the first information
// page over the title, in Debian's chromium: on a desktop (1200x960 CSS
// pixels), on the monochrome adapter, and on a phone (390x844 at ratio 3,
// touch, the key row shown).
// Usage: WEB_DIR=build/default/web node docs/screenshots/take_web.mjs [desktop|monochrome|phone]
// (all three without an argument; needs tests/web's npm ci.)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
process.env.WEB_DIR ??= path.join(here, '../../build/default/web');
process.env.WEB_ENGINE ??= 'chromium';
const { PageServer, launchBrowser, skipUnlessReady } =
  await import('../../tests/web/support.mjs');

const PICTURES = {
  desktop: { file: 'web.png', query: '', viewport: { width: 1200, height: 960 } },
  monochrome: { file: 'web-monochrome.png', query: '?adapter=monochrome',
                viewport: { width: 1200, height: 960 } },
  phone: { file: 'web-phone.png', query: '',
           viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
};

const chosen = process.argv[2] ? [process.argv[2]] : Object.keys(PICTURES);
await skipUnlessReady();
const server = new PageServer();
const address = await server.start();
const browser = await launchBrowser();
for (const name of chosen) {
  const picture = PICTURES[name];
  const page = await browser.newPage();
  await page.setViewport(picture.viewport);
  await page.goto(address + picture.query);
  await page.waitForFunction(() => document.getElementById('screen-words').textContent.includes('Press Space to go on.'),
                             { timeout: 15000 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const file = path.join(here, picture.file);
  await page.screenshot({ path: file });
  console.log(`wrote ${file}`);
  await page.close();
}
await browser.close();
await server.stop();
