#!/usr/bin/env python3
"""Finds include circles among the program's sources and fails on one.

  check-include-cycles.py [--root DIR] [--list-edges]

Two graphs are checked, both read from the sources' #include "..." lines:

- files: a header and the source file of the same name are one unit (what
  foo.cc includes is what foo.h depends on), so a circle is a chain of
  units that leads back to its start, however many files it runs through;
- library folders: every folder with a CMakeLists.txt that makes a library
  (brv_library) owns the files directly in it; a folder depends on another
  when one of its files includes one of the other's headers.

A third check is a ratchet on the conference windows' reach: the files of
the window folders (meeting/conference/ui/brivantel_wrapper and its
sub-folders but wrapper/ and session/) that include wrapper/ or the engine's
headers (meeting/conference/common/engine/) directly are listed in
scripts/window-reach-ratchet.txt. A window file that is not on the list and
includes them fails the check; the count is printed, and a listed file that
no longer reaches them is named so that it can leave the list. The count may
only go down.

A fourth check holds the media engine's face: the headers of core/vv that
program code outside core/ (meeting/, plugins/, the program) may include
are listed in scripts/media-engine-face.txt, and including any other
core/vv header from there fails the check. Everything else is private to
core/vv.

Tests, fuzz targets and benchmarks are not library code and are left out:
they may include whatever they check. An include that names no file of the
tree (a system or generated header) is not an edge.

The quoted include is looked for beside the including file first, then under
the include roots the libraries declare (the repository root and every
INCLUDE_ROOT of a brv_library call).
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cc")
SKIPPED_DIRS = {".git", "build", "tests", "fuzz", "bench", "docs", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LIBRARY_CALL = re.compile(r"\bbrv_library\s*\(", re.MULTILINE)
INCLUDE_ROOT = re.compile(r'INCLUDE_ROOT\s+"?\$\{PROJECT_SOURCE_DIR\}/([^"\s)]+)"?')


def walk_tree(root):
    """Yields (folder, files) of every folder that is program code."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        yield os.path.relpath(folder, root), sorted(files)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def scan(root):
    """Returns the sources, the library folders and the include roots."""
    sources = []
    libraries = set()
    include_roots = [""]
    for folder, files in walk_tree(root):
        folder = "" if folder == "." else folder
        if "CMakeLists.txt" in files:
            text = read(os.path.join(root, folder, "CMakeLists.txt"))
            if LIBRARY_CALL.search(text):
                libraries.add(folder)
            for extra in INCLUDE_ROOT.findall(text):
                if extra not in include_roots:
                    include_roots.append(extra)
        sources.extend(os.path.join(folder, f) for f in files if f.endswith(SOURCE_SUFFIXES))
    return sources, libraries, include_roots


def resolve(name, including, known, include_roots):
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if beside in known:
        return beside
    for base in include_roots:
        candidate = os.path.normpath(os.path.join(base, name))
        if candidate in known:
            return candidate
    return None


def unit_of(path):
    return os.path.splitext(path)[0]


def library_of(path, libraries):
    folder = os.path.dirname(path)
    return folder if folder in libraries else None


def strongly_connected(graph):
    """Tarjan's algorithm without recursion; yields components of two or more."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for succ in edges:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph.get(succ, ())))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    yield sorted(component)


def one_circle(component, graph):
    """A shortest chain from the component's first member back to it."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for succ in sorted(graph.get(node, ())):
            if succ == start:
                chain = [node]
                while previous[chain[-1]] is not None:
                    chain.append(previous[chain[-1]])
                return list(reversed(chain)) + [start]
            if succ in members and succ not in previous:
                previous[succ] = node
                queue.append(succ)
    return component


def build_graphs(root):
    sources, libraries, include_roots = scan(root)
    known = set(sources)
    units = {}
    folders = {}
    witnesses = {}
    for path in sources:
        unit = unit_of(path)
        units.setdefault(unit, set())
        library = library_of(path, libraries)
        if library is not None:
            folders.setdefault(library, set())
        for name in INCLUDE.findall(read(os.path.join(root, path))):
            target = resolve(name, path, known, include_roots)
            if target is None:
                continue
            target_unit = unit_of(target)
            if target_unit != unit:
                units[unit].add(target_unit)
                witnesses.setdefault((unit, target_unit), (path, name))
            target_library = library_of(target, libraries)
            if library is not None and target_library not in (None, library):
                folders[library].add(target_library)
                witnesses.setdefault((library, target_library), (path, name))
    return units, folders, witnesses


