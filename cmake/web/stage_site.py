#!/usr/bin/env python3
"""Stages the browser build into a folder ready to serve.

Copies the bundle (gemspire.js, .wasm, .data) and the page's files from web/
into the site folder, and fills the page and the service worker in with the
build: a content hash over every file served, which names the service
worker's cache and versions the bundle's addresses (gemspire.wasm?v=HASH), so
a new build is fetched whole on the next visit and never mixed with the old
one; the list of files to keep for offline play; and the bundle's sizes, for
the page's loading bar. Beside every file a browser fetches it writes
precompressed copies, FILE.gz always and FILE.br where Debian's brotli command
is installed, for a server to send with Content-Encoding (scripts/web_server.py
does; README says how to set up any static host).

  cmake/web/stage_site.py --page web --bundle build/web-browser --site build/web
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

BUNDLE = {"js": "gemspire.js", "wasm": "gemspire.wasm", "data": "gemspire.data"}
FILLED = ("index.html", "sw.js")  # templates: {{BUILD}}, {{BUNDLE}}, {{KEEP}}
COPIED_SUFFIXES = (".webmanifest", ".png", ".svg", ".ico")
COMPRESSED_SUFFIXES = (".gz", ".br")
INCOMPRESSIBLE_SUFFIXES = (".png",)  # compressed already: a copy would only cost space


def compressed(name, data):
    """The precompressed copies of one served file: {suffix: bytes}."""
    if name.endswith(INCOMPRESSIBLE_SUFFIXES):
        return {}
    # mtime 0: the same build gives the same bytes.
    copies = {".gz": gzip.compress(data, compresslevel=9, mtime=0)}
    brotli = shutil.which("brotli")
    if brotli:
        copies[".br"] = subprocess.run([brotli, "-q", "11", "-c"], input=data, stdout=subprocess.PIPE, check=True).stdout
    return copies


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    # Through a temporary name, so a server never sends half a file.
    temp = path + ".staging"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--page", required=True, help="the page's source folder (web/)")
    parser.add_argument("--bundle", required=True, help="the folder holding gemspire.js, .wasm and .data")
    parser.add_argument("--site", required=True, help="the folder to stage into")
    options = parser.parse_args()

    sources = {}
    for name in BUNDLE.values():
        path = os.path.join(options.bundle, name)
        if not os.path.isfile(path):
            sys.exit(f"stage_site: {path} is missing: build the gemspire target first")
        sources[name] = path
    for name in sorted(os.listdir(options.page)):
        if name in FILLED or name.endswith(COPIED_SUFFIXES):
            sources[name] = os.path.join(options.page, name)
    for name in FILLED:
        if name not in sources:
            sys.exit(f"stage_site: {options.page}/{name} is missing")

    contents = {name: read(path) for name, path in sources.items()}
    digest = hashlib.sha256()
    for name in sorted(contents):
        digest.update(name.encode() + b"\0" + contents[name] + b"\0")
    build = digest.hexdigest()[:16]

    versioned = {key: f"{name}?v={build}" for key, name in BUNDLE.items()}
    bundle = {key: {"url": versioned[key], "bytes": len(contents[name])} for key, name in BUNDLE.items()}
    # What the service worker keeps: the page under both of its addresses,
    # everything copied beside it, and the bundle at its versioned addresses.
    keep = ["./", "index.html"] + sorted(n for n in contents if n not in FILLED and n not in BUNDLE.values())
    keep += [versioned[key] for key in BUNDLE]
    fills = {
        "{{BUILD}}": build,
        "{{BUNDLE}}": json.dumps(bundle, sort_keys=True),
        "{{KEEP}}": json.dumps(keep),
    }

    os.makedirs(options.site, exist_ok=True)
    written = set()
    for name, data in contents.items():
        if name in FILLED:
            text = data.decode("utf-8")
            for key, value in fills.items():
                text = text.replace(key, value)
            data = text.encode("utf-8")
        served = {name: data}
        served.update({name + suffix: copy for suffix, copy in compressed(name, data).items()})
        for served_name, served_data in served.items():
            write(os.path.join(options.site, served_name), served_data)
            written.add(served_name)
    # Files of an earlier build that this one no longer has.
    for name in os.listdir(options.site):
        path = os.path.join(options.site, name)
        stale = name.endswith(COPIED_SUFFIXES + COMPRESSED_SUFFIXES) or name.endswith(".staging")
        if name not in written and os.path.isfile(path) and stale:
            os.remove(path)
    print(f"stage_site: build {build} staged in {options.site}")


if __name__ == "__main__":
    main()
