// The controls around the screen: full screen, sound, the key row and its
// keys, the adapter and /M (each starts the course again with the choice,
// kept in the address), and "Start again" once the run has ended.
const COARSE_POINTER = '(pointer: coarse)';
const MONOCHROME_COLOURS = /(^|\s)\/m(?=\s|$)/i;

function pressed(button, on) {
  button.setAttribute('aria-pressed', String(on));
}

// After a click or tap on a control the keyboard goes back to the screen,
// so that the next Space is the PC's; a control worked by keyboard keeps
// the focus (its click has no pointer's click count).
function backToScreen(page, event) {
  if (event.detail > 0) page.canvas.focus();
}

export class Controls {
  constructor(page) {
    this.page = page;
    this.console = document.getElementById('console');
    this.fullScreen = document.getElementById('full-screen');
    this.startAgain = document.getElementById('start-again');
    this.keyRow = document.getElementById('key-row');
    this.wireSettings();
    this.wireFullScreen();
    this.wireSound();
    this.wireKeyRow();
    this.startAgain.addEventListener('click', () => {
      page.start();
      page.canvas.focus();
    });
  }

  // Shows or hides "Start again"; shown, it and the report come into view
  // where the window has them below the screen.
  ended(over) {
    this.startAgain.hidden = !over;
    if (!over) return;
    for (const element of [document.getElementById('report'), this.startAgain])
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  wireSettings() {
    const adapter = document.getElementById('adapter');
    const colours = document.getElementById('monochrome-colours');
    const { settings } = this.page;
    adapter.value = settings.adapter;
    colours.checked = MONOCHROME_COLOURS.test(settings.commandLine);
    adapter.addEventListener('change', () =>
      this.page.start({ ...this.page.settings, adapter: adapter.value }));
    colours.addEventListener('click', (event) => backToScreen(this.page, event));
    colours.addEventListener('change', () => {
      const rest = this.page.settings.commandLine.replace(MONOCHROME_COLOURS, ' ').trim();
      const commandLine = colours.checked ? `${rest} /M`.trim() : rest;
      this.page.start({ ...this.page.settings, commandLine });
    });
  }

  // The Fullscreen API where the browser has it for elements; elsewhere
  // (WebKit on the iPhone) the screen and its keys fill the window.
  wireFullScreen() {
    const request = this.console.requestFullscreen ?? this.console.webkitRequestFullscreen;
    const element = () => document.fullscreenElement ?? document.webkitFullscreenElement ?? null;
    const exit = document.exitFullscreen ?? document.webkitExitFullscreen;
    const native = typeof request === 'function' &&
      (document.fullscreenEnabled ?? document.webkitFullscreenEnabled ?? false);
    const show = () => pressed(this.fullScreen, native ? element() === this.console
      : this.console.classList.contains('full-window'));
    for (const type of ['fullscreenchange', 'webkitfullscreenchange'])
      document.addEventListener(type, show);
    this.fullScreen.addEventListener('click', async () => {
      if (!native) {
        this.console.classList.toggle('full-window');
        show();
      } else if (element()) {
        await exit.call(document);
      } else {
        await request.call(this.console).catch(() => {});
      }
      // WebKit may tell of the change before its fullscreenElement has it.
      show();
      this.page.canvas.focus();
    });
  }

  wireSound() {
    const button = document.getElementById('sound');
    button.addEventListener('click', (event) => {
      this.page.sound.setEnabled(!this.page.sound.enabled);
      pressed(button, this.page.sound.enabled);
      backToScreen(this.page, event);
    });
  }

  // The key row: shown at first where the primary pointer is coarse (as
  // page.css has it until this choice is made). Its
  // buttons keep the keyboard on the screen when pressed by pointer.
  wireKeyRow() {
    const toggle = document.getElementById('show-keys');
    const show = (on) => {
      this.keyRow.classList.remove('by-pointer');
      this.keyRow.hidden = !on;
      pressed(toggle, on);
    };
    show(matchMedia(COARSE_POINTER).matches);
    toggle.addEventListener('click', (event) => {
      show(this.keyRow.hidden);
      backToScreen(this.page, event);
    });
    const locks = this.keyRow.querySelectorAll('[data-lock]');
    const keys = this.page.keys;
    keys.onLocks = () => {
      for (const button of locks) pressed(button, keys.locks[button.dataset.lock]);
    };
    for (const button of this.keyRow.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        if (button.dataset.lock) keys.toggle(button.dataset.lock);
        else this.page.tap(button.dataset.key, button.dataset.code);
      });
    }
  }
}
