#!/usr/bin/env python3
"""Rewrites JSON data files in the house style: two-space indents, lists of
plain values (vectors, colours) kept on one line."""
import json
import re
import sys


def format_json(data):
    text = json.dumps(data, indent=2, ensure_ascii=False)
    # A list holding only numbers, strings, booleans or null goes on one line.
    scalar_list = re.compile(r'\[\s*((?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null)(?:,\s*(?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null))*)\s*\]')
    return scalar_list.sub(lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text) + "\n"


if __name__ == "__main__":
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        with open(path, "w", encoding="utf-8") as f:
            f.write(format_json(data))
