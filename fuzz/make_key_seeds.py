#!/usr/bin/env python3
"""Writes the seeds of fuzz_keys and fuzz_diagram: key scripts in the
key-script grammar (names, NAME*N, quoted texts) encoded one byte a key as
the monkey reads them (fuzz/monkey_input.h): a plain key is its code, an
extended key 0x80 plus its scan code. A diagram seed is a byte of skip
count and screen size, the count of key bytes, a data file and its keys
(fuzz/diagram_input.h). Run it
from the repository root after changing a seed."""
import pathlib
import shlex

PLAIN = {"Esc": 27, "Enter": 13, "Backspace": 8, "Tab": 9, "Space": 32,
         "Ctrl+f": 6, "Ctrl+k": 11, "S": 83}
SCAN = {"F1": 59, "F2": 60, "F3": 61, "F4": 62, "F5": 63, "F6": 64, "F7": 65,
        "F8": 66, "F9": 67, "F10": 68, "Home": 71, "Up": 72, "PgUp": 73,
        "Left": 75, "Right": 77, "End": 79, "Down": 80, "PgDn": 81, "Ins": 82,
        "Del": 83, "Alt+p": 25, "Alt+f": 33, "Alt+n": 49, "Alt+F1": 104,
        "Alt+F2": 105, "Alt+F5": 108}

# The menu numbers the scratch directory's files: 1 determination_v.dat,
# 2 flat.dat, 3 one.dat, 4 same_time.dat, 5 algol_secondary.p, 6 v_ecl.sec.
SEEDS = {
    "determination": '"1" Enter F3 F4 Left*5 PgUp Right*15 PgDn F10 Alt+f Alt+p Alt+p '
                     'Ctrl+f End Esc',
    "cleaning": '"1" Enter F7 Right*8 Down*8 Del Ctrl+k Right*30 Del Ctrl+f F6 Ctrl+f '
                'Alt+F5 Ctrl+f Ctrl+k Left*10 Esc Ctrl+f End "5" Enter F3 Ctrl+k Esc Esc End Esc',
    "scales": '"6" Enter Left*4 Up*4 Right*6 Down*6 F8 Left*3 Up*3 Right Down F8 F7 '
              'Home F1 Space Alt+n Space F9 Alt+F1 Alt+F2 End Esc',
    "stages": '"1" Enter F3 F9 Right*3 F4 PgDn PgUp F10 Esc Esc Esc Esc F3 F4 F10 F5 '
              'F3 Alt+F5 Home Esc',
    "small_files": '"2" Enter F3 F4 PgUp PgDn F10 Alt+f Ctrl+f End "3" Enter Space F3 End '
                   '"4" Enter F3 Right F4 Left PgUp Right*2 PgDn F10 Alt+f Ctrl+f Esc Esc End '
                   '"9" Enter "x" Enter Esc',
}

# Data files for one diagram run each, with the keys pressed on them.
EVERY_KEY = ('F1 Space Left*3 Down*3 F8 Left Up F7 F7 Right*2 Del Alt+n Space '
             'Ctrl+k Right*9 Del Ctrl+f F6 Ctrl+f Alt+F5 Home F3 Right*2 F4 PgUp Right*2 '
             'PgDn F10 Alt+f Alt+p Ctrl+f Esc*6')
DIAGRAM_SEEDS = {
    "determination_v": ("tests/data/determination_v.dat", EVERY_KEY),
    "title_and_header": ("examples/algol_secondary.p", EVERY_KEY),
    "one_time": (b"5 10.1\n5 10.3\n5 10.2\n", EVERY_KEY),
    "tiny_screen": ("tests/data/determination_v.dat", EVERY_KEY, 0x04),
    "huge_values": (b"1e15 1.7e308\n-1e15 -1.7e308\n1e-300 1e-300\n2e15 5\n",
                    "Down*20 Up*3 F8 Up*5 " + EVERY_KEY),
}


def encode(script):
    out = bytearray()
    for token in shlex.split(script, posix=False):
        if token.startswith('"'):
            out += token.strip('"').encode()
            continue
        name, _, repeat = token.partition("*")
        count = int(repeat) if repeat else 1
        if name in PLAIN:
            out += bytes([PLAIN[name]]) * count
        else:
            out += bytes([0x80 + SCAN[name]]) * count
    return bytes(out)


def main():
    folder = pathlib.Path("fuzz/seeds/fuzz_keys")
    folder.mkdir(parents=True, exist_ok=True)
    for name, script in SEEDS.items():
        (folder / name).write_bytes(encode(script))
    folder = pathlib.Path("fuzz/seeds/fuzz_diagram")
    folder.mkdir(parents=True, exist_ok=True)
    for name, (data, script, *screen) in DIAGRAM_SEEDS.items():
        content = data if isinstance(data, bytes) else pathlib.Path(data).read_bytes()
        keys = encode(script)
        assert len(keys) < 256
        (folder / name).write_bytes(bytes([screen[0] if screen else 0, len(keys)]) + content + keys)


if __name__ == "__main__":
    main()
