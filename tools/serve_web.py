#!/usr/bin/env python3
"""Serves the web page's folder on 127.0.0.1 for `make web`.

Usage: serve_web.py FOLDER PORT. The port is bound before the address is
printed; a port that cannot be bound ends the server with one line that
names WEB_PORT, and Ctrl+C ends it quietly.
"""
import functools
import http.server
import sys


def main():
    folder, port = sys.argv[1], sys.argv[2]
    if not port.isdigit() or not 0 < int(port) < 65536:
        print(f'make web: WEB_PORT must be a port number, not "{port}"', file=sys.stderr)
        return 1
    port = int(port)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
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
