// The keyboard: browser key events as the PC's keyboard interrupt sees
// them, a scan code, a character and the keyboard flags (US layout for
// the scan codes; the character as the browser's layout typed it).
import { fromText } from './pc_tables.js';

// Keyboard-flags bits, as the BIOS keeps them.
const RIGHT_SHIFT = 0x01;
const LEFT_SHIFT = 0x02;
const CTRL = 0x04;
const ALT = 0x08;
const SCROLL_LOCK = 0x10;
const NUM_LOCK = 0x20;
const CAPS_LOCK = 0x40;
const INSERT = 0x80;

// Scan codes of the keys that type characters, by KeyboardEvent.code.
const CHARACTER_SCANS = {};
const ROWS = [
  [0x02, ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7',
          'Digit8', 'Digit9', 'Digit0', 'Minus', 'Equal', 'Backspace', 'Tab',
          'KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI',
          'KeyO', 'KeyP', 'BracketLeft', 'BracketRight', 'Enter']],
  [0x1e, ['KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK',
          'KeyL', 'Semicolon', 'Quote', 'Backquote']],
  [0x2b, ['Backslash', 'KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM',
          'Comma', 'Period', 'Slash']],
];
for (const [first, codes] of ROWS)
  codes.forEach((code, i) => { CHARACTER_SCANS[code] = first + i; });
Object.assign(CHARACTER_SCANS, {
  Escape: 0x01, Space: 0x39, IntlBackslash: 0x56, NumpadEnter: 0x1c,
  NumpadMultiply: 0x37, NumpadSubtract: 0x4a, NumpadAdd: 0x4e,
  NumpadDivide: 0x35,
});
// Keys that give character 0 and their scan code (the keypad's give a
// digit instead while Num Lock is on).
const EXTENDED_SCANS = {
  F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41,
  F8: 0x42, F9: 0x43, F10: 0x44, F11: 0x85, F12: 0x86,
  Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4b, ArrowRight: 0x4d,
  End: 0x4f, ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
};
const KEYPAD_SCANS = {
  Numpad7: 0x47, Numpad8: 0x48, Numpad9: 0x49, Numpad4: 0x4b, Numpad5: 0x4c,
  Numpad6: 0x4d, Numpad1: 0x4f, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52,
  NumpadDecimal: 0x53,
};
// Characters of keys that browsers name rather than type.
const NAMED_CHARACTERS = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta',
                           'CapsLock', 'NumLock', 'ScrollLock', 'OS', 'Fn']);


export class Keys {
  constructor() {
    this.insert = false;  // the Insert state, toggled by the Insert key
    this.shiftsDown = new Set();
  }

  // The PC key press for a key going down, or null for a key the keyboard
  // interrupt stores nothing for (Shift, the locks) or one the PC lacks.
  press(event) {
    if (event.code === 'ShiftLeft' || event.code === 'ShiftRight')
      this.shiftsDown.add(event.code);
    if (MODIFIERS.has(event.key)) return null;
    const keypad = KEYPAD_SCANS[event.code];
    const keypadDigit = keypad !== undefined && event.key.length === 1;
    const scan = CHARACTER_SCANS[event.code] ?? keypad ?? EXTENDED_SCANS[event.code];
    if (scan === undefined) return null;
    if (scan === 0x52 && !keypadDigit) this.insert = !this.insert;
    const flags = this.flags(event);
    const altGraph = event.getModifierState('AltGraph');
    let character = 0;
    if (EXTENDED_SCANS[event.code] !== undefined || (keypad && !keypadDigit)) {
      character = 0;
    } else if (event.altKey && !altGraph) {
      character = 0;  // Alt with a key gives its scan code alone
    } else if (event.ctrlKey && !altGraph) {
      character = controlCharacter(event);
    } else if (NAMED_CHARACTERS[event.key] !== undefined) {
      character = NAMED_CHARACTERS[event.key];
      if (event.key === 'Tab' && event.shiftKey) character = 0;
    } else if (event.key.length > 0 && [...event.key].length === 1) {
      // A character the PC lacks, or has only as a control position's
      // glyph, gives the key's scan code alone.
      character = fromText.get(event.key.codePointAt(0)) ?? 0;
    } else {
      return null;
    }
    return { scan, character, flags: altGraph ? flags & ~(CTRL | ALT) : flags };
  }

  release(event) {
    this.shiftsDown.delete(event.code);
  }

  // The page lost the keyboard: no key is held any more.
  lost() {
    this.shiftsDown.clear();
  }

  flags(event) {
    let flags = this.insert ? INSERT : 0;
    if (event.shiftKey) {
      if (this.shiftsDown.has('ShiftRight')) flags |= RIGHT_SHIFT;
      if (this.shiftsDown.has('ShiftLeft') || !(flags & RIGHT_SHIFT)) flags |= LEFT_SHIFT;
    }
    if (event.ctrlKey) flags |= CTRL;
    if (event.altKey) flags |= ALT;
    if (event.getModifierState('ScrollLock')) flags |= SCROLL_LOCK;
    if (event.getModifierState('NumLock')) flags |= NUM_LOCK;
    if (event.getModifierState('CapsLock')) flags |= CAPS_LOCK;
    return flags;
  }
}

// Ctrl with a key: letters give 1-26, Enter 10, Backspace 127, [ \ ] 6 -
// 27-31, and the other keys (Ctrl+2 among them) character 0 with their
// scan code.
function controlCharacter(event) {
  if (/^Key[A-Z]$/.test(event.code)) return event.code.charCodeAt(3) - 64;
  switch (event.code) {
    case 'Enter': case 'NumpadEnter': return 10;
    case 'Backspace': return 127;
    case 'Escape': return 27;
    case 'BracketLeft': return 27;
    case 'Backslash': return 28;
    case 'BracketRight': return 29;
    case 'Digit6': return 30;
    case 'Minus': return 31;
    default: return 0;
  }
}
