#!/usr/bin/env python3
"""Lists source files over a line limit and functions over a length limit.

A function is counted from the line that opens its body to the line of its closing brace; a body is
a brace block that follows a parameter list ")" (optionally with const, noexcept, override, an
initialiser list or a trailing return type) at namespace or class scope, or a lambda assigned at
namespace scope. Comments and string literals are skipped so braces inside them do not count.

    python3 tools/measure/code_shape.py [--file-limit 600] [--function-limit 80] [paths...]
"""
import argparse
import os
import re
import sys

SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")
SKIP_DIRS = {"build", ".git", "third_party", "out"}


def strip_comments_and_strings(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""' + "\n" * text.count("\n", i, end))
                i = end
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            if c == "'" and i > 0 and (text[i - 1].isalnum()):
                out.append(c)  # digit separator such as 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


HEAD_RE = re.compile(r"\)\s*(const|noexcept|override|final|mutable|->[^{;]*|:[^;{}]*|\s)*$", re.S)


def functions(path):
    text = strip_comments_and_strings(open(path, encoding="utf-8", errors="replace").read())
    results = []
    stack = []  # (kind, start_line, name)
    line = 1
    last_cut = 0
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c == "{":
            head = text[last_cut:i]
            in_function = any(kind == "fn" for kind, _, _ in stack)
            kind = "block"
            name = ""
            if not in_function and HEAD_RE.search(head):
                kind = "fn"
                m = re.search(r"([~\w:<>]+)\s*\([^()]*(\([^()]*\)[^()]*)*\)[^()]*$", head, re.S)
                name = m.group(1) if m else head.strip().splitlines()[-1][:60]
            stack.append((kind, line, name))
            last_cut = i + 1
        elif c == "}":
            if stack:
                kind, start, name = stack.pop()
                if kind == "fn":
                    results.append((name, start, line, line - start + 1))
            last_cut = i + 1
        elif c == ";":
            last_cut = i + 1
    return results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--file-limit", type=int, default=600)
    ap.add_argument("--function-limit", type=int, default=80)
    ap.add_argument("paths", nargs="*", default=["."])
    args = ap.parse_args()
    files = []
    for root in args.paths:
        if os.path.isfile(root):
            files.append(root)
            continue
        for d, dirs, names in os.walk(root):
            dirs[:] = sorted(x for x in dirs if x not in SKIP_DIRS and not x.startswith("build"))
            files += [os.path.join(d, x) for x in sorted(names) if x.endswith(SOURCE_EXT)]
    long_files = []
    long_functions = []
    for f in files:
        count = sum(1 for _ in open(f, encoding="utf-8", errors="replace"))
        if count > args.file_limit:
            long_files.append((count, f))
        for name, start, end, length in functions(f):
            if length > args.function_limit:
                long_functions.append((length, f, start, name))
    print(f"files over {args.file_limit} lines: {len(long_files)}")
    for count, f in sorted(long_files, reverse=True):
        print(f"  {count:5d}  {f}")
    print(f"functions over {args.function_limit} lines: {len(long_functions)}")
    for length, f, start, name in sorted(long_functions, reverse=True):
        print(f"  {length:5d}  {f}:{start}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
