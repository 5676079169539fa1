// The keyboard: browser key events as the PC's keyboard interrupt sees
// them, a scan code, a character and the keyboard flags (US layout for
// the scan codes; the character as the browser's layout typed it). The
// lock states are the page's: the browser's report of them when it
// changes, and the key row's toggles in between.
import { altKeys, characterScans, extendedScans, fromText, keyFlags,
         keypadScans } from './pc_tables.js';

// Characters of keys that browsers name rather than type.
const NAMED_CHARACTERS = { Enter: 13, Escape: 27, Backspace: 8 };
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta',
                           'CapsLock', 'NumLock', 'ScrollLock', 'OS', 'Fn',
                           'Super', 'Hyper']);
// The lock keys, by the browser's name of their state.
const LOCKS = { CapsLock: 'capsLock', NumLock: 'numLock', ScrollLock: 'scrollLock' };
// Modifiers a PC keyboard lacks: a key with one of them held is the
// system's or the browser's, never a PC key (so never the Esc key).
const FOREIGN_MODIFIERS = ['Meta', 'OS', 'Super', 'Hyper'];
// Keys left to the browser whatever is held: reload, full screen and the
// developer tools.
const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);
// With Alt: back, forward and home.
const BROWSER_ALT_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'Home']);

function isCharacter(key) {
  return [...key].length === 1;
}

// Whether a key event is the browser's or the system's to handle rather
// than the PC's: Tab and Shift+Tab (they move the focus), keys with a
// modifier the PC lacks, F5, F11, F12, Ctrl or Alt with a key that types
// a character (the browser's shortcuts, the zoom keys among them; AltGr
// typing a character is not Ctrl+Alt, and Alt+Space, which no browser
// takes, goes on as on a PC) and Alt with the history keys.
function leftToBrowser(event) {
  if (event.metaKey || FOREIGN_MODIFIERS.some((m) => event.getModifierState(m))) return true;
  if (event.key === 'Tab' || BROWSER_KEYS.has(event.key) || BROWSER_KEYS.has(event.code)) return true;
  if (event.getModifierState('AltGraph')) return false;
  const altSpace = event.altKey && !event.ctrlKey && event.code === 'Space';
  if ((event.ctrlKey || event.altKey) && isCharacter(event.key) && !altSpace) return true;
  return event.altKey && BROWSER_ALT_KEYS.has(event.code);
}

export class Keys {
  constructor() {
    this.insert = false;  // the Insert state, toggled by the Insert key
    this.shiftsDown = new Set();
    this.locks = { capsLock: false, numLock: false, scrollLock: false };
    this.reported = { ...this.locks };  // the browser's last report
    this.onLocks = null;  // called when a lock state changes
  }

  // The PC key press for a key going down, or null for a key the keyboard
  // interrupt stores nothing for (Shift, the locks), one the PC lacks and
  // one left to the browser.
  press(event) {
    this.readLocks(event);
    if (event.code === 'ShiftLeft' || event.code === 'ShiftRight')
      this.shiftsDown.add(event.code);
    return leftToBrowser(event) ? null : this.pressOf(event);
  }

  // The press of a key of the page's key row (`key` and `code` as a
  // browser names them), with the page's lock states.
  tap(key, code) {
    return this.pressOf(new KeyboardEvent('keydown', { key, code }));
  }

  // A lock toggled by the key row.
  toggle(lock) {
    this.locks[lock] = !this.locks[lock];
    this.onLocks?.();
  }

  release(event) {
    this.shiftsDown.delete(event.code);
  }

  // The page lost the keyboard: no key is held any more.
  lost() {
    this.shiftsDown.clear();
  }

  // A lock state the browser reports differently from its last report
  // has changed on the keyboard.
  readLocks(event) {
    let changed = false;
    for (const [state, lock] of Object.entries(LOCKS)) {
      const on = event.getModifierState(state);
      if (on === this.reported[lock]) continue;
      this.reported[lock] = on;
      this.locks[lock] = on;
      changed = true;
    }
    if (changed) this.onLocks?.();
  }

  pressOf(event) {
    if (MODIFIERS.has(event.key)) return null;
    const keypad = keypadScans[event.code];
    const keypadDigit = keypad !== undefined && event.key.length === 1;
    const extended = extendedScans[event.code];
    let scan = characterScans[event.code] ?? keypad ?? extended;
    if (scan === undefined) return null;
    if (scan === extendedScans.Insert && !keypadDigit) this.insert = !this.insert;
    const flags = this.flags(event);
    const altGraph = event.getModifierState('AltGraph');
    let character = 0;
    if (event.altKey && !altGraph) {
      // Alt with a key gives what the BIOS gives: mostly its scan code
      // alone (the keypad's, which compose a character on a PC, always).
      [scan, character] = (keypad === undefined && altKeys[scan]) || [scan, 0];
    } else if (extended !== undefined || (keypad && !keypadDigit)) {
      character = 0;
    } else if (event.ctrlKey && !altGraph) {
      character = controlCharacter(event);
    } else if (NAMED_CHARACTERS[event.key] !== undefined) {
      character = NAMED_CHARACTERS[event.key];
    } else if (isCharacter(event.key)) {
      // A character the PC lacks, or has only as a control position's
      // glyph, gives the key's scan code alone.
      character = fromText.get(event.key.codePointAt(0)) ?? 0;
    } else {
      return null;
    }
    return { scan, character,
             flags: altGraph ? flags & ~(keyFlags.ctrl | keyFlags.alt) : flags };
  }

  flags(event) {
    let flags = this.insert ? keyFlags.insert : 0;
    if (event.shiftKey) {
      if (this.shiftsDown.has('ShiftRight')) flags |= keyFlags.rightShift;
      if (this.shiftsDown.has('ShiftLeft') || !(flags & keyFlags.rightShift))
        flags |= keyFlags.leftShift;
    }
    if (event.ctrlKey) flags |= keyFlags.ctrl;
    if (event.altKey) flags |= keyFlags.alt;
    for (const lock of Object.values(LOCKS))
      if (this.locks[lock]) flags |= keyFlags[lock];
    return flags;
  }
}

// Ctrl with a key that types no character: Enter gives 10, Backspace 127,
// Esc 27, the others character 0 with their scan code. (Ctrl with a
// character's key is left to the browser.)
function controlCharacter(event) {
  switch (event.code) {
    case 'Enter': case 'NumpadEnter': return 10;
    case 'Backspace': return 127;
    case 'Escape': return 27;
    default: return 0;
  }
}
