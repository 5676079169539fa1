// Compiling a module file and checking that the page can run it.

// What a module must export to be run.
const EXPORTS = ['memory', 'start', 'asyncify_stack', 'asyncify_stack_size',
                 'asyncify_start_unwind', 'asyncify_stop_unwind',
                 'asyncify_start_rewind', 'asyncify_stop_rewind',
                 'asyncify_get_state'];

// The compiled module of `bytes` when it compiles, imports only the host
// functions named in `hostFunctions` (import module "host") and exports
// what a run needs; otherwise false.
export async function compileChecked(bytes, hostFunctions) {
  let module;
  try {
    module = await WebAssembly.compile(bytes);
  } catch {
    return false;  // not a module the browser can compile
  }
  const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
  const fits = WebAssembly.Module.imports(module)
    .every((i) => i.module === 'host' && Object.hasOwn(hostFunctions, i.name)) &&
    EXPORTS.every((name) => exported.has(name));
  return fits ? module : false;
}
