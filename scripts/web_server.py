#!/usr/bin/env python3
"""Serves the staged web build (build/web/) for playing and for the browser
test: Python's http.server on the loopback address unless told otherwise,
.wasm as application/wasm, .webmanifest as application/manifest+json, and
every answer marked no-cache, so a rebuilt page is seen at once (the service
worker keeps the files for offline play, not the browser's HTTP cache).

  scripts/web_server.py [--dir build/web] [--host 127.0.0.1] [--port 8000]

Prints "Serving http://HOST:PORT/" once it listens (--port 0 picks a free
port, which the line then names).
"""
import argparse
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    quiet = False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dir", default="build/web", help="the folder to serve")
    parser.add_argument("--host", default="127.0.0.1", help="the address to listen on (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.dir)
    try:
        server = Server((options.host, options.port), handler)
    except OSError as e:
        sys.exit(f"web_server: cannot listen on {options.host}:{options.port}: {e.strerror}")
    server.quiet = options.quiet
    host, port = server.server_address[:2]
    print(f"Serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
