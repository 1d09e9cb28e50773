#!/usr/bin/env python3
"""Writes fuzz/readers/<group>_fuzz.cpp: one fuzz target per feature (and one for core)
that hands every JSON object and value of an input to every reply reader its headers
declare: each free or public static function with a `const json::Object&`, `json::Value&`,
`json::Array&` or `const json::Value*` parameter (each such parameter gets the input, a key a
key, an out-parameter a fresh local, any other argument its default or an empty value), and
a template reader once for each type the program uses it with.

  python3 fuzz/gen_readers.py            # from the project root
  python3 fuzz/gen_readers.py --check    # exit 1 when the written targets are out of date

Both fail (exit 1) on a reader that no target calls: one that cannot be called from outside
(it takes a callable or a pointer) goes by its qualified name, with its reason, into
fuzz/readers/skipped.txt.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if "--root" in sys.argv:  # another tree (a test's fixture)
    ROOT = os.path.abspath(sys.argv[sys.argv.index("--root") + 1])
OUT = os.path.join(ROOT, "fuzz", "readers")

# A name, perhaps with explicit template arguments, and its opening parenthesis.
CALLEE = re.compile(r"\b(?P<name>[A-Za-z_]\w*)\s*(?P<targs><[^;{}()]*>)?\s*\(")
# What may follow a declaration's parameter list.
AFTER = re.compile(r"\s*(?:const\b\s*)?(?:noexcept\b\s*(?:\([^()]*\)\s*)?)?(?:(?:override|final)\b\s*)*"
                   r"(?:->\s*[^;{=]+)?(?P<pure>=\s*(?:0|delete|default)\s*)?(?P<end>[;{])")
ACCESS = re.compile(r"\b(public|private|protected)\s*:(?!:)")
# A parameter through which a reader is handed what it reads.
READ_PARAM = re.compile(r"^const\s+json::(?P<kind>Object|Value|Array)\s*(?P<ptr>[&*])\s*\w*$")
SPECIFIERS = re.compile(r"\b(?:static|inline|constexpr|virtual|explicit|extern|friend|\[\[\w+\]\])\s*")


def split_params(params):
    out, depth, cur = [], 0, ""
    for c in params:
        if c in "<({[":
            depth += 1
        elif c in ">)}]":
            depth -= 1
        if c == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        out.append(cur.strip())
    return out


def without_default(param):
    depth = 0
    for i, c in enumerate(param):
        if c in "<({[":
            depth += 1
        elif c in ">)}]":
            depth -= 1
        elif c == "=" and depth == 0 and param[i + 1:i + 2] != "=":
            return param[:i].strip(), True
    return param.strip(), False


def param_type(param):
    """The parameter's type without its name."""
    m = re.match(r"^(?P<type>.*?[\s&*>])(?P<name>[A-Za-z_]\w*)$", param)
    if m and m.group("name") not in ("int", "bool", "char", "long", "short", "unsigned", "double", "float", "qint64", "quint64"):
        return m.group("type").strip()
    return param.strip()


def call_args(params):
    """How to call a reader: (statements before the call, the arguments), or the reason it
    cannot be called from outside. Each JSON parameter gets the input; every other one a
    plain value (a key for a key, a fresh local for an out-parameter)."""
    args, pre, reading = [], [], False
    for p in split_params(params):
        p, defaulted = without_default(p)
        m = READ_PARAM.match(p)
        if m:
            reading = True
            kind = m.group("kind")
            arg = {"Object": "object", "Value": "value", "Array": "value.toArray()"}[kind]
            args.append(("&" + arg) if m.group("ptr") == "*" else arg)
            continue
        if defaulted:
            if reading:
                break  # the rest have defaults
            args.append("{}")
            continue
        t = param_type(p)
        if "function" in t or "&&" in t:
            return None, "takes a callable or a temporary (%s)" % p
        if "json::" in p:
            return None, "takes a JSON value it does not only read (%s)" % p
        if re.match(r"^const\s+char\s*\*$", t):
            args.append('"id"')
        elif t.startswith("std::initializer_list<const char"):
            args.append('{"id"}')
        elif "*" in t:
            return None, "takes a pointer (%s)" % p
        elif t.endswith("&") and not t.startswith("const "):
            local = "out%d" % len(pre)
            pre.append("%s %s{};" % (t[:-1].strip(), local))
            args.append(local)
        else:
            args.append("{}")
    if not reading:
        return None, "reads no JSON"
    return (pre, ", ".join(args)), None


SKIP_NAMES = {"operator", "if", "while", "for", "switch", "return", "sizeof", "decltype", "static_assert", "alignof"}


def strip(text):
    # comments, strings and character literals out; newlines kept so positions stay close
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'R"\((.*?)\)"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])+'", "' '", text)
    return text