def report(kind, graph, witnesses):
    circles = list(strongly_connected(graph))
    for component in circles:
        chain = one_circle(component, graph)
        print(f"include circle between {kind} ({len(component)} take part):")
        for a, b in zip(chain, chain[1:]):
            path, name = witnesses[(a, b)]
            print(f"  {a} -> {b}    ({path} includes \"{name}\")")
        if len(component) > len(chain) - 1:
            print("  also in it: " + ", ".join(m for m in component if m not in chain))
    return len(circles)


WINDOWS = "meeting/conference/ui/brivantel_wrapper"
WINDOW_REACH = (WINDOWS + "/wrapper/", "meeting/conference/common/engine/")
NOT_WINDOWS = {"wrapper", "session"}
RATCHET = "scripts/window-reach-ratchet.txt"


def window_reach(root):
    """The window files that include wrapper/ or the engine directly."""
    reaching = []
    top = os.path.join(root, WINDOWS)
    for folder, files in walk_tree(top):
        if folder.split(os.sep)[0] in NOT_WINDOWS or folder.split(os.sep)[0] == "resources":
            continue
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(WINDOWS, folder, name))
            includes = INCLUDE.findall(read(os.path.join(root, path)))
            if any(i.startswith(WINDOW_REACH) for i in includes):
                reaching.append(path)
    return sorted(reaching)


def check_window_reach(root):
    """Returns the number of window files over the ratchet."""
    reaching = window_reach(root)
    listed = set()
    ratchet = os.path.join(root, RATCHET)
    if os.path.exists(ratchet):
        for line in read(ratchet).splitlines():
            line = line.strip()
            if line and not line.startswith("#"):
                listed.add(line)
    over = [p for p in reaching if p not in listed]
    for path in over:
        print(f"{path} includes wrapper/ or the engine directly: reach them through session/")
    for path in sorted(listed - set(reaching)):
        print(f"{path} no longer includes wrapper/ or the engine: take it off {RATCHET}")
    print(f"{len(reaching)} window files include wrapper/ or the engine directly ({len(listed)} on the ratchet)")
    return len(over)


MEDIA_ENGINE = "core/vv/"
FACE = "scripts/media-engine-face.txt"


def media_engine_includes(root):
    """(including file, core/vv header) of program code outside core/."""
    found = []
    for folder, files in walk_tree(root):
        if folder == "." or folder.split(os.sep)[0] == "core":
            continue
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(folder, name))
            for included in INCLUDE.findall(read(os.path.join(root, path))):
                if included.startswith(MEDIA_ENGINE):
                    found.append((path, included))
    return found


def check_media_engine_face(root):
    """Returns the number of includes of core/vv headers off its face."""
    face = set()
    listed = os.path.join(root, FACE)
    if os.path.exists(listed):
        for line in read(listed).splitlines():
            line = line.strip()
            if line and not line.startswith("#"):
                face.add(line)
    found = media_engine_includes(root)
    off = [(path, header) for path, header in found if header not in face]
    for path, header in off:
        print(f"{path} includes \"{header}\", which is private to core/vv (its face: {FACE})")
    used = {header for _, header in found}
    for header in sorted(face - used):
        print(f"{header} is on the media engine's face but nothing outside core/ includes it: take it off {FACE}")
    print(f"the media engine's face has {len(face)} headers")
    return len(off)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    units, folders, witnesses = build_graphs(os.path.abspath(args.root))
    found = report("files", units, witnesses) + report("library folders", folders, witnesses)
    over = check_window_reach(os.path.abspath(args.root))
    off_face = check_media_engine_face(os.path.abspath(args.root))
    if found:
        print(f"{found} include circle(s)", file=sys.stderr)
        return 1
    if over:
        print(f"{over} window file(s) over the reach ratchet", file=sys.stderr)
        return 1
    if off_face:
        print(f"{off_face} include(s) of core/vv headers off its face", file=sys.stderr)
        return 1
    print(f"no include circles among {len(units)} file units and {len(folders)} library folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
