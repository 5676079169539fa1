// The page for assistive technology: the screen's words are the frontmost
// window's, whole and in order (its title, its lines, each colour swatch
// as its colour's name, the prompt as an instruction), never a part of a
// window it covers; the title's block letters are their name; each new
// screen is one change of a polite live region's one text; and the
// controls are named, read from the browser's accessibility tree.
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

// The live region once the screen has been still for a while: its lines,
// how many text nodes hold them, and how many times it has changed.
async function liveRegion(page) {
  await new Promise((resolve) => setTimeout(resolve, 800));
  return page.evaluate(() => {
    const live = document.getElementById('screen-words');
    return { lines: live.textContent.split('\n'), nodes: live.childNodes.length,
             announcements: globalThis.page.screen.words.announcements };
  });
}

const TRADEMARK_PAGE = [
  'TRADEMARK ACKNOWLEDGEMENTS', 'MS-DOS is a trademark of Microsoft Corporation.',
  'IBM is a trademark of International Business Machines Corp.', 'Corporation.',
  'WordPerfect is a registered trademark of WordPerfect', 'Corporation.',
  'Lotus and 1-2-3 are registered trademarks of Lotus', 'Development Corporation.',
  'Press Space to go on.'];
const RECOVERY_DIALOG = ['I seem to be having trouble finding the file', 'MENUDOS.TBC',
                         'Please see that the Disk #1 is in the', 'disk drive and press Enter.'];
// The stand-in's window over the trademark page it was handed.
const STAND_IN = [
  'Shared block received', 'HandOverCode 19795', 'MenuStartItem 1', 'BackdropColor 1 blue',
  'LightColor 15 white', 'FaceColor 7 light grey', 'ShadeColor 8 dark grey',
  'BannerLightColor 12 light red', 'BannerFaceColor 4 red', 'WindowBackColor 4 red',
  'BannerShadeColor 0 black', 'ExtraColor1 14 yellow', 'ExtraColor2 31 blinking white',
  'Press any key to end.'];

const REFUSAL_WINDOW = ['When the proper diskette is in the drive, press Enter.',
                        'Press Space to try again.'];

// Each screen of a run read as its words, one announcement each, after
// the key named: the dialog and the stand-in over the page Esc left open
// are read without it, the dialog again once the refusal window over it
// is removed.
const RUNS = [
  { name: 'the recovery dialog', module: 'missing',
    after: [['the recovery dialog', 'Escape', RECOVERY_DIALOG], ['the refusal window', 'x', REFUSAL_WINDOW],
            ['the recovery dialog again', 'Space', RECOVERY_DIALOG]] },
  { name: 'the stand-in', module: 'file', after: [['the stand-in', 'Escape', STAND_IN]] },
];

for (const run of RUNS) {
  test(`each screen read once, whole, as its frontmost window: the title to ${run.name}`, async () => {
    session.server.module = run.module;
    const page = await session.newPage();
    const screens = [
      ['the title', null, ['ZIBEK DOS']],
      ['the version window', null, ['Version 1.2', 'ZIBEK DOS Training Course', 'Start-up and title module']],
      ['the first page', null, TRADEMARK_PAGE],
      ...run.after,
    ];
    for (const [index, [name, key, lines]] of screens.entries()) {
      if (key) await page.keyboard.press(key);
      // Until the words are these; the assertions below say what they are
      // where they never come.
      await page.waitForFunction((words) => document.getElementById('screen-words').textContent === words,
                                 { timeout: 15000 }, lines.join('\n')).catch(() => {});
      const live = await liveRegion(page);
      assert.deepEqual(live.lines, lines, name);
      assert.equal(live.nodes, 1, `${name}: one text`);
      assert.equal(live.announcements, index + 1, `${name}: announced once`);
    }
    await page.close();
    session.server.module = 'file';
  });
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
  // The page's words, whole and in order, in one text read once in the
  // whole page; the title behind it is not read.
  const reading = texts.filter((text) => text.includes('Press Space to go on.'));
  assert.deepEqual(reading.map((text) => text.replace(/\s+/g, ' ')), [TRADEMARK_PAGE.join(' ')]);
  assert.ok(!texts.includes('ZIBEK DOS'), 'the title behind the page');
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

