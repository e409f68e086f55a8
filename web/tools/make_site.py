#!/usr/bin/env python3
"""Assembles the site a phone downloads, in a folder of its own:

  index.html, sw.js, manifest.webmanifest   the page, its service worker and manifest
  icon-192.png, icon-512.png                home-screen icons
  DejaVu-font-licence.txt                   the licence of the font the game draws with
  <version>/tether.js, .wasm, .data         the game
  <version>/child-worker.js                 runs the game as a child process, in a worker

The version is a digest of everything in the site, so a changed build is a new version:
its game files sit under a new folder, the page and the worker name it, and a worker of
an older version never hands them out. Each file that compresses gets a .gz and a .br
copy beside it, which the server sends to browsers that take them.

Usage: make_site.py --game DIR --page DIR --icons DIR --licence FILE --out DIR
                    [--brotli PROGRAM] [--stamp TEXT]
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

GAME_FILES = ["tether.js", "tether.wasm", "tether.data"]
# Beside the game, in its folder: the worker that runs another instance of it.
CHILD_WORKER = "child-worker.js"
ICONS = ["icon-192.png", "icon-512.png"]
LICENCE = "DejaVu-font-licence.txt"
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".txt")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def compress(path, brotli):
    data = read(path)
    # No name and no time in the header: the same file gives the same bytes.
    with open(path + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(data)
    subprocess.run([brotli, "--quality=11", "--force", "--output=" + path + ".br", path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--icons", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--brotli", default="brotli")
    parser.add_argument("--stamp", default="", help="text folded into the version (a second build of the same game)")
    args = parser.parse_args()

    game = {name: read(os.path.join(args.game, name)) for name in GAME_FILES}
    icons = {name: read(os.path.join(args.icons, name)) for name in ICONS}
    page = {name: read(os.path.join(args.page, name)).decode("utf-8")
            for name in ("index.html", "sw.js", "manifest.webmanifest", CHILD_WORKER)}
    licence = read(args.licence)

    digest = hashlib.sha256()
    for blob in [*game.values(), *icons.values(), *(t.encode() for t in page.values()), licence,
                 args.stamp.encode()]:
        digest.update(hashlib.sha256(blob).digest())
    version = digest.hexdigest()[:12]

    game_urls = [f"{version}/{name}" for name in GAME_FILES]
    files = [{"url": url, "bytes": len(game[name])} for url, name in zip(game_urls, GAME_FILES)]
    child_url = f"{version}/{CHILD_WORKER}"
    precache = ["index.html", "manifest.webmanifest", *ICONS, LICENCE, *game_urls, child_url]
    index = (page["index.html"].replace("{{VERSION}}", version)
             .replace("{{GAME_FILES}}", json.dumps(files)))
    worker = (page["sw.js"].replace("{{VERSION}}", version)
              .replace("{{PRECACHE}}", json.dumps(precache)))

    out = os.path.abspath(args.out)
    fresh = out + ".new"
    shutil.rmtree(fresh, ignore_errors=True)
    write(os.path.join(fresh, "index.html"), index.encode())
    write(os.path.join(fresh, "sw.js"), worker.encode())
    write(os.path.join(fresh, "manifest.webmanifest"), page["manifest.webmanifest"].encode())
    write(os.path.join(fresh, LICENCE), licence)
    for name, blob in icons.items():
        write(os.path.join(fresh, name), blob)
    for url, name in zip(game_urls, GAME_FILES):
        write(os.path.join(fresh, url), game[name])
    write(os.path.join(fresh, child_url), page[CHILD_WORKER].encode())
    for root, _, names in os.walk(fresh):
        for name in names:
            if name.endswith(COMPRESSED):
                compress(os.path.join(root, name), args.brotli)

    # The old site goes in one step, so a server never mixes the two for long.
    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(fresh, out)
    shutil.rmtree(old, ignore_errors=True)
    print(f"site {version} in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
