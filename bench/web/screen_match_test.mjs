// screen_match.mjs against frames drawn here from known cells with the
// page's VGA font and colours (pc_tables.js of the page's modules in
// WEB_MODULES).
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { expectedLooks, showsLooks } from './screen_match.mjs';

const { colors, faces } = await import(pathToFileURL(path.join(process.env.WEB_MODULES, 'pc_tables.js')));
const face = faces.vga;
const COLUMNS = 80;

// Blue background, white words, a red solid block and a blinking letter.
const cells = new Uint16Array(80 * 25).fill(0x1f20);
[...'ZIBEK DOS'].forEach((letter, i) => { cells[COLUMNS + 2 + i] = 0x1f00 | letter.charCodeAt(0); });
cells[3 * COLUMNS + 5] = 0x14db;
cells[4 * COLUMNS + 6] = 0x9f41;

// The frame of `shown` as an emulator would send it: cells `cellWidth`
// pixels wide (the glyph's left columns), `channels` bytes a pixel.
function frameOf(shown, { cellWidth = face.width, channels = 4, blinkHidden = false } = {}) {
  const width = COLUMNS * cellWidth;
  const frame = new Uint8Array(width * 25 * face.height * channels);
  shown.forEach((word, cell) => {
    const attribute = word >> 8;
    const hidden = blinkHidden && attribute & 0x80;
    for (let line = 0; line < face.height; line++) {
      const bits = hidden ? 0 : face.rows[(word & 0xff) * face.height + line];
      for (let x = 0; x < cellWidth; x++) {
        const color = (bits >> (face.width - 1 - x)) & 1 ? colors[attribute & 0x0f] : colors[(attribute >> 4) & 7];
        const at = ((Math.floor(cell / COLUMNS) * face.height + line) * width + (cell % COLUMNS) * cellWidth + x) * channels;
        frame.set([color >> 16, (color >> 8) & 0xff, color & 0xff], at);
      }
    }
  });
  return { frame, width, height: 25 * face.height, channels };
}

const changed = (at, word) => cells.map((cell, i) => (i === at ? word : cell));

test('a frame shows the cells it was drawn from, and no other cells', () => {
  const looks = expectedLooks(cells, { colors, face });
  const smoothed = frameOf(cells);
  smoothed.frame.set([0x10, 0x10, 0xa0], (COLUMNS * face.width * 20 + 300) * 4);
  const cases = [
    ['9 columns a cell, RGBA', frameOf(cells), true],
    ['8 columns a cell, RGB', frameOf(cells, { cellWidth: 8, channels: 3 }), true],
    ['the blinking letter in its hidden phase', frameOf(cells, { blinkHidden: true }), true],
    ['a letter not yet written', frameOf(changed(COLUMNS + 4, 0x1f20)), false],
    ['a letter in another colour', frameOf(changed(COLUMNS + 4, 0x1e42)), false],
    ['the solid block as a space', frameOf(changed(3 * COLUMNS + 5, 0x1420)), false],
    ['a pixel of no PC colour', smoothed, false],
    ['a frame of no whole cells', { ...frameOf(cells), width: 700 }, false],
  ];
  for (const [what, { frame, width, height, channels }, shows] of cases)
    assert.equal(showsLooks(frame, width, height, channels, looks, colors), shows, what);
});
