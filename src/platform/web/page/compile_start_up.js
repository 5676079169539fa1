// The start-up module, compiled as it comes in while the page loads; from
// its bytes where the server does not type it (host.js runs it). A classic
// script, run before the page's modules, so that the module's download
// begins as early as the page's own files.
// Its file's name is given by the build.
var startUpFile = '@START_UP_MODULE@';
function compileStartUp() {
  return fetch(startUpFile).then((response) => {
    if (!response.ok) throw new Error(`${startUpFile}: HTTP status ${response.status}`);
    if (/^application\/wasm\b/.test(response.headers.get('Content-Type')) && WebAssembly.compileStreaming)
      return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
}
var startUp = compileStartUp();
startUp.catch(() => {});  // handled by host.js
