#!/usr/bin/env python3
"""Prints, for each layer of cmake/Layers.cmake, the layers its files include
and how many include lines go to each: the layers as the code draws them,
beside the DEPS the table allows.  python3 scripts/layer_includes.py"""
import collections
import pathlib
import re
import subprocess

root = pathlib.Path(__file__).resolve().parent.parent
table = (root / "cmake/Layers.cmake").read_text()
layers = []  # (name, dirs, files, deps) in table order
for m in re.finditer(r"^qd_layer\((\w+)(.*?)\)\s*$", table, re.M | re.S):
    words = m.group(2).split()
    fields, key = collections.defaultdict(list), None
    for w in words:
        if w in ("DIRS", "FILES", "DEPS", "LIBS", "SDL_DIR", "EXCLUDE", "WINDOW"):
            key = w
        elif key:
            fields[key].append(w)
    layers.append((m.group(1), fields["DIRS"], fields["FILES"], fields["DEPS"]))


def owner(path):
    stem = re.sub(r"\.(h|hpp|cpp)$", "", path)
    for name, _, files, _ in layers:
        if stem in files:
            return name
    best, best_len = None, 0
    for name, dirs, _, _ in layers:
        for d in dirs:
            if path.startswith(d + "/") and len(d) > best_len:
                best, best_len = name, len(d)
    return best


edges = collections.defaultdict(collections.Counter)
sources = subprocess.check_output(["git", "-C", str(root), "ls-files", "*.h", "*.hpp", "*.cpp"], text=True)
for f in sources.split():
    src = owner(f)
    if not src:
        continue
    for line in (root / f).read_text(errors="ignore").splitlines():
        m = re.match(r'\s*#include "([^"]+)"', line)
        dst = owner(m.group(1)) if m else None
        if dst and dst != src:
            edges[src][dst] += 1
for name, _, _, deps in layers:
    used = ", ".join(f"{d} {n}" for d, n in edges[name].most_common()) or "-"
    print(f"{name:10} DEPS {' '.join(deps) or '-':22} includes {used}")
