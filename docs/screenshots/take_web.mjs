// Takes the README's picture of the web page: the first information page
// over the title, in Debian's chromium at 1200x960 CSS pixels.
// Usage: WEB_DIR=build/default/web node docs/screenshots/take_web.mjs [ADAPTER]
// (ADAPTER "monochrome" for that adapter; needs tests/web's npm ci.)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
process.env.WEB_DIR ??= path.join(here, '../../build/default/web');
const { PageServer, closeBrowser, launchBrowser, puppeteerOrSkip } =
  await import('../../tests/web/support.mjs');

const monochrome = process.argv[2] === 'monochrome';
const puppeteer = await puppeteerOrSkip();
const server = new PageServer();
const address = await server.start();
const browser = await launchBrowser(puppeteer);
const page = await browser.newPage();
await page.setViewport({ width: 1200, height: 960 });
await page.goto(address + (monochrome ? '?adapter=monochrome' : ''));
await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('[SPACE] To Go On'),
                           { timeout: 15000 });
await new Promise((resolve) => setTimeout(resolve, 300));
const file = path.join(here, monochrome ? 'web-monochrome.png' : 'web.png');
await page.screenshot({ path: file });
console.log(`wrote ${file}`);
await closeBrowser(browser);
await server.stop();
