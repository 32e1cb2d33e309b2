#!/usr/bin/env python3
"""Writes the browser page's own words in every language Kolo speaks as one script,
kolo_words.js, which web/index.html loads before anything else:

    web/page_words.py OUT.js po/de.po po/ru.po ...

The words are the page's messages in each catalogue (those whose references name
web/index.html, gathered there from its pageWord("...") calls by scripts/update-po.sh);
each language is named by its file (de.po: "de"). Untranslated and fuzzy messages are left
out, so the page shows their English, as the game does."""

import json
import sys
from pathlib import Path


def unquote(text):
    body = text.strip()[1:-1]
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\":
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}[body[i + 1]])
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def messages(po):
    """(references, flags, fields) of each entry of a .po file."""
    entry = {"refs": [], "flags": [], "fields": {}}
    key = None
    for line in po.read_text(encoding="utf-8").splitlines() + [""]:
        if not line.strip():
            if entry["fields"]:
                yield entry
            entry, key = {"refs": [], "flags": [], "fields": {}}, None
        elif line.startswith("#:"):
            entry["refs"] += line[2:].split()
        elif line.startswith("#,"):
            entry["flags"] += [f.strip() for f in line[2:].split(",")]
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            entry["fields"][key] += unquote(line)
        else:
            key, _, value = line.partition(" ")
            entry["fields"][key] = unquote(value)


def page_words(po):
    words = {}
    for entry in messages(po):
        fields = entry["fields"]
        on_page = any(ref.startswith("web/index.html:") for ref in entry["refs"])
        if on_page and "fuzzy" not in entry["flags"] and fields.get("msgstr"):
            words[fields["msgid"]] = fields["msgstr"]
    return words


def main():
    out, catalogues = Path(sys.argv[1]), [Path(p) for p in sys.argv[2:]]
    table = {po.stem: page_words(po) for po in sorted(catalogues)}
    out.write_text("// Made by web/page_words.py from po/: the page's own words.\n"
                   "var KOLO_PAGE_WORDS = " + json.dumps(table, ensure_ascii=False, indent=1,
                                                         sort_keys=True) + ";\n",
                   encoding="utf-8")


if __name__ == "__main__":
    main()
