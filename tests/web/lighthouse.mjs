// Lighthouse (npm) on the page in Debian's chromium, as a phone and as a
// desktop: accessibility, best practices and search engines' rules all
// met, and the page's layout still while it loads.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';

import { CHROMIUM } from './engines.mjs';
import { PageServer, SKIP, skipUnlessReady } from './support.mjs';

// The most layout shift a load may have ("good" is 0.1 and below).
const LAYOUT_SHIFT = 0.01;
const CATEGORIES = ['accessibility', 'best-practices', 'seo'];

// Skips where chromium (the engine the tests default to), the web build
// or the packages are missing.
async function lighthouseOrSkip() {
  await skipUnlessReady();
  try {
    const [{ default: lighthouse }, { default: desktop }, launcher] = await Promise.all([
      import('lighthouse'), import('lighthouse/core/config/desktop-config.js'), import('chrome-launcher')]);
    return { lighthouse, desktop, launcher };
  } catch {
    console.log('SKIPPED: Lighthouse needs lighthouse and chrome-launcher (npm ci in tests/web)');
    process.exit(SKIP);
  }
}

const { lighthouse, desktop, launcher } = await lighthouseOrSkip();

const server = new PageServer();
const address = await server.start();
const flags = ['--headless', '--disable-gpu', '--no-first-run'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = await launcher.launch({ chromePath: CHROMIUM, chromeFlags: flags });

// The audits of `category` that count towards its score and failed.
function failed(report, category) {
  return report.categories[category].auditRefs
    .map((ref) => ({ ref, audit: report.audits[ref.id] }))
    .filter(({ ref, audit }) => ref.weight > 0 && audit.score !== null && audit.score < 1)
    .map(({ audit }) => `${audit.id}: ${audit.title}`);
}

for (const [device, config] of [['a phone', undefined], ['a desktop', desktop]]) {
  test(`as ${device}: accessibility, best practices and SEO at 100, layout shift at most ${LAYOUT_SHIFT}`, async () => {
    const { lhr: report } = await lighthouse(address, {
      port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', ...CATEGORIES],
    }, config);
    assert.equal(report.runtimeError, undefined, report.runtimeError?.message);
    for (const category of CATEGORIES)
      assert.deepEqual(failed(report, category), [], `${category}: ${report.categories[category].score * 100}`);
    const shift = report.audits['cumulative-layout-shift'];
    assert.ok(shift.numericValue <= LAYOUT_SHIFT,
              `layout shift ${shift.numericValue}: ${JSON.stringify(report.audits['layout-shifts']?.details?.items)}`);
  });
}

after(async () => {
  await chrome.kill();
  await server.stop();
});
