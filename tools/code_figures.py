#!/usr/bin/env python3
"""Figures of the code base, per layer, measured the same way on any checkout.

    tools/code_figures.py layers [ROOT]       files, lines and documented public
                                              declarations of every layer
    tools/code_figures.py compile LOG [ROOT]  compile CPU seconds per layer, from the log
                                              that `launch` writes
    tools/code_figures.py launch LOG CMD...   a compiler launcher: runs CMD and appends
                                              its CPU seconds and source file to LOG

A public declaration is a statement in a header (.hpp) at namespace scope or in the
public part of a class: a type, a function, a constant, an alias, an accessor macro.
Overrides, friends, forward declarations, deleted and defaulted members are left out
(an override is documented where it is declared first). It counts as documented when a
comment stands on its line or heads its group (comment lines, then declarations with no
blank line between). A heuristic over the text, not a parser: it is meant to compare
one checkout with another, not to be exact.
"""

import os
import re
import resource
import subprocess
import sys

LAYERS = [
    ("base", "src/base"),
    ("engine", "src/engine"),
    ("store", "src/store"),
    ("ecs", "src/world/ecs"),
    ("world", "src/world"),
    ("level", "src/level"),
    ("physics", "src/physics"),
    ("session", "src/session"),
    ("services", "src/services"),
    ("presentation", "src/presentation"),
    ("flow", "src/flow"),
    ("app/game", "app/game"),
    ("app/scene", "app/scene"),
    ("app/sim", "app/sim"),
    ("app/level", "app/level"),
    ("tests", "tests"),
    ("bench", "bench"),
]


def layer_of(rel):
    """The layer a path relative to the root belongs to: the longest folder that holds it."""
    best = None
    for name, folder in LAYERS:
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best[1]):
                best = (name, folder)
    return best[0] if best else None


def sources(root):
    for dirpath, _, files in os.walk(root):
        if "/build" in dirpath or "/.git" in dirpath or "/node_modules" in dirpath:
            continue
        for f in files:
            if f.endswith((".cpp", ".hpp", ".h")):
                path = os.path.join(dirpath, f)
                yield os.path.relpath(path, root), path


STRING = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')
MACRO_CALL = re.compile(r"^[A-Z][A-Z0-9_]*\(.*\)\s*;?$")
SKIP = re.compile(r"^(friend\b|static_assert\b|using namespace\b|extern template\b)")
FORWARD = re.compile(r"^(template\s*<[^>]*>\s*)?(class|struct|union|enum(\s+class)?)\s+\w+\s*;$")


def counts_as_declaration(stmt):
    s = " ".join(stmt.split())
    if not s or s == ";":
        return False
    if SKIP.match(s) or FORWARD.match(s):
        return False
    if re.search(r"=\s*(delete|default)\s*;?$", s):
        return False
    if re.search(r"\boverride\b", s) or re.search(r"\bfinal\s*[;{]", s):
        return False
    return True


