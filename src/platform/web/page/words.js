// The screen's words for assistive technology: the title's name while its
// block letters show, and the text of the open windows without their
// frames, shadows and the art around them, the prompt as an instruction.
// The words are a polite live region, changed once a screen has settled,
// so that each new page or dialog is announced once.
import { unicode } from './pc_tables.js';

const COLUMNS = 80;
const ROWS = 25;
// The text of each code page 437 code.
const CHARACTERS = Array.from(unicode, (code) => String.fromCodePoint(code));
// What the title's block letters say, and the block they are drawn with.
const TITLE_WORDS = 'ZIBEK DOS';
const FULL_BLOCK = 0xdb;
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

// "[SPACE]" as "Space".
function keyName(bracketed) {
  const name = bracketed.slice(1, -1);
  return name.charAt(0) + name.slice(1).toLowerCase();
}

// A line's words; a prompt "<Press [SPACE] To Go On>" as the instruction
// "Press Space to go on."
function spoken(line) {
  const prompt = /^<(.*)>$/.exec(line);
  if (!prompt) return line.replace(/\[[A-Z]+\]/g, keyName);
  const words = prompt[1].split(' ').map((word, i) => {
    if (/^\[[A-Z]+\]$/.test(word)) return keyName(word);
    return i === 0 ? word : word.toLowerCase();
  });
  return `${words.join(' ')}.`;
}

// The lines of words on the screen, top to bottom.
export function wordsOf(cells) {
  return rowsOf(cells)
    .map((row) => row.replace(ART, ' ').replace(/\s+/g, ' ').trim())
    .filter((line) => line !== '')
    .map(spoken);
}

export class ScreenWords {
  constructor(element) {
    this.title = element.querySelector('#screen-title');
    this.live = element.querySelector('#screen-words');
    this.cells = new Uint16Array(COLUMNS * ROWS);  // as the latest frame left them
    this.shown = '';           // the words in the live region
    this.timer = null;
    this.announcements = 0;  // for the tests
  }

  // A frame's cells; their words are read once no frame has changed them
  // for SETTLED_MS, rather than at every frame of a growing window.
  update(cells) {
    if (cells.every((cell, i) => cell === this.cells[i])) return;
    this.cells.set(cells);
    const title = cells.some((cell) => (cell & 0xff) === FULL_BLOCK) ? TITLE_WORDS : '';
    if (this.title.textContent !== title) this.title.textContent = title;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.settle(), SETTLED_MS);
  }

  settle() {
    const lines = wordsOf(this.cells);
    const words = lines.join('\n');
    if (this.shown === words) return;
    this.shown = words;
    this.live.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
    this.announcements++;
  }
}
