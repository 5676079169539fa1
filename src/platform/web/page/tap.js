// A tap on the screen presses the key the screen's prompt asks for, while
// the PC waits for a key; a screen without a prompt takes no tap. The
// prompts are those of the windows that wait, frontmost first: the refusal
// window opens over the dialog that asks for Enter, which opens over a
// page whose bottom frame line asks for Space.
import { rowsOf } from './words.js';

const SPACE = { key: ' ', code: 'Space' };
const ENTER = { key: 'Enter', code: 'Enter' };
const PROMPTS = [
  ['Press <SPACE> to try again.', SPACE],
  ['press [ENTER].', ENTER],
  ['<Press [SPACE] To Go On>', SPACE],
  ['Press any key to end.', SPACE],
];

// The key of the frontmost prompt among `rows`, or null.
export function promptedKey(rows) {
  for (const [prompt, key] of PROMPTS) if (rows.some((row) => row.includes(prompt))) return key;
  return null;
}

// Taps on `page`'s screen (a touch or a pen, not a mouse's click, which
// only gives the screen the keyboard) as presses of the prompted key.
export function watchTaps(page) {
  page.canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'mouse' || !page.course?.waitsForKey()) return;
    const key = promptedKey(rowsOf(page.screen.cells));
    if (key) page.tap(key.key, key.code);
  });
}
