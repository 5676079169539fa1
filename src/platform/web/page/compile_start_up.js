// The start-up module, compiled as it comes in while the page loads; from
// its bytes where the server does not type it (host.js runs it). A classic
// script, run before the page's modules, so that the module's download
// begins as early as the page's own files.
// Its file's name is given by the build. The request is of the form of
// index.html's preload, no CORS and credentials included, so that every
// engine hands it what it preloaded: WebKit gives a CORS preload (which
// sends an Origin header that its fetch() leaves out) to no fetch(), and
// would fetch the module twice. From the page's own origin the answer is
// whole and readable all the same; one the server sent to another origin
// is not, and is asked for again with CORS. A start after a failure asks
// with `cache` 'no-cache', checked with the server: WebKit would otherwise
// hand it the preload's failed answer again.
var startUpFile = '@START_UP_MODULE@';
function compileStartUp(cache = 'default') {
  return fetch(startUpFile, { mode: 'no-cors', credentials: 'include', cache })
    .then((response) => (response.type === 'opaque' ? fetch(startUpFile, { cache }) : response))
    .then((response) => {
      if (!response.ok) throw new Error(`${startUpFile}: HTTP status ${response.status}`);
      if (/^application\/wasm\b/.test(response.headers.get('Content-Type')) && WebAssembly.compileStreaming)
        return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
}
var startUp = compileStartUp();
startUp.catch(() => {});  // handled by host.js
