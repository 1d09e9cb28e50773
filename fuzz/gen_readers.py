#!/usr/bin/env python3
"""Writes fuzz/readers/<group>_fuzz.cpp: one fuzz target per feature (and one for core)
that hands every JSON object and value of an input to every reply reader its headers
declare (static fromJson-like members and free functions taking one JSON argument; any
other argument gets its default value).

  python3 fuzz/gen_readers.py            # from the project root
  python3 fuzz/gen_readers.py --check    # exit 1 when the written targets are out of date

A reader that cannot be called from outside its file (declared but private, or
ambiguous with a default argument) goes by its qualified name into fuzz/readers/skipped.txt.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "fuzz", "readers")

DECL = re.compile(
    r"(?P<static>\bstatic\s+)?(?:\[\[nodiscard\]\]\s*)?(?:inline\s+)?(?P<ret>[A-Za-z_][\w:<>, *&]*?)\s+"
    r"(?P<name>[A-Za-z_]\w*)\s*\((?P<params>[^;{()]*\bjson::(?:Object|Value)\b[^;{()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?[;{]")
JSON_PARAM = re.compile(r"^const\s+json::(?P<kind>Object|Value)\s*&\s*\w*$")


def split_params(params):
    out, depth, cur = [], 0, ""
    for c in params:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        if c == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        out.append(cur.strip())
    return out


def call_args(params):
    """The arguments of a call: the one JSON parameter gets the input, every other one a
    default value; None when the reader cannot be called that way (two JSON parameters, a
    pointer or a non-const reference, a callable)."""
    args, kind = [], None
    for p in split_params(params):
        if "=" in p:
            if kind is not None:
                break  # the rest have defaults
            p = p.split("=", 1)[0].strip()
        m = JSON_PARAM.match(p)
        if m:
            if kind is not None:
                return None
            kind = m.group("kind")
            args.append("object" if kind == "Object" else "value")
            continue
        if "json::" in p or "*" in p or "function" in p or "&&" in p:
            return None
        if "&" in p and not p.startswith("const "):
            return None
        args.append("{}")
    if kind is None:
        return None
    return kind, ", ".join(args)


SKIP_NAMES = {"operator", "if", "while", "for", "switch", "return"}


def strip(text):
    # comments, strings and character literals out; newlines kept so positions stay close
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'R"\((.*?)\)"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])+'", "' '", text)
    return text


def scopes_at(text):
    """For each opening brace: the scope it opens (kind, name); kind is namespace, class or block."""
    out = []  # (position, kind, name, template)
    head = re.compile(r"(?:(template\s*<[^{;]*>)\s*)?\b(namespace|class|struct|union|enum(?:\s+class)?)\s*([A-Za-z_][\w:]*)?[^;{()]*$")
    for i, c in enumerate(text):
        if c == "{":
            start = max(text.rfind(";", 0, i), text.rfind("}", 0, i), text.rfind("{", 0, i)) + 1
            m = head.search(text[start:i])
            if m:
                kind = m.group(2)
                kind = "namespace" if kind == "namespace" else ("enum" if kind.startswith("enum") else "class")
                out.append((i, kind, m.group(3) or "", bool(m.group(1))))
            else:
                out.append((i, "block", "", False))
    return out


def readers_of(path):
    text = strip(open(path, encoding="utf-8").read())
    opens = {p: (k, n, t) for p, k, n, t in scopes_at(text)}
    found = []
    stack = []
    pos = 0
    matches = {m.start("name"): m for m in DECL.finditer(text)}
    for i, c in enumerate(text):
        if c == "{":
            stack.append(opens.get(i, ("block", "", False)))
        elif c == "}":
            if stack:
                stack.pop()
        m = matches.get(i)
        if not m:
            continue
        name = m.group("name")
        if name in SKIP_NAMES:
            continue
        if any(k in ("block", "enum") for k, _, _ in stack) or any(t for _, _, t in stack):
            continue
        # a template just before the declaration
        before = text[max(0, m.start() - 200):m.start()]
        if re.search(r"template\s*<[^;{}]*>\s*$", before):
            continue
        in_class = any(k == "class" for k, _, _ in stack)
        if in_class and not m.group("static"):
            continue
        names = [n for k, n, _ in stack if n]
        if any(k == "namespace" and not n for k, n, _ in stack):
            continue  # anonymous namespace
        ret = m.group("ret").strip()
        if ret in ("void", "return", "else") or ret.endswith("return"):
            continue
        call = call_args(m.group("params"))
        if call is None:
            continue
        qual = "::".join(names + [name])
        found.append((qual, call[1]))
    return found


def groups():
    out = {}
    features = os.path.join(ROOT, "app", "features")
    for group in sorted(os.listdir(features)):
        base = os.path.join(features, group)
        if os.path.isdir(base):
            out[group] = base
    out["core"] = os.path.join(ROOT, "app", "core")
    return out


def render(group, headers):
    lines = [
        "// Generated by fuzz/gen_readers.py: every reply reader of this part of the program,",
        "// handed every object and value of an input. Do not edit; run the generator again.",
        '#include "fuzz/reader_driver.h"',
        "",
    ]
    skipped = set()
    skip_file = os.path.join(OUT, "skipped.txt")
    if os.path.exists(skip_file):
        skipped = {l.strip() for l in open(skip_file) if l.strip() and not l.startswith("#")}
    calls = []
    incs = []
    for h, readers in headers:
        rel = os.path.relpath(h, ROOT)
        own = [(q, k) for q, k in readers if q not in skipped]
        if not own:
            continue
        incs.append('#include "%s"' % rel)
        for q, args in own:
            calls.append("    fuzzing::attempt([&] { fuzzing::drop(%s(%s)); });" % (q, args))
    lines += sorted(set(incs))
    lines += [
        "",
        "namespace {",
        "",
        "void readAll(const json::Value& value, const json::Object& object) {",
    ]
    lines += calls
    lines += [
        "}",
        "",
        "}  // namespace",
        "",
        'extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::runReaders(data, size, &readAll); }',
        "",
    ]
    return "\n".join(lines), len(calls)


def main():
    os.makedirs(OUT, exist_ok=True)
    stale = False
    total = 0
    for group, base in groups().items():
        headers = []
        for d, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(".h"):
                    p = os.path.join(d, f)
                    r = readers_of(p)
                    if r:
                        headers.append((p, r))
        headers.sort()
        text, n = render(group, headers)
        if n == 0:
            continue
        total += n
        path = os.path.join(OUT, group + "_readers_fuzz.cpp")
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale = True
            if "--check" not in sys.argv:
                open(path, "w", encoding="utf-8").write(text)
    print("%d readers" % total)
    if "--check" in sys.argv and stale:
        print("the reader fuzz targets are out of date: run python3 fuzz/gen_readers.py")
        sys.exit(1)


if __name__ == "__main__":
    main()