def scan_header(text, trace=None):
    """(public declarations, documented ones) of one header."""
    decls = 0
    documented = 0
    # Each scope: [kind, public]; kinds: ns, class, body (of a function or an enum), init
    # (a braced value inside a statement).
    stack = [["ns", True]]
    heading = False  # a comment heads the current group of declarations
    stmt = ""
    stmt_doc = False
    in_block = False
    in_macro = False

    def count(doc, what):
        nonlocal decls, documented
        decls += 1
        documented += bool(doc)
        if trace is not None:
            trace.append((bool(doc), " ".join(what.split())))

    for raw in text.split("\n"):
        line = raw.strip()
        if in_macro:
            in_macro = line.endswith("\\")
            continue
        if in_block:
            if "*/" in line:
                in_block = False
                heading = True
            continue
        if line.startswith("#"):
            in_macro = line.endswith("\\")
            continue
        if not line:
            if not stmt:
                heading = False
            continue
        if line.startswith("/*"):
            if "*/" not in line:
                in_block = True
            heading = stack[-1][0] != "body"
            continue
        if line.startswith("//"):
            if "clang-format" not in line and "NOLINT" not in line and stack[-1][0] != "body":
                heading = True
            continue
        code = STRING.sub('""', line)
        trailing = False
        if "//" in code:
            code, _ = code.split("//", 1)
            trailing = True
        code = code.strip()
        if stack[-1][0] == "class" and re.match(r"^(public|private|protected)\s*:", code):
            stack[-1][1] = code.startswith("public")
            code = code.split(":", 1)[1].strip()
            heading = False
            stmt = ""
            if not code:
                continue
        public = stack[-1][1]
        if stack[-1][0] != "body":
            if not stmt:
                stmt_doc = heading or trailing
            elif trailing:
                stmt_doc = True
            if MACRO_CALL.match(code) and not stmt:
                if public:
                    count(stmt_doc, code)
                continue
        for ch in code:
            kind = stack[-1][0]
            if kind in ("body", "init"):
                if ch == "{":
                    stack.append(["body", False])
                elif ch == "}":
                    stack.pop()
                    if stack[-1][0] not in ("body", "init"):
                        if kind == "body":
                            # A body closed: the statement it belonged to is complete.
                            stmt = ""
                        else:
                            stmt += "}"
                continue
            public = stack[-1][1]
            stmt += ch
            if ch == "{":
                head = " ".join(stmt[:-1].split())
                if head.count("(") > head.count(")") or head.endswith("="):
                    # A braced value inside the statement: the statement goes on after it.
                    stack.append(["init", False])
                elif re.match(r"^(inline\s+)?namespace\b", head) or head.startswith('extern ""'):
                    stack.append(["ns", True])
                    heading = False
                    stmt = ""
                elif re.match(r"^(template\s*<.*>\s*)?(class|struct|union)\b", head) and "(" not in head:
                    if public and counts_as_declaration(head):
                        count(stmt_doc, head)
                    keyword = re.sub(r"^template\s*<.*>\s*", "", head).split()[0]
                    stack.append(["class", keyword in ("struct", "union")])
                    heading = False
                    stmt = ""
                else:
                    # A function body or an enum's list: the statement is a declaration;
                    # its inside is not.
                    if public and counts_as_declaration(head):
                        count(stmt_doc, head)
                    stack.append(["body", False])
            elif ch == "}":
                stack.pop()
                heading = False
                stmt = ""
            elif ch == ";":
                if stmt.strip() != ";" and public and counts_as_declaration(stmt):
                    count(stmt_doc, stmt)
                stmt = ""
        if stmt:
            stmt += " "
    return decls, documented


def layers(root):
    figures = {name: [0, 0, 0, 0] for name, _ in LAYERS}
    for rel, path in sources(root):
        name = layer_of(rel)
        if name is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        row = figures[name]
        row[0] += 1
        row[1] += text.count("\n")
        if rel.endswith((".hpp", ".h")) and name not in ("tests", "bench"):
            d, doc = scan_header(text)
            row[2] += d
            row[3] += doc
    print(f"{'layer':14} {'files':>6} {'lines':>7} {'public':>7} {'documented':>11}")
    total = [0, 0, 0, 0]
    for name, _ in LAYERS:
        files, lines, decls, doc = figures[name]
        share = f"{100 * doc / decls:.0f}%" if decls else "-"
        print(f"{name:14} {files:6} {lines:7} {decls:7} {doc:6} {share:>4}")
        for k in range(4):
            total[k] += figures[name][k]
    share = f"{100 * total[3] / total[2]:.0f}%" if total[2] else "-"
    print(f"{'all':14} {total[0]:6} {total[1]:7} {total[2]:7} {total[3]:6} {share:>4}")


def launch(log, cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    rc = subprocess.call(cmd)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    source = next((a for a in reversed(cmd) if a.endswith((".cpp", ".cc"))), "-")
    with open(log, "a", encoding="utf-8") as f:
        f.write(f"{cpu:.3f}\t{os.path.abspath(source) if source != '-' else '-'}\n")
    return rc


def compile_figures(log, root):
    root = os.path.abspath(root)
    per = {}
    total = 0.0
    with open(log, encoding="utf-8") as f:
        for line in f:
            cpu, source = line.rstrip("\n").split("\t")
            cpu = float(cpu)
            total += cpu
            rel = os.path.relpath(source, root) if source != "-" else "-"
            name = layer_of(rel) or "other"
            per.setdefault(name, [0, 0.0])
            per[name][0] += 1
            per[name][1] += cpu
    print(f"{'layer':14} {'units':>6} {'cpu s':>8}")
    for name, (n, cpu) in sorted(per.items(), key=lambda kv: -kv[1][1]):
        print(f"{name:14} {n:6} {cpu:8.1f}")
    print(f"{'all':14} {sum(n for n, _ in per.values()):6} {total:8.1f}")


def main(argv):
    if len(argv) >= 2 and argv[1] == "layers":
        layers(argv[2] if len(argv) > 2 else ".")
    elif len(argv) >= 3 and argv[1] == "compile":
        compile_figures(argv[2], argv[3] if len(argv) > 3 else ".")
    elif len(argv) >= 4 and argv[1] == "launch":
        return launch(argv[2], argv[3:])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
