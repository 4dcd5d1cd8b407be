#!/usr/bin/python3
"""Prints the characters the game can show, one code point a line, for pyftsubset's --unicodes-file:
printable ASCII (numbers, names and the game's texts) and every other character its sources spell.

    web/font-characters.py SOURCE-FOLDER
"""
import pathlib
import sys

characters = set(range(0x20, 0x7F))
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*")):
    if path.suffix in (".cpp", ".h"):
        characters.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
for c in sorted(characters):
    print(f"U+{c:04X}")
