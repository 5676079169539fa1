// Whether another emulator's frame of the 80x25 colour text screen shows
// given cells (words of character and attribute, as the headless front end
// gives them). Two emulators' fonts differ, their sixteen colours do not:
// each cell's pixels must have exactly the colours its character and
// attribute give it, the background alone for an empty glyph, the
// foreground alone for a solid one, both for any other (a blinking cell
// may show its background alone), and no pixel any other colour.
const COLUMNS = 80;
const ROWS = 25;
const BLINK = 0x80;

// Each code's glyph in `face` (pc_tables.js's faces): 'empty', 'solid'
// or 'mixed'.
function inks({ width, height, rows }) {
  const full = (1 << width) - 1;
  return Array.from({ length: 256 }, (_, code) => {
    const lines = rows.slice(code * height, (code + 1) * height);
    if (lines.every((bits) => bits === 0)) return 'empty';
    return lines.every((bits) => bits === full) ? 'solid' : 'mixed';
  });
}

// For each cell, the colour sets (bit i for colors[i]) it may show.
export function expectedLooks(cells, { colors, face }) {
  const ink = inks(face);
  return Array.from(cells, (word) => {
    const attribute = word >> 8;
    const foreground = 1 << (attribute & 0x0f);
    const background = 1 << ((attribute >> 4) & 0x07);
    const glyph = ink[word & 0xff];
    const shown = glyph === 'empty' ? background : glyph === 'solid' ? foreground : foreground | background;
    return attribute & BLINK ? [shown, background] : [shown];
  });
}

// Whether `frame` (width x height pixels, `channels` bytes each, red
// first) shows `looks` (expectedLooks's), cell for cell.
export function showsLooks(frame, width, height, channels, looks, colors) {
  const index = new Map(colors.map((color, i) => [color, i]));
  const cellWidth = width / COLUMNS;
  const cellHeight = height / ROWS;
  if (!Number.isInteger(cellWidth) || !Number.isInteger(cellHeight)) return false;
  for (let cell = 0; cell < COLUMNS * ROWS; cell++) {
    const left = (cell % COLUMNS) * cellWidth;
    const top = Math.floor(cell / COLUMNS) * cellHeight;
    let seen = 0;
    for (let y = top; y < top + cellHeight; y++) {
      let at = (y * width + left) * channels;
      for (let x = 0; x < cellWidth; x++, at += channels) {
        const i = index.get((frame[at] << 16) | (frame[at + 1] << 8) | frame[at + 2]);
        if (i === undefined) return false;
        seen |= 1 << i;
      }
    }
    if (!looks[cell].includes(seen)) return false;
  }
  return true;
}