def scopes_at(text):
    """For each opening brace: the scope it opens (kind, name, template, struct); kind is
    namespace, class, enum or block."""
    out = {}
    head = re.compile(r"(?:(template\s*<[^{;]*>)\s*)?\b(namespace|class|struct|union|enum(?:\s+class)?)\s*([A-Za-z_][\w:]*)?[^;{()]*$")
    for i, c in enumerate(text):
        if c == "{":
            start = max(text.rfind(";", 0, i), text.rfind("}", 0, i), text.rfind("{", 0, i)) + 1
            m = head.search(text[start:i])
            if m:
                kind = m.group(2)
                struct = kind in ("struct", "union")
                kind = "namespace" if kind == "namespace" else ("enum" if kind.startswith("enum") else "class")
                out[i] = (kind, m.group(3) or "", bool(m.group(1)), struct)
            else:
                out[i] = ("block", "", False, False)
    return out


def closing(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        c = text[i]
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
        elif c in ";{}":
            return None
    return None


def template_before(text, at):
    """True when the declaration that ends at `at` starts with a template head."""
    return re.search(r"template\s*<[^;{}]*>\s*(?:[\w:<>,\s*&\[\]]*)$", text[:at]) is not None


class Scope:
    def __init__(self, kind, name, template, struct, visible):
        self.kind, self.name, self.template = kind, name, template
        self.access = "public" if struct or kind != "class" else "private"
        self.visible = visible


def readers_of(path):
    """Every reader a header declares: (qualified name, template, params, returns) for the
    ones callable from outside, and (qualified name, why) for those that are not."""
    text = strip(open(path, encoding="utf-8").read())
    opens = scopes_at(text)
    events = {}
    for m in CALLEE.finditer(text):
        events.setdefault(m.start("name"), m)
    access = {m.start(): m.group(1) for m in ACCESS.finditer(text)}
    found, refused = [], []
    stack = []
    for i, c in enumerate(text):
        if c == "{":
            kind, name, template, struct = opens.get(i, ("block", "", False, False))
            parent_visible = all(s.visible for s in stack) and (not stack or stack[-1].kind != "class" or stack[-1].access == "public")
            stack.append(Scope(kind, name, template, struct, parent_visible))
        elif c == "}":
            if stack:
                stack.pop()
        if i in access and stack and stack[-1].kind == "class":
            stack[-1].access = access[i]
        m = events.get(i)
        if not m:
            continue
        name = m.group("name")
        if name in SKIP_NAMES or m.group("targs"):
            continue
        if any(s.kind in ("block", "enum") for s in stack) or any(s.template for s in stack):
            continue
        if any(s.kind == "namespace" and not s.name for s in stack):
            continue  # anonymous namespace
        open_at = m.end() - 1
        close_at = closing(text, open_at)
        if close_at is None:
            continue
        params = text[open_at + 1:close_at]
        if not re.search(r"\bjson::(?:Object|Value|Array)\b", params):
            continue
        after = AFTER.match(text, close_at + 1)
        if not after or after.group("pure"):
            continue
        begin = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start()))
        label = max((a for a in access if begin < a < m.start()), default=None)
        if label is not None:
            begin = text.index(":", label)
        head = text[begin + 1:m.start()]
        is_template = bool(re.search(r"\btemplate\s*<", head))
        head = re.sub(r"\btemplate\s*<(?:[^<>;{}]|<[^<>;{}]*>)*>", " ", head)
        static = bool(re.search(r"\bstatic\b", head))
        friend = bool(re.search(r"\bfriend\b", head))
        ret = SPECIFIERS.sub(" ", head).strip()
        if not ret or "=" in ret or "(" in ret or re.search(r"\breturn\b|\belse\b|\bnew\b|\bco_\w+\b", ret):
            continue  # a call, a constructor or an expression, not a declaration
        in_class = any(s.kind == "class" for s in stack)
        if friend or (in_class and not static):
            continue  # needs an object of its class
        names = [s.name for s in stack if s.name]
        qual = "::".join(names + [name])
        if in_class and (stack[-1].access != "public" or not all(s.visible for s in stack)):
            continue  # not callable from outside its class
        if not any(READ_PARAM.match(without_default(p)[0]) for p in split_params(params)):
            continue  # takes JSON to send or keep, not to read
        call, why = call_args(params)
        if call is None:
            refused.append((qual, why))
            continue
        found.append((qual, is_template, call, ret))
    return found, refused


TYPE_DEF = r"\b(?:struct|class|enum\s+class|enum|using)\s+%s\b\s*(?:final\b\s*)?[{:=]"


def header_defining(type_name, headers_text):
    """The header that defines a type, and the type's name qualified by its namespaces."""
    pattern = re.compile(TYPE_DEF % re.escape(type_name))
    for path, text in headers_text:
        m = pattern.search(text)
        if not m:
            continue
        opens = scopes_at(text)
        stack = []
        for i in range(m.start()):
            if text[i] == "{":
                stack.append(opens.get(i, ("block", "", False, False)))
            elif text[i] == "}" and stack:
                stack.pop()
        names = [n for k, n, _, _ in stack if n and k in ("namespace", "class")]
        return path, "::".join(names + [type_name])
    return None


