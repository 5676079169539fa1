// The page for assistive technology: the screen's words (the title's name,
// the windows' text without frames, shadows or art, the prompt as an
// instruction), each new page or dialog announced once by a polite live
// region, and named controls, read from the browser's accessibility tree.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession } from './support.mjs';

const session = await pageSession();

const ART = /[\u2500-\u259f]/u;

// Chromium only: the accessibility tree through the DevTools protocol
// (Accessibility.getFullAXTree); null where the engine has no such session.
async function accessibilityTree(page) {
  let client;
  try {
    client = await page.createCDPSession();
  } catch {
    return null;
  }
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  // The nodes in reading order, depth first, without the ignored ones.
  const ordered = [];
  const visit = (node) => {
    if (!node.ignored) ordered.push(node);
    for (const child of node.childIds ?? []) if (byId.has(child)) visit(byId.get(child));
  };
  visit(nodes.find((node) => !node.parentId));
  return ordered.map((node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    properties: Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
  }));
}

function wordsShown(page, text) {
  return page.waitForFunction((words) => document.getElementById('screen-words').textContent.includes(words),
                              { timeout: 15000 }, text);
}

// The announcements a page settles into: the live region's changes
// from `before`, after the screen has been still for a while.
async function announcedSince(page, before) {
  await new Promise((resolve) => setTimeout(resolve, 800));
  return page.evaluate((count) => globalThis.page.screen.words.announcements - count, before);
}

test('the accessibility tree: the words in order, once each, no art; named controls', async (t) => {
  const page = await session.newPage();
  await wordsShown(page, 'Press Space to go on.');
  const tree = await accessibilityTree(page);
  if (tree === null) {
    t.skip('this engine gives no accessibility tree to the tests');
    await page.close();
    return;
  }
  const texts = tree.filter((node) => node.role === 'StaticText').map((node) => node.name);
  for (const node of tree) assert.doesNotMatch(node.name, ART, `${node.role} "${node.name}"`);
  const at = (role, name) => tree.findIndex((node) => node.role === role && node.name.startsWith(name));
  const heading = at('heading', 'ZIBEK DOS course');
  const screen = at('application', 'The course\'s screen');
  const region = at('region', 'What the screen says');
  assert.ok(heading >= 0 && screen > heading && region > screen, `order: ${heading}, ${screen}, ${region}`);
  // The title's name, the window's lines and the prompt as an instruction,
  // in the region in that order, each once in the whole page.
  const words = ['ZIBEK DOS', 'TRADEMARK ACKNOWLEDGEMENTS',
                 'MS-DOS is a trademark of Microsoft Corporation.',
                 'Lotus and 1-2-3 are registered trademarks of Lotus', 'Press Space to go on.'];
  const places = words.map((line) => texts.indexOf(line));
  assert.deepEqual([...places].sort((a, b) => a - b), places, `the order of ${words}`);
  for (const line of words)
    assert.equal(texts.filter((text) => text === line).length, 1, `"${line}" read once`);
  const live = tree.find((node) => node.properties.live === 'polite');
  assert.ok(live, 'a polite live region');
  // The controls and the key row's keys are buttons with names; the locks
  // say whether they are on.
  const buttons = tree.filter((node) => node.role === 'button').map((node) => [node.name, node.properties.pressed]);
  for (const name of ['Full screen', 'Sound', 'Key row'])
    assert.ok(buttons.some(([n]) => n === name), `button ${name}`);
  await page.click('#show-keys');
  const keys = (await accessibilityTree(page)).filter((node) => node.role === 'button')
    .map((node) => [node.name, node.properties.pressed]);
  for (const key of [['Space', undefined], ['Enter', undefined], ['Esc', undefined],
                     ['Caps Lock', 'false'], ['Num Lock', 'false'], ['Scroll Lock', 'false']])
    assert.ok(keys.some(([n, p]) => n === key[0] && p === key[1]), `key ${key}: ${JSON.stringify(keys)}`);
  await page.close();
});

test('each page and dialog is announced once, its words replacing the last', async () => {
  session.server.module = 'missing';
  const page = await session.newPage();
  await wordsShown(page, 'Version 1.2');
  assert.equal(await page.evaluate(() => globalThis.page.screen.words.announcements), 1, 'the version window');
  const lines = () => page.evaluate(() => Array.from(document.getElementById('screen-words').children,
                                                     (line) => line.textContent));
  assert.deepEqual(await lines(), ['Version 1.2', 'ZIBEK DOS Training Course', 'Start-up and title module']);
  await wordsShown(page, 'TRADEMARK ACKNOWLEDGEMENTS');
  let count = await page.evaluate(() => globalThis.page.screen.words.announcements);
  assert.equal(count, 2, 'the first page');
  for (const next of ['LIMITATION OF LIABILITY', 'LICENSE AGREEMENT', 'I seem to be having trouble']) {
    await page.keyboard.press('Space');
    await wordsShown(page, next);
    assert.equal(await announcedSince(page, count), 1, next);
    count += 1;
  }
  assert.equal((await lines()).at(-1), 'disk drive and press Enter.');
  await page.close();
  session.server.module = 'file';
});
