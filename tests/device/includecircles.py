#!/usr/bin/env python3
"""No include circle among the classes of a folder.

A class is its header with every source named after it (x.cpp, x_part.cpp for x.h). A circle is a set of
classes that reach each other through their includes; each is printed with the includes that close it.
Exits with 1 when any folder has one.

    includecircles.py FOLDER...
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def class_graph(folder):
    files = sorted(f for f in os.listdir(folder) if f.endswith((".h", ".cpp")))
    classes = {f[:-2] for f in files if f.endswith(".h")}

    def owner(name):
        base = os.path.splitext(name)[0]
        while base not in classes and "_" in base:
            base = base.rsplit("_", 1)[0]
        return base

    edges = {c: {} for c in classes}
    for f in files:
        with open(os.path.join(folder, f), encoding="utf-8") as src:
            included = INCLUDE.findall(src.read())
        for inc in included:
            name = os.path.basename(inc)
            target = name[:-2]
            if name.endswith(".h") and target in classes and target != owner(f):
                edges.setdefault(owner(f), {}).setdefault(target, f"{f} includes {name}")
    return edges


def circles(edges):
    """Strongly connected components of more than one class (Tarjan), in a stable order."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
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

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(found)


def main(folders):
    count = 0
    for folder in folders:
        edges = class_graph(folder)
        for circle in circles(edges):
            count += 1
            print(f"include circle in {os.path.relpath(folder)}: {', '.join(circle)}")
            for a in circle:
                for b, why in sorted(edges[a].items()):
                    if b in circle:
                        print(f"  {why}")
    print(f"include circles: {count}")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
