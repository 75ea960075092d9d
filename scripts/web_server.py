#!/usr/bin/env python3
"""Serves the staged web build (build/web/) for playing and for the browser
test: Python's http.server on the loopback address unless told otherwise,
.wasm as application/wasm, .webmanifest as application/manifest+json, and
every answer marked no-cache, so a rebuilt page is seen at once (the service
worker keeps the files for offline play, not the browser's HTTP cache). A file
with a precompressed copy beside it (FILE.br, FILE.gz: the build writes them)
is sent as that copy with Content-Encoding when the browser accepts it.

  scripts/web_server.py [--dir build/web] [--host 127.0.0.1] [--port 8000]

Prints "Serving http://HOST:PORT/" once it listens (--port 0 picks a free
port, which the line then names).
"""
import argparse
import datetime
import email.utils
import functools
import http.server
import os
import socketserver
import sys

# Best first: brotli is about a fifth smaller than gzip on the wasm.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if name:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def send_head(self):
        # The precompressed copy, where there is one and the browser takes it;
        # everything else (folders, ranges, missing files) as the base class does.
        path = self.translate_path(self.path)
        if os.path.isfile(path) and "Range" not in self.headers:
            codings = accepted(self.headers.get("Accept-Encoding"))
            for coding, suffix in ENCODINGS:
                if coding in codings and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, coding)
        return super().send_head()

    def send_encoded(self, path, encoded, coding):
        try:
            f = open(encoded, "rb")
        except OSError:
            return super().send_head()
        stat = os.fstat(f.fileno())
        if self.unchanged_since_asked(stat.st_mtime):
            f.close()
            self.send_response(304)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f

    def unchanged_since_asked(self, mtime):
        # If-Modified-Since as the base class answers it for plain files, so a
        # browser's revalidation of a compressed file costs no body either.
        asked = self.headers.get("If-Modified-Since")
        if not asked or "If-None-Match" in self.headers:
            return False
        try:
            since = email.utils.parsedate_to_datetime(asked)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if since.tzinfo is None:
            since = since.replace(tzinfo=datetime.timezone.utc)
        modified = datetime.datetime.fromtimestamp(mtime, datetime.timezone.utc).replace(microsecond=0)
        return modified <= since

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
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
