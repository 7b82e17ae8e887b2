#!/usr/bin/env python3
"""Writes the packaged levels, data/Prefabs/Level/Level_<group>_<sub>.json.

The layouts are the design: each level is a short list of pieces on the 15 x 26 table, built with
the Level builder (level_builder.py). Groups 0-9 are laid out in groups_00_09.py, groups 10-19 in
groups_10_19.py. Run this after changing a layout and commit the output; the level checker
(carom level check) and the stored solutions (data/Solutions) must pass afterwards.
Usage: make_levels.py [Level_G_S ...]   (no names: every level)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import groups_00_09  # noqa: E402
import groups_10_19  # noqa: E402
from level_builder import ROOT  # noqa: E402


def levels():
    return groups_00_09.levels() + groups_10_19.levels()


def main():
    os.makedirs(ROOT, exist_ok=True)
    only = set(sys.argv[1:])
    for lv in levels():
        name = f"Level_{lv.group}_{lv.sub}"
        if only and name not in only:
            continue
        with open(os.path.join(ROOT, name + ".json"), "w") as f:
            json.dump(lv.build(), f, indent=1)
            f.write("\n")
        print("wrote", name)


if __name__ == "__main__":
    main()
