// A tap on the screen presses the key the frontmost window's prompt asks
// for (the emulated PC tells the page of its windows, words.js keeps
// them), while the PC waits for a key; a window without a prompt, or a
// screen without a window, takes no tap.
import { rowsOf } from './words.js';

const SPACE = { key: ' ', code: 'Space' };
const ENTER = { key: 'Enter', code: 'Enter' };
const PROMPTS = [
  ['<Press [SPACE] To Go On>', SPACE],
  ['Press <SPACE> to try again.', SPACE],
  ['press [ENTER].', ENTER],
  ['Press any key to end.', SPACE],
];

// The rows of `window` (1-based top, left, rows, cols) in `cells`, as
// text.
function windowRows(cells, window) {
  const top = Math.max(0, window.top - 1);
  const left = Math.max(0, window.left - 1);
  return rowsOf(cells).slice(top, window.top - 1 + window.rows)
    .map((row) => row.slice(left, window.left - 1 + window.cols));
}

// The key the prompt in `window` asks for, or null.
export function promptedKey(cells, window) {
  if (!window) return null;
  const rows = windowRows(cells, window);
  for (const [prompt, key] of PROMPTS) if (rows.some((row) => row.includes(prompt))) return key;
  return null;
}

// Taps on `page`'s screen (a touch or a pen, not a mouse's click, which
// only gives the screen the keyboard) as presses of the prompted key.
export function watchTaps(page) {
  page.canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'mouse' || !page.course?.waitsForKey()) return;
    const { cells, words } = page.screen;
    const key = promptedKey(cells, words.windows.at(-1));
    if (key) page.tap(key.key, key.code);
  });
}
