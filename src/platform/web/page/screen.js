// The screen: 80x25 cells drawn on a canvas with the adapter's font, in
// sharp strokes and the 4:3 shape of a PC monitor, and its words in the
// page for screen readers.
import { colors, faces, monochromeBits, monochromeLooks } from './pc_tables.js';
import { ScreenWords } from './words.js';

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
// Whole multiples are taken where they give at least this share of the
// largest smooth size; below it the screen would look small.
const LEAST_SHARP_SHARE = 0.9;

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
  const bits = monochromeLooks[attribute];
  const has = (bit) => (bits & monochromeBits[bit]) !== 0;
  const lit = has('shown') ? PHOSPHOR[has('bright') ? 2 : 1] : PHOSPHOR[0];
  return { foreground: has('reverse') ? PHOSPHOR[0] : lit,
           background: has('reverse') ? lit : PHOSPHOR[0],
           blink: has('blink'), underline: has('underline') };
}

export class Screen {
  // `canvas` shows the screen, `text` holds its words for assistive
  // technology; `adapter` is 'color' or 'monochrome'.
  constructor(canvas, text, adapter) {
    this.canvas = canvas;
    this.words = new ScreenWords(text);
    this.cells = new Uint16Array(CELLS);
    this.blinkVisible = true;
    this.blinkPhaseMs = 0;
    this.blinkTimer = null;
    this.blinkEnds = null;
    this.drawScheduled = false;
    // For the tests and the bench: frames drawn, and when the last one was.
    this.frames = 0;
    this.drawnAt = 0;
    this.pixels = document.createElement('canvas');
    this.scaled = document.createElement('canvas');  // whole multiples, for a sharp scale
    this.scale = null;         // whole multiples below the canvas's size
    this.whole = true;         // the canvas a whole multiple itself
    this.fitted = null;        // what the canvas's size was worked out for
    this.cleared = true;       // the canvas as its last sizing left it
    this.setAdapter(adapter);
    new ResizeObserver(() => this.fit()).observe(canvas.parentElement);
    this.watchPixelRatio();
  }

  // Shows a blank screen of `adapter`, in its font and looks.
  setAdapter(adapter) {
    this.face = adapter === 'monochrome' ? faces.mda : faces.vga;
    // Every attribute's look, its colours as ImageData words, worked out
    // once rather than for each cell of each frame.
    const lookOf = adapter === 'monochrome' ? monochromeLook : colorLook;
    this.looks = Array.from({ length: 256 }, (_, attribute) => {
      const look = lookOf(attribute);
      return { ...look, foreground: rgba(look.foreground),
               background: rgba(look.background) };
    });
    this.pixels.width = COLUMNS * this.face.width;
    this.pixels.height = ROWS * this.face.height;
    this.pixelContext = this.pixels.getContext('2d');
    this.image = this.pixelContext.createImageData(this.pixels.width,
                                                   this.pixels.height);
    this.cells.fill(0);
    this.words.reset();
    this.fit();
    this.scheduleDraw();
  }

  // A change of the device pixel ratio (zoom, another monitor) changes the
  // canvas's size in device pixels without resizing its box.
  watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      this.fit();
      this.watchPixelRatio();
    }, { once: true });
  }

  // The adapter's frame period, which sets the blink rate.
  setFramePeriod(milliseconds) {
    this.blinkPhaseMs = milliseconds * FRAMES_PER_BLINK_PHASE;
  }

  // A new frame from the machine: drawn at the browser's next frame, so
  // that several frames in between cost one drawing.
  show(cells) {
    this.cells.set(cells);
    this.words.update(this.cells);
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

  draw() {
    // A canvas just sized shows the black behind it, as a blank screen
    // does: its first frame is the machine's own.
    if (this.cleared && this.cells.every((word) => word === 0)) return;
    this.cleared = false;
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
    this.present();
    this.frames++;
    this.drawnAt = performance.now();
    this.keepBlinking(blinking);
  }

  // A timer runs only while a blinking cell is on the screen. Each phase
  // ends a whole number of phases after the blinking began, however late
  // the browser drew the one before.
  keepBlinking(blinking) {
    if (!blinking) {
      clearTimeout(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkVisible = true;
      this.blinkEnds = null;
      return;
    }
    if (this.blinkTimer !== null || this.blinkPhaseMs === 0) return;
    this.blinkEnds = (this.blinkEnds ?? performance.now()) + this.blinkPhaseMs;
    this.blinkTimer = setTimeout(() => {
      this.blinkTimer = null;
      this.blinkVisible = !this.blinkVisible;
      this.scheduleDraw();
    }, Math.max(0, this.blinkEnds - performance.now()));
  }

  // The adapter's pixels on the canvas: scaled by whole multiples in
  // nearest-neighbour, then, where the canvas is no whole multiple, smoothed
  // to its size (so every stroke of a glyph keeps one width).
  present() {
    const context = this.canvas.getContext('2d');
    let source = this.pixels;
    if (this.scale) {
      const scaledContext = this.scaled.getContext('2d');
      scaledContext.imageSmoothingEnabled = false;
      scaledContext.drawImage(this.pixels, 0, 0, this.scaled.width, this.scaled.height);
      source = this.scaled;
    }
    context.imageSmoothingEnabled = !this.whole;
    context.imageSmoothingQuality = 'high';
    context.drawImage(source, 0, 0, this.canvas.width, this.canvas.height);
  }

  // The canvas in device pixels: whole multiples of the adapter's pixels,
  // `a` across and `d` down, where they fit, keep the shape within
  // SHAPE_TOLERANCE of 4:3 (no whole multiples make exactly 4:3 of 720x400
  // or 720x350 at sizes that fit) and reach LEAST_SHARP_SHARE of the
  // largest 4:3 area that fits; otherwise that area, reached from the
  // largest whole multiples below it.
  fit() {
    const box = this.canvas.parentElement.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const boxWidth = Math.floor(box.width * ratio);
    const boxHeight = Math.floor(box.height * ratio);
    const across = this.pixels.width;
    const down = this.pixels.height;
    let width = Math.floor(Math.min(boxWidth, (boxHeight * 4) / 3));
    let height = Math.floor((width * 3) / 4);
    let whole = false;
    for (let a = Math.floor(boxWidth / across); a >= 1; a--) {
      const d = Math.round((a * across * 3) / (down * 4));
      const shape = (a * across) / (d * down) / (4 / 3);
      if (d * down < height * LEAST_SHARP_SHARE) break;
      if (d * down <= boxHeight && Math.abs(shape - 1) <= SHAPE_TOLERANCE) {
        width = a * across;
        height = d * down;
        whole = true;
        break;
      }
    }
    if (width < 1 || height < 1) return;
    // The same size again keeps the canvas as drawn (sizing clears it).
    const fitted = `${across}x${down} ${width}x${height} ${ratio}`;
    if (fitted === this.fitted) return;
    this.fitted = fitted;
    const a = Math.max(1, Math.floor(width / across));
    const d = Math.max(1, Math.floor(height / down));
    this.whole = whole;
    this.scale = !whole && (a > 1 || d > 1) ? { a, d } : null;
    if (this.scale) {
      this.scaled.width = a * across;
      this.scaled.height = d * down;
    }
    this.canvas.width = width;
    this.canvas.height = height;
    this.canvas.style.width = `${width / ratio}px`;
    this.canvas.style.height = `${height / ratio}px`;
    this.cleared = true;
    this.scheduleDraw();  // before the browser paints the cleared canvas
  }
}

// 0xRRGGBB as the little-endian RGBA word of an ImageData.
function rgba(rgb) {
  return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
}
