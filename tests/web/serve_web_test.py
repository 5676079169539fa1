#!/usr/bin/env python3
"""`make web`'s server (tools/serve_web.py) on a folder of its own: each
file compressed as the browser accepts (brotli's or gzip's form beside it,
or gzip made for a file without one), plain otherwise, always decoding to
the file itself, and asked to be checked with the server at each use."""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(__file__), '../../tools/serve_web.py')
PAGE = b'<!doctype html><title>page</title>' + b'text ' * 400
MODULE = b'\0asm\1\0\0\0' + bytes(2000)


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        files = {'index.html': PAGE, 'index.html.gz': gzip.compress(PAGE),
                 'index.html.br': b'brotli form', 'startup.wasm': MODULE}
        for name, body in files.items():
            with open(os.path.join(cls.folder.name, name), 'wb') as file:
                file.write(body)
        with socket.socket() as probe:
            probe.bind(('127.0.0.1', 0))
            cls.port = probe.getsockname()[1]
        cls.server = subprocess.Popen([sys.executable, SERVER, cls.folder.name, str(cls.port)],
                                      stdout=subprocess.PIPE, text=True)
        cls.server.stdout.readline()  # the address, once the port is bound

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        cls.folder.cleanup()

    def get(self, path, headers):
        connection = http.client.HTTPConnection('127.0.0.1', self.port)
        connection.request('GET', path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_compressed_as_accepted(self):
        cases = [
            ('/', 'gzip, deflate, br', 'br', b'brotli form'),
            ('/', 'gzip, deflate', 'gzip', PAGE),
            ('/', 'br;q=0, gzip', 'gzip', PAGE),
            ('/', '', None, PAGE),
            ('/startup.wasm', 'gzip, br', 'gzip', MODULE),
            ('/startup.wasm', 'identity', None, MODULE),
        ]
        for path, accept, coding, decoded in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.get(path, {'Accept-Encoding': accept})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader('Content-Encoding'), coding)
                self.assertEqual(response.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(response.getheader('Cache-Control'), 'no-cache')
                self.assertEqual(int(response.getheader('Content-Length')), len(body))
                self.assertEqual(gzip.decompress(body) if coding == 'gzip' else body, decoded)
        self.assertEqual(self.get('/startup.wasm', {})[0].getheader('Content-Type'), 'application/wasm')

    def test_unchanged_file_answered_304(self):
        since = time.strftime('%a, %d %b %Y %H:%M:%S GMT', time.gmtime(time.time() + 60))
        self.assertEqual(self.get('/', {'If-Modified-Since': since})[0].status, 304)
        self.assertEqual(self.get('/', {'If-Modified-Since': 'Mon, 01 Jan 2001 00:00:00 GMT'})[0].status, 200)
        self.assertEqual(self.get('/missing.js', {})[0].status, 404)

    def test_wrong_arguments_give_the_usage(self):
        for arguments in ([], ['--help'], [self.folder.name, '8000', 'more']):
            ran = subprocess.run([sys.executable, SERVER, *arguments],
                                 capture_output=True, text=True, timeout=10)
            self.assertEqual(ran.returncode, 2, arguments)
            self.assertTrue(ran.stderr.startswith('usage: serve_web.py FOLDER PORT'), ran.stderr)


if __name__ == '__main__':
    unittest.main()
