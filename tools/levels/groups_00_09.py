"""Layouts of groups 0-9 (the first fifty levels). See make_levels.py for the builder."""
from level_builder import Level


def levels():
    L = Level
    out = []
    # Group 0: open tables — learn to aim and pull.
    out.append(L(0, 1, "First pin").pin(0, 2))
    out.append(L(0, 2, "Two apart").pins((-2.5, 3), (2.5, 3)))
    out.append(L(0, 3, "Triangle").pins((0, 2), (-0.8, 3.4), (0.8, 3.4)))
    out.append(L(0, 4, "Far corners").pins((-4.5, 8), (4.5, 8), (0, 5)))
    out.append(L(0, 5, "Diamond run").diamonds((0, -6), (0, -3), (0, 0), (0, 3), (0, 6)))
    # Group 1: ordinary walls — bank shots.
    out.append(L(1, 1, "Round the wall").wall(-6.5, 2, 2, 2).pin(-3, 7))
    out.append(L(1, 2, "Side pocket").wall(-6.5, 4, 1, 4).pins((-4, 8), (-2, 9)))
    out.append(L(1, 3, "Corridor").wall(-2, -3, -2, 8).wall(2, -3, 2, 8).pins((0, 10), (-5, 9), (5, 9)))
    out.append(L(1, 4, "Bank off the side").wall(-1.5, 0, 6.5, 0).pins((3, 6), (5, 8)))
    out.append(L(1, 5, "Dog-leg").wall(-6.5, 0, 1.5, 0).pins((3.5, 3), (2, 6), (4.5, 9)))
    # Group 2: bouncy walls — they double the ball's speed.
    out.append(L(2, 1, "Springboard").wall(-3, 3, 3, 3, bounce=True).pins((-5, -4), (5, -4)))
    out.append(L(2, 2, "Trampoline side").wall(6.4, -6, 6.4, 10, t=0.6, bounce=True).pins((-4, 9), (-5, 6)))
    out.append(L(2, 3, "Two springs").wall(-5, 6, -1, 10, bounce=True).wall(1, 10, 5, 6, bounce=True).pins((0, 4), (-4, 2), (4, 2)))
    out.append(L(2, 4, "Bounce and hide").wall(-1, 1, 3, 1).wall(-6.4, 3, -6.4, 11, t=0.6, bounce=True).pins((-3, 5), (2, 9), (-2, 9)))
    out.append(L(2, 5, "Diamond springs").diamonds((0, -6), (0, -3.5), (0, -1), (0, 1.5), (0, 4)))
    # Group 3: accelerators and bombs.
    out.append(L(3, 1, "Boost pad").accelerator(0, -3, 0).pins((-1, 9), (1, 9)))
    out.append(L(3, 2, "Powder keg").bomb(0, 4).pins((-1.2, 4), (1.2, 4), (0, 5.2), (0, 2.8)))
    out.append(L(3, 3, "Fuse").bomb(-3, 2).bomb(-1.8, 3).bomb(-0.6, 4).pins((0.6, 4.6), (0.2, 5.4), (-4.2, 1.4)))
    out.append(L(3, 4, "Side boost").accelerator(0, -2, 90, force=25).wall(2, 2, 6.5, 2).pins((5, -1), (5, 0.5)))
    out.append(L(3, 5, "Keg behind the wall").wall(-3, 4, 3, 4).bomb(0, 7).pins((-1, 7), (1, 7), (0, 8.2), (-5, 0)))
    # Group 4: transport gates.
    out.append(L(4, 1, "Portal").gates((0, -4), (4.5, 8), (0, -1), (0, 1)).wall(-6.5, 4, 3, 4).pins((4.5, 10.5)))
    out.append(L(4, 2, "Shortcut").gates((-4, -6), (-4, 8), (0, -1), (1, 0)).wall(-6.5, 5, -1, 5).pins((0, 8), (2, 8)))
    out.append(L(4, 3, "Portal bounce").gates((3, -5), (-4, 6), (0, -1), (1, 1)).wall(-1, 9, 5, 9, bounce=True).pins((2, 7), (-4, 10)))
    out.append(L(4, 4, "Gate to the keg").gates((0, -3), (-4, 5), (0, -1), (0, 1)).bomb(-4, 9).pins((-3.2, 9.6), (-4.8, 9.6), (-4, 10.6)))
    out.append(L(4, 5, "Diamond portal").diamonds((0, -6), (0, -3), (0, 0), (0, 3), (0, 6)))
    # Group 5: whirlpools swallow balls and pins alike.
    out.append(L(5, 1, "Eye of the storm").whirlpool(0, 2).pins((-4, 6), (4, 6)))
    out.append(L(5, 2, "Guarded").whirlpool(0, 5).pins((0, 9), (-3, 9)))
    out.append(L(5, 3, "Twin pools").whirlpool(-3, 3).whirlpool(3, 3).pins((0, 8), (-5, 9), (5, 9)))
    out.append(L(5, 4, "Pool and keg").whirlpool(3, 1).bomb(-2, 6).pins((-2.8, 6.8), (-1.2, 6.8), (-2, 7.6)))
    out.append(L(5, 5, "Finale").wall(-6.5, 2, -1, 2).wall(6.4, 4, 6.4, 11, t=0.6, bounce=True).bomb(3, 9).whirlpool(-3, 7)
               .pins((2.2, 9.7), (3.8, 9.7), (-5, 10), (0, 5)))
    return out
