#!/usr/bin/env python3
"""Prints, for each layer of cmake/Layers.cmake, the layers its files include
and how many include lines go to each: the layers as the code draws them,
beside the DEPS the table allows.  python3 scripts/layer_includes.py

With --circles FOLDER it prints instead the circles among that folder's files:
each group of files that include each other in a loop, a file being its
header and its source together (game/Global.h and game/Global.cpp are one),
and a source without a header of its own that includes the header its name
begins with being part of that file (game/GameSceneHud.cpp is GameScene).
  python3 scripts/layer_includes.py --circles game"""
import collections
import pathlib
import re
import subprocess
import sys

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


sources = subprocess.check_output(["git", "-C", str(root), "ls-files", "*.h", "*.hpp", "*.cpp"], text=True)


def stem(path):
    return re.sub(r"\.(h|hpp|cpp)$", "", path)


def circles(folder):
    """The strongly connected groups (more than one file) of the include graph
    inside folder, each sorted, largest first."""
    prefix = folder.rstrip("/") + "/"
    files = [f for f in sources.split() if f.startswith(prefix)]
    headers = {stem(f) for f in files if not f.endswith(".cpp")}
    includes = {}
    for f in files:
        found = []
        for line in (root / f).read_text(errors="ignore").splitlines():
            m = re.match(r'\s*#include "([^"]+)"', line)
            if m and m.group(1).startswith(prefix):
                found.append(stem(m.group(1)))
        includes[f] = found

    def unit(f):
        s = stem(f)
        if s in headers:
            return s
        # A part file: the longest header its name begins with and that it includes.
        owners = [h for h in includes.get(f, []) if s.startswith(h) and h in headers]
        return max(owners, key=len) if owners else s

    graph = collections.defaultdict(set)
    nodes = set()
    for f in files:
        u = unit(f)
        nodes.add(u)
        for h in includes[f]:
            if h != u:
                graph[u].add(h)
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):  # Tarjan's algorithm
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(found, key=lambda g: (-len(g), g))


if len(sys.argv) == 3 and sys.argv[1] == "--circles":
    groups = circles(sys.argv[2])
    for g in groups:
        print(f"{len(g):3} files: " + ", ".join(n.rsplit("/", 1)[-1] for n in g))
    print(f"{len(groups)} circle(s) in {sys.argv[2]}/")
    sys.exit(0)

edges = collections.defaultdict(collections.Counter)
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
