#!/usr/bin/env python3
"""Module-to-module include edges of src/, with how many includes make each edge.

A module is a folder of src/platform/ (platform/core, platform/physics, ...) or a game subsystem
(progress, riding, ...). Prints one "from -> to (count)" line per edge, then every cycle between
modules. Exits 1 when there is a cycle. Usage: scripts/include-graph.py [repo root]
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None  # main.cpp and the like
    return "platform/" + parts[1] if parts[0] == "platform" else parts[0]


def edges_of(src):
    edges = collections.Counter()
    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".cpp", ".hpp")):
                continue
            full = os.path.join(folder, name)
            here = module_of(os.path.relpath(full, src))
            if here is None:
                continue
            with open(full, encoding="utf-8") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = module_of(m.group(1))
                    if there and there != here:
                        edges[(here, there)] += 1
    return edges


def cycles_of(edges):
    """Strongly connected components of more than one module (Tarjan)."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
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
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = edges_of(os.path.join(root, "src"))
    for (a, b), n in sorted(edges.items()):
        print(f"{a} -> {b} ({n})")
    cycles = cycles_of(edges)
    for c in cycles:
        print("cycle: " + " <-> ".join(c))
    if not cycles:
        print("no cycles")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
