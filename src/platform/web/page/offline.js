// The page's use offline: its service worker (sw.js), which keeps the
// build's files; the modules it keeps, only once they have passed the
// page's check and only where the server lets them be stored; and what
// the page says when it is offline or cannot keep its files.
import { HOST_FUNCTIONS } from './host_imports.js';
import { compileChecked } from './module_check.js';
import { OFFLINE, fetchModule } from './module_fetch.js';

export class Offline {
  constructor() {
    this.registered = false;
    this.note = document.getElementById('offline-note');
    this.use = document.getElementById('offline-use');
  }

  // Registers the worker, once the course first waits for a key: then
  // keeping the files slows nothing it shows. A worker that cannot keep
  // them (a storage quota too small) leaves none, and the help says so.
  register() {
    if (this.registered || !navigator.serviceWorker) return;
    this.registered = true;
    navigator.serviceWorker.addEventListener('message', (event) => this.keepAhead(event.data?.ahead ?? []));
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const installing = registration.installing;
      installing?.addEventListener('statechange', () => {
        if (installing.state === 'redundant' && !registration.active) this.unavailable();
      });
      return navigator.serviceWorker.ready;
    }).then((registration) => registration.active.postMessage('ahead'), () => this.unavailable());
  }

  unavailable() {
    this.use.textContent = 'Offline use is not available here: this browser cannot keep the course\'s files.';
  }

  // Keeps module file `name`, whose `body` has passed the check.
  keep(name, body) {
    navigator.serviceWorker?.ready.then((registration) =>
      registration.active.postMessage({ keep: name, body: body.buffer }));
  }

  // The modules the worker names to keep ahead of their use, each not yet
  // kept fetched and kept if it passes the check.
  async keepAhead(names) {
    for (const name of names) {
      if (await caches.match(new URL(name, document.baseURI).href)) continue;
      const fetched = await fetchModule(name);
      if (fetched.body && fetched.stored && await compileChecked(fetched.body, HOST_FUNCTIONS))
        this.keep(name, fetched.body);
    }
  }

  // Says whether the last module request found the page offline, with no
  // copy of the module kept.
  answered(fetched) {
    this.note.hidden = fetched.answer !== OFFLINE;
  }
}
