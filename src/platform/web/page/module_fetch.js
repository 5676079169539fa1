// Fetching a module file from the page's server, within limits: the time
// to the answer, the least a body must bring in each period while it
// comes, and its largest size.
const FIRST_BYTE_MS = 10000;
const PROGRESS_MS = 10000;
const LEAST_PROGRESS = 1024;
const LARGEST_BODY = 256 * 1024 * 1024;

// The answers that are no HTTP status (platform/web/http_failure.h).
export const NO_RESPONSE = 0;
export const OFFLINE = 1;
export const OTHER_ORIGIN = 2;

// What a request got: `answer` an HTTP status or one of the answers
// above, and for a success its `body` (null when unreadable or too large),
// `size` (-1 when unreadable) and whether it may be `stored` for use
// offline (not when the server says no-store).
class Fetched {
  constructor(answer, body = null, size = -1, stored = false) {
    this.answer = answer;
    this.body = body;
    this.size = size;
    this.stored = stored;
  }
}

// Why a request got no answer: the server sent it elsewhere (a redirect
// the browser would not follow, to another origin), it gave none, or it
// cannot be reached, not even for the page (the page is offline).
async function noAnswer(url) {
  const probe = (address) => fetch(address, { method: 'HEAD', cache: 'no-store', redirect: 'manual' });
  try {
    return (await probe(url)).type === 'opaqueredirect' ? OTHER_ORIGIN : NO_RESPONSE;
  } catch {
    return probe(document.baseURI).then(() => NO_RESPONSE, () => OFFLINE);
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
  return new Fetched(status, body, size, !/no-store/i.test(response.headers.get('Cache-Control')));
}

// Requests module file `name` of the page's folder. A server that sends
// nothing for FIRST_BYTE_MS, or too little for PROGRESS_MS, has given no
// answer; a body is read no further than LARGEST_BODY.
// An answer from another origin (a redirect there) is refused as such.
export async function fetchModule(name) {
  const url = new URL(name, document.baseURI);
  const stop = new AbortController();
  const firstByte = setTimeout(() => stop.abort(), FIRST_BYTE_MS);
  try {
    const response = await fetch(url, { cache: 'no-store', signal: stop.signal });
    clearTimeout(firstByte);
    if (new URL(response.url).origin !== url.origin) {
      stop.abort();
      return new Fetched(OTHER_ORIGIN);
    }
    return response.ok ? await readBody(response, stop) : new Fetched(response.status);
  } catch {
    // No answer at all, or it stopped coming.
    return new Fetched(stop.signal.aborted ? NO_RESPONSE : await noAnswer(url));
  } finally {
    clearTimeout(firstByte);
  }
}
