// The screen's words for assistive technology: what the frontmost window
// says, whole and top to bottom (its title, its lines, its prompt as an
// instruction), without its frame and never a part of a window it covers;
// with no window open, the screen's own words, the title's block letters
// as their name. The emulated PC tells the page of each window its window
// manager opens or removes. The words are one text of a polite live
// region, changed once a screen has settled, so that each new page or
// dialog is announced once, whole.
import { unicode } from './pc_tables.js';

const COLUMNS = 80;
const ROWS = 25;
const WHOLE_SCREEN = { top: 1, left: 1, rows: ROWS, cols: COLUMNS };
// The text of each code page 437 code.
const CHARACTERS = Array.from(unicode, (code) => String.fromCodePoint(code));
// What the title's block letters say, and the block they are drawn with.
const TITLE_WORDS = 'ZIBEK DOS';
const FULL_BLOCK = 0xdb;
// A colour's swatch is a run of these squares in that colour.
const SWATCH_SQUARE = 0xfe;
const COLOUR_NAMES = ['black', 'blue', 'green', 'cyan', 'red', 'magenta', 'brown', 'light grey',
                      'dark grey', 'light blue', 'light green', 'light cyan', 'light red',
                      'light magenta', 'yellow', 'white'];
const BLINK = 0x80;
// Box drawing, block elements and shades: frames, shadows and art.
const ART = /[\u2500-\u259f]/gu;
// A screen unchanged this long has settled (a window grows in far less).
const SETTLED_MS = 300;

// The 25 rows of `cells` as text.
export function rowsOf(cells) {
  return Array.from({ length: ROWS }, (_, row) => {
    let line = '';
    for (let col = 0; col < COLUMNS; col++) line += CHARACTERS[cells[row * COLUMNS + col] & 0xff];
    return line;
  });
}

// The name of the colour a cell's attribute shows its character in.
function colourName(attribute) {
  const name = COLOUR_NAMES[attribute & 0x0f];
  return attribute & BLINK ? `blinking ${name}` : name;
}

// The text of one row of `area`, each swatch as its colour's name.
function rowText(cells, row, area) {
  let text = '';
  let swatch = null;  // the attribute of the swatch under way
  for (let col = area.left; col < area.left + area.cols; col++) {
    const cell = cells[(row - 1) * COLUMNS + col - 1];
    const isSquare = (cell & 0xff) === SWATCH_SQUARE;
    if (isSquare && swatch === cell >> 8) continue;
    swatch = isSquare ? cell >> 8 : null;
    text += isSquare ? ` ${colourName(cell >> 8)} ` : CHARACTERS[cell & 0xff];
  }
  return text;
}

// A key's name in brackets, "[SPACE]" or "<SPACE>", as "Space".
const BRACKETED_KEY = /\[[A-Z]+\]|<[A-Z]+>/g;
function keyName(bracketed) {
  const name = bracketed.slice(1, -1);
  return name.charAt(0) + name.slice(1).toLowerCase();
}

// A line's words; a prompt "<Press [SPACE] To Go On>" as the instruction
// "Press Space to go on."
function spoken(line) {
  const prompt = /^<(.*)>$/.exec(line);
  if (!prompt) return line.replace(BRACKETED_KEY, keyName);
  const words = prompt[1].split(' ').map((word, i) => {
    if (/^\[[A-Z]+\]$/.test(word)) return keyName(word);
    return i === 0 ? word : word.toLowerCase();
  });
  return `${words.join(' ')}.`;
}

// The part of `window` on the screen.
function onScreen(window) {
  const top = Math.max(1, window.top);
  const left = Math.max(1, window.left);
  return { top, left, rows: Math.max(0, Math.min(ROWS + 1, window.top + window.rows) - top),
           cols: Math.max(0, Math.min(COLUMNS + 1, window.left + window.cols) - left) };
}

// The lines of words of `window` (the whole screen when null), top to
// bottom.
export function wordsOf(cells, window = null) {
  const area = onScreen(window ?? WHOLE_SCREEN);
  const lines = [];
  if (!window && cells.some((cell) => (cell & 0xff) === FULL_BLOCK)) lines.push(TITLE_WORDS);
  for (let row = area.top; row < area.top + area.rows; row++) {
    const line = rowText(cells, row, area).replace(ART, ' ').replace(/\s+/g, ' ').trim();
    if (line !== '') lines.push(spoken(line));
  }
  return lines;
}

export class ScreenWords {
  constructor(element) {
    this.live = element.querySelector('#screen-words');
    this.cells = new Uint16Array(COLUMNS * ROWS);  // as the latest frame left them
    this.windows = [];         // the open windows, frontmost last
    this.shown = '';           // the words in the live region
    this.timer = null;
    this.announcements = 0;  // for the tests
  }

  // A blank screen with no window, as a new run starts.
  reset() {
    this.windows = [];
    this.cells.fill(0);
    this.settleLater();
  }

  // A frame's cells; their words are read once neither a frame nor a
  // window has changed them for SETTLED_MS, rather than at every frame of
  // a growing window.
  update(cells) {
    if (cells.every((cell, i) => cell === this.cells[i])) return;
    this.cells.set(cells);
    this.settleLater();
  }

  // A window the emulated PC opened, or removed: the frontmost one open
  // that has its rectangle.
  window(opened, rectangle) {
    if (opened) {
      this.windows.push(rectangle);
    } else {
      const same = (w) => ['top', 'left', 'rows', 'cols'].every((side) => w[side] === rectangle[side]);
      const at = this.windows.findLastIndex(same);
      if (at >= 0) this.windows.splice(at, 1);
    }
    this.settleLater();
  }

  settleLater() {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.settle(), SETTLED_MS);
  }

  settle() {
    const words = wordsOf(this.cells, this.windows.at(-1) ?? null).join('\n');
    if (this.shown === words) return;
    this.shown = words;
    this.live.textContent = words;
    this.announcements++;
  }
}
