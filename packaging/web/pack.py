#!/usr/bin/env python3
"""Packs the web resource tree into the two data packages of the page.

quadrop-core.data holds what the first scene needs and is loaded before the
game starts; quadrop-more.data (all but the first of the loading pictures,
which the game picks at random and goes without while they are missing) is
fetched once the first scene is on the screen. The sounds are in the first:
the game scene loads its clips as it starts. Files with the same
bytes are stored once: the copies become links, made by the page before the
game starts (Module.assetLinks, written into quadrop-core.data.js)."""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

LATER = ("LoadingImg/",)
KEEP_FIRST = ("LoadingImg/l-01.png",)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tree", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--emscripten", required=True)
    a = ap.parse_args()
    work = os.path.join(os.path.dirname(os.path.abspath(a.tree)), "packs")
    shutil.rmtree(work, ignore_errors=True)
    parts = {"core": os.path.join(work, "core"), "more": os.path.join(work, "more")}
    seen, links = {}, []
    for d, _, files in sorted(os.walk(a.tree)):
        for f in sorted(files):
            src = os.path.join(d, f)
            rel = os.path.relpath(src, a.tree).replace(os.sep, "/")
            digest = hashlib.sha256(open(src, "rb").read()).hexdigest()
            if digest in seen:
                links.append(["/assets/" + rel, "/assets/" + seen[digest]])
                continue
            seen[digest] = rel
            later = rel.startswith(LATER) and rel not in KEEP_FIRST
            dst = os.path.join(parts["more" if later else "core"], rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
    packager = os.path.join(a.emscripten, "tools", "file_packager.py")
    for name, folder in parts.items():
        data = os.path.join(a.site, "quadrop-%s.data" % name)
        subprocess.run([sys.executable, packager, data, "--preload", folder + "@/assets", "--no-node",
                        "--js-output=" + data + ".js"], check=True, cwd=a.site,
                       stderr=subprocess.DEVNULL)  # only its reminder of a link flag the game has
    with open(os.path.join(a.site, "quadrop-core.data.js"), "a") as js:
        js.write("\nModule.assetLinks = %s;\n" % json.dumps(links))


if __name__ == "__main__":
    main()
