// Fetching a module file from the page's server, within limits: the time
// to the answer, the least a body must bring in each period while it
// comes, and its largest size.
const FIRST_BYTE_MS = 10000;
const PROGRESS_MS = 10000;
const LEAST_PROGRESS = 1024;
const LARGEST_BODY = 256 * 1024 * 1024;

// What a request got: `answer` the HTTP status (0 for no answer at all),
// and for a success its `body` (null when unreadable or too large) and
// `size` (-1 when unreadable).
class Fetched {
  constructor(answer, body = null, size = -1) {
    this.answer = answer;
    this.body = body;
    this.size = size;
  }
}

// Reads the body of `response` until its end, a stall or LARGEST_BODY.
async function readBody(response, stop) {
  const status = response.status;
  const declared = Number(response.headers.get('Content-Length') ?? 0);
  if (declared > LARGEST_BODY) {
    stop.abort();
    return new Fetched(status, null, declared);
  }
  const chunks = [];
  let size = 0;
  let windowStart = 0;
  const watch = setInterval(() => {
    if (size - windowStart < LEAST_PROGRESS) stop.abort();
    windowStart = size;
  }, PROGRESS_MS);
  try {
    const reader = response.body.getReader();
    for (;;) {
      let read;
      try {
        read = await reader.read();
      } catch (error) {
        if (stop.signal.aborted) throw error;  // the body stopped coming
        return new Fetched(status);            // unreadable
      }
      if (read.done) break;
      size += read.value.length;
      if (size > LARGEST_BODY) {
        stop.abort();
        return new Fetched(status, null, size);
      }
      chunks.push(read.value);
    }
  } finally {
    clearInterval(watch);
  }
  const body = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    body.set(chunk, at);
    at += chunk.length;
  }
  return new Fetched(status, body, size);
}

// Requests module file `name` of the page's folder. A server that sends
// nothing for FIRST_BYTE_MS, or too little for PROGRESS_MS, has given no
// answer; a body is read no further than LARGEST_BODY.
export async function fetchModule(name) {
  const stop = new AbortController();
  const firstByte = setTimeout(() => stop.abort(), FIRST_BYTE_MS);
  try {
    const response = await fetch(new URL(name, document.baseURI),
                                 { cache: 'no-store', signal: stop.signal });
    clearTimeout(firstByte);
    return response.ok ? await readBody(response, stop) : new Fetched(response.status);
  } catch {
    return new Fetched(0);  // no answer at all, or it stopped coming
  } finally {
    clearTimeout(firstByte);
  }
}
