// The page against the headless front end, cell for cell at each stable
// screen of a whole run: the title, the version window, the three pages
// and the stand-in module with the shared block it was handed, in both
// palettes and on the monochrome adapter.
import { after, before, test } from 'node:test';

import { KEYS, PageServer, closeBrowser, expectScreen, expectStandIn, keyStep, launchBrowser,
         puppeteerOrSkip, reference } from './support.mjs';

const puppeteer = await puppeteerOrSkip();
const server = new PageServer();
let browser;
let address;

before(async () => {
  address = await server.start();
  browser = await launchBrowser(puppeteer);
});
after(async () => {
  await closeBrowser(browser);
  await server.stop();
});

const space = keyStep(KEYS.space.pc);
const RUN = ['module:on', 'at:1000', 'at:3500', 'idle', space, 'idle', space, 'idle', space, 'idle'];
const NAMES = ['title', 'version window', 'first page', 'second page', 'third page'];

const LOOKS = [
  { name: 'colour', query: '', options: {} },
  { name: 'monochrome palette (/M)', query: '?args=/M', options: { args: '/M' } },
  { name: 'monochrome adapter', query: '?adapter=monochrome', options: { monochrome: true } },
];

for (const look of LOOKS) {
  test(`a whole run, ${look.name}`, async () => {
    const expected = reference(RUN, look.options);
    const page = await browser.newPage();
    await page.goto(address + look.query);
    for (let i = 0; i < NAMES.length; i++) {
      await expectScreen(page, expected[i].cells, NAMES[i]);
      if (i >= 2) await page.keyboard.press('Space');
    }
    const handOver = expected[NAMES.length];
    if (handOver.outcome !== 'replaced') throw new Error(`the reference ${handOver.outcome}`);
    await expectStandIn(page, handOver, 'the stand-in module');
    await page.close();
  });
}
