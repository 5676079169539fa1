#!/usr/bin/env python3
"""Serves the web page's folder on 127.0.0.1 for `make web`.

Usage: serve_web.py FOLDER PORT. The port is bound before the address is
printed; a port that cannot be bound ends the server with one line that
names WEB_PORT, and Ctrl+C ends it quietly.

Text and WebAssembly go compressed to a browser that accepts it: the
build's brotli (FILE.br) or gzip (FILE.gz) form, or gzip made here for a
file without one. Every answer says to check it with the server at each
use (Cache-Control: no-cache), as docs/web-page.md describes.
"""
import email.utils
import functools
import gzip
import http.server
import io
import os
import sys

TYPES = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.TBC': 'application/wasm', '.png': 'image/png',
}
COMPRESSIBLE = {'.html', '.js', '.css', '.svg', '.webmanifest', '.wasm', '.TBC'}
# The forms a browser may accept, the best first, with their siblings' endings.
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]


def accepted(header):
    """The content codings an Accept-Encoding header allows."""
    codings = set()
    for part in header.split(','):
        name, _, parameters = part.strip().partition(';')
        if parameters.replace(' ', '') not in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        extension = os.path.splitext(path)[1]
        if not os.path.isfile(path):
            return super().send_head()
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get('If-Modified-Since')
        try:
            unchanged = since and email.utils.parsedate_to_datetime(since).timestamp() >= modified
        except (TypeError, ValueError):
            unchanged = False
        if unchanged:
            self.send_response(304)
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            return None
        coding, body = None, None
        if extension in COMPRESSIBLE:
            codings = accepted(self.headers.get('Accept-Encoding', ''))
            for name, ending in ENCODINGS:
                if name in codings and os.path.isfile(path + ending):
                    coding = name
                    with open(path + ending, 'rb') as sibling:
                        body = sibling.read()
                    break
            if coding is None and 'gzip' in codings:
                coding = 'gzip'
                with open(path, 'rb') as original:
                    body = gzip.compress(original.read(), 9, mtime=0)
        if body is None:
            with open(path, 'rb') as original:
                body = original.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_header('Cache-Control', 'no-cache')
        if extension in COMPRESSIBLE:
            self.send_header('Vary', 'Accept-Encoding')
        if coding:
            self.send_header('Content-Encoding', coding)
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) != 3:
        print('usage: serve_web.py FOLDER PORT (make web runs it on build/default/web)',
              file=sys.stderr)
        return 2
    folder, port = sys.argv[1], sys.argv[2]
    if not port.isdigit() or not 0 < int(port) < 65536:
        print(f'make web: WEB_PORT must be a port number, not "{port}"', file=sys.stderr)
        return 1
    port = int(port)
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError as error:
        print(f'make web: cannot serve on port {port} ({error.strerror}); '
              f'choose another with WEB_PORT, e.g. make web WEB_PORT={port + 1}', file=sys.stderr)
        return 1
    print(f'The course in a web page: http://127.0.0.1:{port}/ (Ctrl+C stops the server)',
          flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