def instantiations(name, sources):
    """The concrete template arguments a template reader is used with in the program."""
    found = set()
    pattern = re.compile(r"\b%s<(?P<args>[A-Za-z_][\w:]*)>\s*\(" % re.escape(name))
    for text in sources:
        for m in pattern.finditer(text):
            a = m.group("args")
            if re.fullmatch(r"[A-Z]", a):
                continue  # another template's own parameter
            found.add(a)
    return sorted(found)


def groups():
    out = {}
    features = os.path.join(ROOT, "app", "features")
    for group in sorted(os.listdir(features)):
        base = os.path.join(features, group)
        if os.path.isdir(base):
            out[group] = base
    out["core"] = os.path.join(ROOT, "app", "core")
    return out


def load_skipped():
    """The readers left out on purpose, each with its reason: "name  # why"."""
    skip_file = os.path.join(OUT, "skipped.txt")
    out = {}
    if os.path.exists(skip_file):
        for line in open(skip_file, encoding="utf-8"):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, why = line.partition("#")
            out[name.strip()] = why.strip()
    return out


def render(group, headers, skipped, resolve):
    lines = [
        "// Generated by fuzz/gen_readers.py: every reply reader of this part of the program,",
        "// handed every object and value of an input. Do not edit; run the generator again.",
        '#include "fuzz/reader_driver.h"',
        "",
    ]
    calls, incs, missing = [], set(), []
    for h, readers in headers:
        rel = os.path.relpath(h, ROOT)
        for q, is_template, (pre, args), ret in readers:
            if q in skipped:
                continue
            targets = [None]
            if is_template:
                targets = []
                for a in resolve.instances(q.split("::")[-1]):
                    defined = resolve.header_of(a)
                    if defined is None:
                        continue
                    incs.add('#include "%s"' % os.path.relpath(defined[0], ROOT))
                    targets.append(defined[1])
                if not targets:
                    missing.append((q, "a template used with no concrete type in the program"))
                    continue
            incs.add('#include "%s"' % rel)
            for t in targets:
                callee = q if t is None else "%s<%s>" % (q, t)
                call = "%s(%s)" % (callee, args)
                body = " ".join(pre + [("%s;" % call) if ret == "void" else "fuzzing::drop(%s);" % call])
                calls.append("    fuzzing::attempt([&] { %s });" % body)
    lines += sorted(incs)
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
    return "\n".join(lines), len(calls), missing


class Resolver:
    """Finds the concrete types a template reader is used with, and their headers."""

    def __init__(self):
        self.headers, self.sources = [], []
        for d, _, files in os.walk(os.path.join(ROOT, "app")):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    p = os.path.join(d, f)
                    t = strip(open(p, encoding="utf-8").read())
                    self.sources.append(t)
                    if f.endswith(".h"):
                        self.headers.append((p, t))
        self.headers.sort()

    def instances(self, name):
        return instantiations(name, self.sources)

    def header_of(self, type_name):
        return header_defining(type_name.split("::")[-1], self.headers)


def main():
    if "--check" not in sys.argv:
        os.makedirs(OUT, exist_ok=True)
    stale = False
    total = 0
    skipped = load_skipped()
    resolve = Resolver()
    missing, seen = [], set()
    written = set()
    for group, base in groups().items():
        headers = []
        for d, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(".h"):
                    p = os.path.join(d, f)
                    r, refused = readers_of(p)
                    for q, why in refused:
                        seen.add(q)
                        if q not in skipped:
                            missing.append((os.path.relpath(p, ROOT), q, why))
                    seen.update(q for q, _, _, _ in r)
                    if r:
                        headers.append((p, r))
        headers.sort()
        text, n, unmade = render(group, headers, skipped, resolve)
        missing += [(group, q, why) for q, why in unmade if q not in skipped]
        if n == 0:
            continue
        total += n
        path = os.path.join(OUT, group + "_readers_fuzz.cpp")
        written.add(path)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale = True
            if "--check" not in sys.argv:
                open(path, "w", encoding="utf-8").write(text)
    for f in os.listdir(OUT) if os.path.isdir(OUT) else []:
        p = os.path.join(OUT, f)
        if f.endswith("_readers_fuzz.cpp") and p not in written:
            stale = True
            if "--check" not in sys.argv:
                os.remove(p)
    print("%d reader calls" % total)
    ok = True
    for where, q, why in missing:
        print("%s: %s is a reader no target calls: %s (call it, or name it in fuzz/readers/skipped.txt with the reason)"
              % (where, q, why))
        ok = False
    for q in sorted(set(skipped) - seen):
        print("fuzz/readers/skipped.txt: %s is no reader any more" % q)
        ok = False
    if "--check" in sys.argv and stale:
        print("the reader fuzz targets are out of date: run python3 fuzz/gen_readers.py")
        ok = False
    if not ok:
        sys.exit(1)


if __name__ == "__main__":
    main()
