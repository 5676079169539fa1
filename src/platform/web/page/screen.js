// The screen: 80x25 cells drawn on a canvas with the adapter's font, in
// crisp whole pixels and the 4:3 shape of a PC monitor, and the same rows
// as text in the page for screen readers.
import { colors, faces, unicode } from './pc_tables.js';

const COLUMNS = 80;
const ROWS = 25;
const CELLS = COLUMNS * ROWS;

// A monochrome monitor's green phosphor: off, normal, bright.
const PHOSPHOR = [0x000000, 0x1fb81f, 0x7cff7c];
const BLINK = 0x80;
// The monochrome adapter underlines on this glyph row.
const UNDERLINE_ROW = 12;
// Characters blink with a period of 32 frames, as on the PC's adapters.
const FRAMES_PER_BLINK_PHASE = 16;
const SHAPE_TOLERANCE = 0.03;
// The text of each code page 437 code, for the rows in the page.
const CHARACTERS = Array.from(unicode, (code) => String.fromCodePoint(code));

// What a cell looks like: colours as 0xRRGGBB, blink, underline.
function colorLook(attribute) {
  return {
    foreground: colors[attribute & 0x0f],
    background: colors[(attribute >> 4) & 0x07],
    blink: (attribute & BLINK) !== 0,
    underline: false,
  };
}

function monochromeLook(attribute) {
  const group = attribute & 0x77;
  const bright = (attribute & 0x08) !== 0;
  const look = { foreground: PHOSPHOR[0], background: PHOSPHOR[0],
                 blink: (attribute & BLINK) !== 0, underline: false };
  if (group === 0x00 || group === 0x77) return look;  // not shown
  if (group === 0x70) {
    look.background = PHOSPHOR[bright ? 2 : 1];
    return look;
  }
  look.foreground = PHOSPHOR[bright ? 2 : 1];
  look.underline = (attribute & 0x07) === 0x01;
  return look;
}

export class Screen {
  // `canvas` shows the screen, `text` holds its rows for assistive
  // technology; `adapter` is 'color' or 'monochrome'.
  constructor(canvas, text, adapter) {
    this.canvas = canvas;
    this.text = text;
    this.face = adapter === 'monochrome' ? faces.mda : faces.vga;
    // Every attribute's look, its colours as ImageData words, worked out
    // once rather than for each cell of each frame.
    const lookOf = adapter === 'monochrome' ? monochromeLook : colorLook;
    this.looks = Array.from({ length: 256 }, (_, attribute) => {
      const look = lookOf(attribute);
      return { ...look, foreground: rgba(look.foreground),
               background: rgba(look.background) };
    });
    this.cells = new Uint16Array(CELLS);
    this.blinkVisible = true;
    this.blinkPhaseMs = 0;
    this.blinkTimer = null;
    this.drawScheduled = false;
    // For the tests and the bench: frames drawn, and when the last one was.
    this.frames = 0;
    this.drawnAt = 0;
    this.pixels = document.createElement('canvas');
    this.pixels.width = COLUMNS * this.face.width;
    this.pixels.height = ROWS * this.face.height;
    this.pixelContext = this.pixels.getContext('2d');
    this.image = this.pixelContext.createImageData(this.pixels.width,
                                                   this.pixels.height);
    this.rowElements = [];
    for (let row = 0; row < ROWS; row++) {
      const line = document.createElement('div');
      this.text.append(line);
      this.rowElements.push(line);
    }
    new ResizeObserver(() => this.fit()).observe(canvas.parentElement);
    this.fit();
  }

  // The adapter's frame period, which sets the blink rate.
  setFramePeriod(milliseconds) {
    this.blinkPhaseMs = milliseconds * FRAMES_PER_BLINK_PHASE;
  }

  // A new frame from the machine: drawn at the browser's next frame, so
  // that several frames in between cost one drawing.
  show(cells) {
    this.cells.set(cells);
    this.updateText();
    this.scheduleDraw();
  }

  scheduleDraw() {
    if (this.drawScheduled) return;
    this.drawScheduled = true;
    requestAnimationFrame(() => {
      this.drawScheduled = false;
      this.draw();
    });
  }

  updateText() {
    for (let row = 0; row < ROWS; row++) {
      let line = '';
      for (let col = 0; col < COLUMNS; col++)
        line += CHARACTERS[this.cells[row * COLUMNS + col] & 0xff];
      if (this.rowElements[row].textContent !== line)
        this.rowElements[row].textContent = line;
    }
  }

  draw() {
    const { width, height, rows } = this.face;
    const pixels = new Uint32Array(this.image.data.buffer);
    const lineWidth = this.pixels.width;
    let blinking = false;
    for (let cell = 0; cell < CELLS; cell++) {
      const word = this.cells[cell];
      const look = this.looks[word >> 8];
      blinking ||= look.blink;
      const { foreground, background } = look;
      const shown = !look.blink || this.blinkVisible;
      const glyph = (word & 0xff) * height;
      const x = (cell % COLUMNS) * width;
      const y = Math.floor(cell / COLUMNS) * height;
      for (let line = 0; line < height; line++) {
        let bits = shown ? rows[glyph + line] : 0;
        if (shown && look.underline && line === UNDERLINE_ROW) bits = -1;
        let at = (y + line) * lineWidth + x;
        for (let bit = width - 1; bit >= 0; bit--)
          pixels[at++] = (bits >> bit) & 1 ? foreground : background;
      }
    }
    this.pixelContext.putImageData(this.image, 0, 0);
    const context = this.canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(this.pixels, 0, 0, this.canvas.width, this.canvas.height);
    this.frames++;
    this.drawnAt = performance.now();
    this.keepBlinking(blinking);
  }

  // A timer runs only while a blinking cell is on the screen.
  keepBlinking(blinking) {
    if (!blinking) {
      clearTimeout(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkVisible = true;
      return;
    }
    if (this.blinkTimer !== null || this.blinkPhaseMs === 0) return;
    this.blinkTimer = setTimeout(() => {
      this.blinkTimer = null;
      this.blinkVisible = !this.blinkVisible;
      this.scheduleDraw();
    }, this.blinkPhaseMs);
  }

  // The largest 4:3 area that fits the canvas's box, in device pixels; or
  // whole multiples of the adapter's pixels, `a` across and `d` down, when
  // they fit and keep the shape within SHAPE_TOLERANCE of 4:3 (no whole
  // multiples make exactly 4:3 of 720x400 or 720x350 at sizes that fit).
  fit() {
    const box = this.canvas.parentElement.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const boxWidth = Math.floor(box.width * ratio);
    const boxHeight = Math.floor(box.height * ratio);
    let width = Math.floor(Math.min(boxWidth, (boxHeight * 4) / 3));
    let height = Math.floor((width * 3) / 4);
    const across = this.pixels.width;
    const down = this.pixels.height;
    for (let a = Math.floor(boxWidth / across); a >= 1; a--) {
      const d = Math.round((a * across * 3) / (down * 4));
      const shape = (a * across) / (d * down) / (4 / 3);
      if (d >= 1 && d * down <= boxHeight && Math.abs(shape - 1) <= SHAPE_TOLERANCE) {
        width = a * across;
        height = d * down;
        break;
      }
    }
    if (width < 1 || height < 1) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.canvas.style.width = `${width / ratio}px`;
    this.canvas.style.height = `${height / ratio}px`;
    this.draw();
  }
}

// 0xRRGGBB as the little-endian RGBA word of an ImageData.
function rgba(rgb) {
  return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
}
