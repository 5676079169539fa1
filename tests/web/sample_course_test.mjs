// The sample course in the page, built against the installed kit
// (tools/sample_course.sh): the start-up module, Esc to its hand-over, the
// menu at its first lesson, the lesson's text scrolled, a line typed in
// its text field, its question answered, back at the menu on the next
// lesson; the menu's Esc, confirmed, ends the course with a clean screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { expectScreen, pageSession, reference, reportOf, screenOf, waitForRows } from './support.mjs';

const COURSE = process.env.SAMPLE_COURSE_WEB;
const session = await pageSession();
const server = session.server;
const TITLE = reference(['module:junk', 'press:1000:1,27,0', 'at:500', 'idle'])[0].cells;
// The menu's first item cell, and its colours: the window's (bright white
// on red) and the highlight's (red on light grey).
const MENU_ROW = 9;
const MENU_COLUMN = 28;
const WINDOW = 0x4f;
const HIGHLIGHT = 0x74;

const waitForRow = (page, row, text) =>
  waitForRows(page, (rows) => rows[row - 1].includes(text), `"${text}" not on row ${row}`);

// The menu shown with its help line, item `item` (1 or 2) highlighted.
async function expectMenuAt(page, item) {
  await waitForRow(page, 8, ' The course ');
  await waitForRow(page, 25, 'Esc Leave the course');
  const { cells } = await screenOf(page);
  for (let i = 0; i < 2; i++) {
    const attr = cells[(MENU_ROW + i - 1) * 80 + MENU_COLUMN - 1] >> 8;
    assert.equal(attr, i + 1 === item ? HIGHLIGHT : WINDOW, `menu item ${i + 1}`);
  }
}

test('the sample course runs through a lesson and back to the menu on the next one', async () => {
  const course = (name) => fs.readFileSync(path.join(COURSE, name));
  server.module = course('MENUDOS.TBC');
  for (const lesson of ['LESSON1.TBC', 'LESSON2.TBC', 'LESSON3.TBC']) server.files[lesson] = course(lesson);
  const page = await session.newPage();
  await expectScreen(page, TITLE, 'the title');
  await page.keyboard.press('Escape');

  await expectMenuAt(page, 1);
  await page.keyboard.press('Enter');

  await waitForRow(page, 4, ' The keyboard ');
  await waitForRow(page, 5, 'The keyboard sends the computer a code for every key you');
  await waitForRow(page, 13, ' 1-8/14 ');
  await page.keyboard.press('End');
  await waitForRow(page, 13, ' 7-14/14 ');
  await page.keyboard.press('Enter');

  await waitForRow(page, 10, 'Try it: type your name, then press Enter.');
  for (const key of ['A', 'n', 'n', 'Backspace', 'n', 'Enter']) await page.keyboard.press(key);
  await waitForRow(page, 14, 'Hello, Ann.');
  await page.keyboard.press('Space');

  await waitForRow(page, 11, 'How does an arrow key arrive?');
  await page.keyboard.press('2');
  await waitForRow(page, 12, 'Right.');
  await page.keyboard.press('Space');

  await expectMenuAt(page, 2);
  await page.keyboard.press('Escape');
  await waitForRow(page, 11, 'Leave the course?');
  await page.keyboard.press('y');
  assert.equal(await reportOf(page), 'The program ended with status 0.');
  const ended = await screenOf(page);
  assert.ok(ended.cells.every((cell) => cell === 0x0720), `the screen is\n${ended.rows.join('\n')}`);
  await page.close();
  server.module = 'file';
  server.files = {};
});
