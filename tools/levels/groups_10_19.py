"""Layouts of groups 10-19 (levels 51-100). See make_levels.py for the builder."""
from level_builder import Level


def levels():
    L = Level
    out = []
    return out
