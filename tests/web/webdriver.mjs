// A browser driven over WebDriver (the W3C protocol over HTTP), for
// engines puppeteer-core cannot drive: one session, each page a window of
// its own (a window is never hidden behind a tab, so its timers and frames
// run), commands to different pages taking turns. Pages offer the part of
// puppeteer's Page the tests use: goto, evaluate, waitForFunction,
// keyboard.press/down/up/type, click, screenshot, focus, select, setViewport,
// reload, bringToFront, browserContext, close.

// WebDriver's key values for puppeteer's key names; a name of one
// character is that character.
const SPECIAL_KEYS = {
  Cancel: '\uE001', Help: '\uE002', Backspace: '\uE003', Tab: '\uE004', Clear: '\uE005',
  Enter: '\uE007', Shift: '\uE008', ShiftLeft: '\uE008', Control: '\uE009',
  ControlLeft: '\uE009', Alt: '\uE00A', AltLeft: '\uE00A', Pause: '\uE00B',
  Escape: '\uE00C', Space: ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010',
  Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', Meta: '\uE03D',
};

export function webDriverKey(name) {
  if ([...name].length === 1) return name;
  if (SPECIAL_KEYS[name]) return SPECIAL_KEYS[name];
  const letter = /^Key([A-Z])$/.exec(name) ?? /^Digit([0-9])$/.exec(name);
  if (letter) return letter[1].toLowerCase();
  const fn = /^F([1-9]|1[0-2])$/.exec(name);
  if (fn) return String.fromCharCode(0xe031 + Number(fn[1]) - 1);
  throw new Error(`no WebDriver key for "${name}"`);
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverBrowser {
  // `address` is the driver's.
  static async connect(address) {
    const browser = new WebDriverBrowser(address);
    const session = await browser.request('POST', '/session', { capabilities: { alwaysMatch: {} } });
    browser.session = `/session/${session.sessionId}`;
    browser.capabilities = session.capabilities;
    // The first window stays open and blank: closing a session's last
    // window would end the session.
    // Scripts that wait in the page (waitForFunction) may take long.
    await browser.command('POST', '/timeouts', { script: 600000 });
    browser.home = await browser.command('GET', '/window');
    browser.current = browser.home;
    return browser;
  }

  constructor(address) {
    this.address = address;
    this.session = null;
    this.capabilities = {};
    this.home = null;
    this.current = null;
    this.turn = Promise.resolve();
  }

  async request(method, path, body) {
    const response = await fetch(this.address + path, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      const error = new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
      error.code = value.error;
      throw error;
    }
    return value;
  }

  command(method, path, body) {
    return this.request(method, this.session + path, body);
  }

  // Runs `steps` with window `handle` current, after the commands before.
  inWindow(handle, steps) {
    const run = this.turn.then(async () => {
      if (this.current !== handle) {
        await this.command('POST', '/window', { handle });
        this.current = handle;
      }
      return steps();
    });
    this.turn = run.catch(() => {});
    return run;
  }

  async newPage(context = null) {
    const { handle } = await this.inWindow(this.home,
      () => this.command('POST', '/window/new', { type: 'window' }));
    return new WebDriverPage(this, handle, context);
  }

  async version() {
    return `${this.capabilities.browserName}/${this.capabilities.browserVersion}`;
  }

  async close() {
    if (this.session) await this.command('DELETE', '').catch(() => {});
    this.session = null;
  }
}

class WebDriverPage {
  constructor(browser, handle, context) {
    this.browser = browser;
    this.handle = handle;
    this.context = context;
    const keys = (...values) => this.actions([{
      type: 'key', id: 'keyboard',
      actions: values.flatMap(([type, value]) => ({ type, value })),
    }]);
    this.keyboard = {
      down: (name) => keys(['keyDown', webDriverKey(name)]),
      up: (name) => keys(['keyUp', webDriverKey(name)]),
      press: (name) => keys(['keyDown', webDriverKey(name)], ['keyUp', webDriverKey(name)]),
      type: (text) => keys(...[...text].flatMap((c) => [['keyDown', c], ['keyUp', c]])),
    };
  }

  command(method, path, body) {
    return this.browser.inWindow(this.handle, () => this.browser.command(method, path, body));
  }

  actions(actions) {
    return this.command('POST', '/actions', { actions });
  }

  browserContext() {
    return this.context;
  }

  async reload() {
    const href = await this.evaluate(() => location.href);
    await this.command('POST', '/refresh', {});
    await this.loaded(href);
  }

  async goto(url) {
    await this.command('POST', '/url', { url });
    await this.loaded(new URL(url).href);
  }

  // WebKit's driver may answer before a new window's page has loaded
  // (asked from here: a script in the page would end with its document).
  async loaded(href) {
    for (const until = Date.now() + 30000; Date.now() < until;) {
      const loaded = await this.evaluate((wanted) => location.href === wanted && document.readyState === 'complete',
                                         href).catch(() => false);
      if (loaded) return;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error(`${href} did not load within 30 s`);
  }

  // Runs `fn` in the page with `args` (JSON values), waiting for the
  // promise it returns.
  evaluate(fn, ...args) {
    const script = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);`
      : `return (${fn});`;
    return this.command('POST', '/execute/sync', { script, args });
  }

  // Polls in the page, as puppeteer does, with one command for the wait.
  // The predicate is written into the script rather than made from its
  // text in the page, which a policy without 'unsafe-eval' forbids.
  async waitForFunction(fn, { timeout = 30000, polling = 100 } = {}, ...args) {
    const poll = async (predicate, every, limit, values) => {
      const until = performance.now() + limit;
      for (;;) {
        const result = await predicate(...values);
        if (result) return { result };
        if (performance.now() > until) return { timedOut: true };
        await new Promise((resolve) => setTimeout(resolve, every));
      }
    };
    const value = await this.command('POST', '/execute/sync', {
      script: `return (${poll})((${fn}), ...arguments);`,
      args: [typeof polling === 'number' ? polling : 16, timeout, args],
    });
    if (value.timedOut) {
      const error = new Error(`waitForFunction timed out after ${timeout} ms: ${fn}`);
      error.name = 'TimeoutError';
      throw error;
    }
    return value.result;
  }

  // A click that lands on another element while the page is still
  // moving (WebKit animates into and out of full screen) is tried again,
  // for up to 5 s.
  async click(selector) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    for (const until = Date.now() + 5000; ;) {
      try {
        return await this.command('POST', `/element/${element[ELEMENT]}/click`, {});
      } catch (error) {
        if (error.code !== 'element click intercepted' || Date.now() > until) throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // The window's viewport as a PNG (WebKit's driver draws an element's
  // screenshot black).
  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  focus(selector) {
    return this.evaluate((css) => document.querySelector(css).focus(), selector);
  }

  // As puppeteer's select: the option chosen, then input and change.
  select(selector, value) {
    return this.evaluate((css, chosen) => {
      const element = document.querySelector(css);
      element.value = chosen;
      element.dispatchEvent(new Event('input', { bubbles: true }));
      element.dispatchEvent(new Event('change', { bubbles: true }));
    }, selector, value);
  }

  // The window sized so that its viewport is width x height.
  async setViewport({ width, height }) {
    for (let attempt = 0; attempt < 3; attempt++) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      const rect = await this.command('GET', '/window/rect');
      await this.command('POST', '/window/rect', {
        width: rect.width + width - inner[0], height: rect.height + height - inner[1],
      });
    }
  }

  bringToFront() {
    return this.browser.inWindow(this.handle,
                                 () => this.browser.command('POST', '/window', { handle: this.handle }));
  }

  async close() {
    await this.command('DELETE', '/window');
    this.browser.current = null;
  }
}
