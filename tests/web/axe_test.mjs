// axe-core (npm, pinned) on the page in each engine: no violation of any
// impact at the title, at the first page, and after Esc at the stand-in
// module and at the recovery dialog (MENUDOS.TBC missing).
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession } from './support.mjs';

const session = await pageSession();
session.server.files['axe.min.js'] = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'));

// The violations axe finds in the page as it is: each rule's id, impact
// and the elements it names.
async function violations(page) {
  return page.evaluate(async () => {
    if (!globalThis.axe) {
      const script = document.createElement('script');
      script.src = 'axe.min.js';
      const loaded = new Promise((resolve, reject) => {
        script.onload = resolve;
        script.onerror = reject;
      });
      document.head.append(script);
      await loaded;
    }
    const results = await globalThis.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((v) => ({ id: v.id, impact: v.impact,
                                            nodes: v.nodes.map((node) => node.target.join(' ')) }));
  });
}

function wordsShown(page, text) {
  return page.waitForFunction((words) => document.getElementById('screen-words').textContent.includes(words),
                              { timeout: 15000 }, text);
}

const RUNS = [
  { last: 'the stand-in', module: 'file', words: 'Shared block received' },
  { last: 'the recovery dialog', module: 'missing', words: 'I seem to be having trouble' },
];

for (const run of RUNS) {
  test(`no violation at the title, the first page and ${run.last}`, async () => {
    session.server.module = run.module;
    const page = await session.newPage();
    for (const [name, words] of [['the title', 'ZIBEK DOS'], ['the first page', 'TRADEMARK'],
                                 [run.last, run.words]]) {
      if (name === run.last) await page.keyboard.press('Escape');
      await wordsShown(page, words);
      assert.deepEqual(await violations(page), [], name);
    }
    await page.close();
    session.server.module = 'file';
  });
}
