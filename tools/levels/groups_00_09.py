"""Layouts of groups 0-9 (the first fifty levels). See make_levels.py for the builder.

The ball starts at (0, -9); the fence's inner faces are at x = +-6.5 and z = +-12, so the ball's
centre reaches x = +-6 and z = +-11.5. Each group brings one idea, alone first, then mixed with
what came before:

  0  open table: aim and pull            5  whirlpools (hazards that swallow balls and pins)
  1  normal walls: one cushion, then two 6  bounce walls and portals together
  2  bounce walls                        7  bombs with walls, pockets and islands
  3  accelerators and bombs              8  portals, bombs and pools together
  4  portals                             9  everything, in shaped arenas

Sub-level 5 of every even group is a diamond level: one ball, and the diamonds of a path to
collect with it.

Sealed rooms make a prop necessary: a room closed on every side can only be reached through a
portal whose exit is inside it, by a bomb sitting in a doorway too narrow for the ball (0.8 wide
against the ball's 1.0), whose blast reaches the pins behind it, or by a pair of bombs set into a
wall, the outer one setting off the inner one. Props sit on the lines a player would try first
(straight at a pin, or one cushion off the fence), so a level is hard by its layout, not by a
hair-fine aim.
"""
from level_builder import Level

T = 1.0  # inner wall thickness; walls thinner than 0.8 can be tunnelled at the speed cap
DOOR = 0.8  # a doorway the ball cannot pass but a bomb's blast goes through


def room(lv, x1, z1, x2, z2, gaps=None, skip=(), bounce=(), t=T):
    """Walls along the rectangle x1..x2, z1..z2 (wall centre lines), corners closed.

    `gaps` maps a side ("S" at z1, "N" at z2, "W" at x1, "E" at x2) to open intervals along it;
    sides in `skip` are left out (where the fence already stands), sides in `bounce` are bouncy.
    """
    gaps = gaps or {}
    h = t / 2
    sides = {
        "S": ((x1 - h, z1), (x2 + h, z1), 0),
        "N": ((x1 - h, z2), (x2 + h, z2), 0),
        "W": ((x1, z1 - h), (x1, z2 + h), 1),
        "E": ((x2, z1 - h), (x2, z2 + h), 1),
    }
    for side, (a, b, axis) in sides.items():
        if side in skip:
            continue
        lo, hi = (a[0], b[0]) if axis == 0 else (a[1], b[1])
        lim = 7.5 if axis == 0 else 13.0  # the arena box
        lo, hi = max(lo, -lim), min(hi, lim)
        cuts = sorted(gaps.get(side, []))
        start = lo
        pieces = []
        for g0, g1 in cuts:
            pieces.append((start, g0))
            start = g1
        pieces.append((start, hi))
        for p0, p1 in pieces:
            if p1 - p0 < 0.05:
                continue
            if axis == 0:
                lv.wall(p0, a[1], p1, a[1], t=t, bounce=side in bounce)
            else:
                lv.wall(a[0], p0, a[0], p1, t=t, bounce=side in bounce)
    return lv


def ell(lv, x, z, dx, dz, t=T, bounce=False):
    """An L-shaped wall: from the corner (x, z) one arm `dx` along x, one arm `dz` along z."""
    h = t / 2 if dx > 0 else -t / 2
    lv.wall(x - h, z, x + dx, z, t=t, bounce=bounce)
    lv.wall(x, z, x, z + dz, t=t, bounce=bounce)
    return lv


def island(lv, x1, z1, x2, z2):
    """A solid block standing on the table, x1..x2 by z1..z2."""
    zc = (z1 + z2) / 2
    return lv.wall(x1, zc, x2, zc, t=z2 - z1)


def kegs(lv, x, z, nx, nz, t=0.8):
    """Two bombs set into a wall of thickness `t` whose centre line passes (x, z): one on the side
    the outward normal (nx, nz) points to, one on the other, 0.25 off the faces, so the blast of the
    outer one sets off the inner one (1.3 apart, within the 1.5 reach) through the wall."""
    d = t / 2 + 0.25
    lv.bomb(x + nx * d, z + nz * d)
    return lv.bomb(x - nx * d, z - nz * d)


def door(c):
    """A doorway of DOOR width centred at `c` along a wall, for `room`'s gaps."""
    return (c - DOOR / 2, c + DOOR / 2)


def rack(lv, x, z, rows, s=1.2):
    """A bowling rack of pins: the head pin at (x, z), each further row (away from the player, +z)
    one pin wider, pins `s` apart. A ball driven into the head pin sets the rack falling."""
    for r in range(rows):
        for k in range(r + 1):
            lv.pin(x + (k - r / 2) * s, z + r * s * 0.87)
    return lv


def levels():
    L = Level
    out = []

    # ---- Group 0: the open table — aim, pull, and the first diamonds.
    # First-shot progress falls from level to level (30, 27, 23, 21 % of the sampled shots): the
    # first rack stands straight ahead and one straight pull wins it; then a row across the table
    # (aim into it, more than one ball), pins far away, and a rack off to one side.
    out.append(rack(L(0, 1, "First pins"), 0, -3.5, 4))
    out.append(L(0, 2, "Pins in a row").pins(*[(x * 1.2, -1) for x in range(-2, 3)]))
    out.append(rack(rack(L(0, 3, "Far corners"), -4.5, 8.5, 2, s=1.0), 4.5, 8.5, 2, s=1.0)
               .pins((0, 4), (-2.5, 0), (2.5, 0)))
    out.append(rack(L(0, 4, "Off to one side"), 3, -3, 4, s=1.0))
    out.append(L(0, 5, "Diamond diagonal")
               .diamonds((1, -5.4), (2, -1.8), (3, 1.8), (4, 5.4), (5, 9)))

    # ---- Group 1: normal walls — go round them, then bank: one cushion before two.
    # Pins in the open near the start give every level an easy first hit; the last pins sit where
    # the walls keep a straight shot off them. First-shot progress falls level to level
    # (23, 22, 21, 17, 15 % of the sampled shots).
    # Round the walls: every pin has a straight line from the start, through the corridor or past
    # its near end.
    out.append(room(L(1, 1, "Corridor and wings"), -1.5, 1, 1.5, 9, skip=("S", "N"))
               .pins((0, 10.5), (-4.5, 5), (4.5, 5), (-4.8, -1), (4.8, -1)))
    # The tucked pin is out of a straight shot's reach round the wall's end: the first bank.
    out.append(room(L(1, 2, "Tucked in the corner"), -7, 7, -3.5, 7, skip=("N", "W", "E"))
               .pins((-4.5, 10), (3, 5), (3, -2), (-3, -2), (-5, 3)))
    # One cushion off a side fence: the open pins stand on the way to it.
    out.append(room(L(1, 3, "Bank behind the wall"), -3, -1, 3, -1, skip=("N", "W", "E"))
               .pins((0, 4), (-0.8, 4.8), (0.8, 4.8), (-4.5, -4), (4.5, -4)))
    # The pins just behind the wall are out of a straight shot's reach through the gap: a cushion
    # (the far fence, or a side fence at a shallow angle) brings the ball to them.
    out.append(room(L(1, 4, "Off the far cushion"), -7, 2, 7, 2, gaps={"S": [(-2.5, 2.5)]}, skip=("N", "W", "E"))
               .pins((-4.5, 3.5), (4.5, 3.5), (0, 10), (-5.5, 0), (5.5, 0)))
    # The two-cushion level: the island hides the pins close behind it from every straight line;
    # the outer two are in reach off one cushion through narrow lines, the middle one only off two
    # cushions or by a pin knocked into it.
    out.append(island(L(1, 5, "Island in the middle"), -2.5, 0, 2.5, 4)
               .pins((0, 7), (-0.8, 7.8), (0.8, 7.8), (-5.5, -3), (5.5, -3)))

    # ---- Group 2: bounce walls (pink) — they double the ball's speed.
    # Two walls make a serpentine of three lanes: reaching the far lane takes a turn at each end,
    # and a ball keeps 0.6 of its speed at each plain cushion, too little to reach the far pins.
    # Springs along both side fences double it at the turns.
    out.append(L(2, 1, "Spring serpentine", needs=["BounceWall"])
               .wall(-7, -4, 3, -4).wall(-3, 3, 7, 3)
               .wall(6.4, -11.5, 6.4, 2.5, t=0.6, bounce=True).wall(-6.4, -3.5, -6.4, 11.5, t=0.6, bounce=True)
               .pins((-4.5, 9.5), (-1.5, 10), (2, 9.5), (-4.5, -9)))
    # Each later level keeps one pin in the open, a first shot's easy progress, and hides the rest
    # where only a spring's rebound reaches them.
    out.append(room(L(2, 2, "Pinball lane"), -2, -3, 2, 9, skip=("S", "N"), bounce=("W", "E"))
               .wall(-7, 10.5, -2.5, 10.5)
               .pins((-4.5, 8.5), (4.5, 11), (0, 11), (4.5, 0)))
    out.append(L(2, 3, "Spring in the corner")
               .wall(-6.5, 8, -3, 11.5, bounce=True)
               .wall(0, 6, 7, 6)
               .pins((2.5, 8.5), (3.5, 9), (4.5, 8.5), (3.5, 10.5), (0, 0)))
    out.append(L(2, 4, "Springboard")
               .wall(-7, 3, 0, 3)
               .wall(6.4, -2, 6.4, 9, t=0.6, bounce=True)
               .pins((-3, 7), (-3.8, 7.8), (-2.2, 7.8), (-1.5, 1.5)))
    out.append(L(2, 5, "Diamond rebound")
               .wall(6.4, -4, 6.4, 6, t=0.6, bounce=True)
               .diamonds((1.68, -6), (3.36, -3), (4.76, -0.5), (4.48, 3), (3.08, 5.5), (1.68, 8), (0.28, 10.5)))

    # ---- Group 3: accelerators (yellow chevrons) and bombs.
    # The serpentine with boost pads at the turns instead of springs: without them the ball that
    # has met the walls two or three times stops before the far pins.
    out.append(L(3, 1, "Boost serpentine", needs=["Accelerator"])
               .wall(-7, -4, 3, -4).wall(-3, 3, 7, 3)
               .accelerator(4.8, -6, 0, force=40).accelerator(1, -0.5, -90, force=40).accelerator(-4.8, 1, 0, force=40)
               .pins((-4.5, 9.5), (-1.5, 10), (2, 9.5), (-4.5, -9)))
    out.append(L(3, 2, "Boost lane")
               .accelerator(0, -3, 0)
               .wall(-7, 4, -1.5, 4).wall(1.5, 4, 7, 4)
               .pins((-0.8, 10.5), (0.8, 10.5), (0, 11.3), (-4.5, 2)))
    out.append(room(L(3, 3, "Keg in the doorway", needs=["Bomb"]), -2.5, 4, 2.5, 8, gaps={"S": [door(0)]})
               .bomb(0, 4).bomb(-0.9, 3.1).bomb(0.9, 3.1).bomb(-1.8, 2.2).bomb(1.8, 2.2).pins((-0.7, 5.1), (0.7, 5.1), (0, 5.45)))
    out.append(room(L(3, 4, "Chain of kegs", needs=["Bomb"]), -6.5, 6, 6.5, 12, gaps={"S": [door(-3)]}, skip=("N", "W", "E"))
               .bomb(-3, 4.9).bomb(-3, 6).bomb(-2, 7.1).bomb(-0.9, 7.8)
               .pins((-3.8, 7.2), (0.1, 8.6), (-0.6, 9.1), (4.5, 0)))
    out.append(kegs(room(L(3, 5, "Boost to the keg", needs=["Bomb"]), -7, 5, 7, 5, skip=("N", "W", "E"), t=0.8),
                    3, 5, 0, -1)
               .wall(-1, 0, 5, 0)
               .accelerator(4.6, 2.2, -32.5, force=20)
               .pins((2.2, 6.4), (3.8, 6.4), (3, 6.9), (-3.5, 1)))

    # ---- Group 4: portals (purple rings): in one, out of the other along its arrow.
    out.append(room(L(4, 1, "Through the portal", needs=["TransGate"]), -3, 5, 3, 11)
               .gates((0, -3), (0, 6.5), (0, 1), (0, 1))
               .pins((0, 8.5), (-0.45, 9.2), (0.45, 9.2)))
    out.append(room(L(4, 2, "Portal round the corner", needs=["TransGate"]), 1, 5, 7, 13, skip=("N", "E"))
               .gates((-3, -2), (3, 11), (0, 1), (1, -1))
               .pins((4.3, 9.7), (5.1, 8.9), (5.3, 9.9), (-4, 6)))
    out.append(room(L(4, 3, "Portal to the keg", needs=["TransGate"]), -3.5, 5, 3.5, 12, skip=("N",))
               .gates((-4.5, -4), (0, 6.3), (0, 1), (0, 1))
               .bomb(0, 9).bomb(0, 10.35).pins((-1.1, 9.4), (1.1, 9.4), (-1.1, 10.9), (1.1, 10.9)))
    out.append(room(L(4, 4, "Portal bank", needs=["TransGate"]), -7, 6, 0, 13, skip=("N", "W"))
               .gates((3, -2), (-4, 7.5), (0, 1), (-1, 1))
               .pins((-3.5, 11), (-2, 10.5), (3, 9)))
    out.append(room(L(4, 5, "Diamond portal"), -7, 4, 7, 13, skip=("N", "W", "E"))
               .gates((3, -3), (-5, 5.5), (0, 1), (1, 1))
               .diamonds((2, -5), (-4, 6.5), (-3, 7.5), (-2, 8.5), (-1, 9.5), (0, 10.5)))

    # ---- Group 5: whirlpools swallow balls and pins alike: shoot round them. Each pool sits on
    # lines a player would try, so it guards the pins behind it (`carom level stats` checks the
    # guards); pins in the open before and beside the pools keep the first shots rewarding.
    out.append(L(5, 1, "Mind the pool", guards=["Whirlpool"])
               .whirlpool(0, 2).pins((0, 6), (-0.8, 6.8), (0.8, 6.8), (-2.5, 0), (2.5, 0), (-4.5, 8), (4.5, 8)))
    out.append(L(5, 2, "Pool by the keg", guards=["Whirlpool"])
               .whirlpool(2.5, 4).bomb(-2, 6)
               .pins((-2.9, 7), (-1.1, 7), (-2, 7.8), (4.5, 9), (-4, 4), (5, 5)))
    out.append(L(5, 3, "Twin pools", guards=["Whirlpool"])
               .whirlpool(-2.5, 3).whirlpool(2.5, 3)
               .pins((0, 6), (-4.5, 8), (4.5, 8), (0, 9.3), (-4.5, 1)))
    out.append(room(L(5, 4, "Pool in the corridor", guards=["Whirlpool"]), -2, -2, 2, 5, skip=("S", "N"))
               .whirlpool(0, 2).pins((0, 10), (-0.8, 10.8), (0.8, 10.8), (-4.5, 3), (4.5, 0)))
    out.append(room(L(5, 5, "Pool guards the room", needs=["TransGate"], guards=["Whirlpool"]), 1.5, 6, 7, 13, skip=("N", "E"))
               .whirlpool(-2, -4).whirlpool(-3, 8)
               .gates((-4.5, 1), (4, 7.2), (0, 1), (0, 1))
               .pins((4, 9.5), (3.55, 10.2), (4.45, 10.2), (0, 4), (-3, 11), (-5, 3)))

    # ---- Group 6: bounce walls and portals together.
    out.append(room(L(6, 1, "Portal to the springboard", needs=["TransGate"]), -7, 5, 7, 5, skip=("N", "W", "E"))
               .gates((0, -3), (-5, 7), (1, 0), (1, 0))
               .wall(6.4, 6, 6.4, 11.5, t=0.6, bounce=True)
               .pins((-2, 7), (-1.4, 7.6), (-1.4, 6.4), (3, 7)))
    out.append(room(L(6, 2, "Spring in the box", needs=["TransGate"]), -4, 4, 4, 12, bounce=("E", "W"))
               .gates((-5, -3), (0, 5.5), (0, 1), (1, 1))
               .pins((1.2, 6.7), (2.4, 7.9), (-1, 10.5)))
    out.append(room(L(6, 3, "Two rooms, one portal", needs=["TransGate"]), -7, 6, 0, 13, skip=("N", "W"))
               .gates((3, 0), (-3.5, 7.3), (0, 1), (0, 1))
               .wall(2.5, 6, 6.5, 6, bounce=True)
               .pins((-3.5, 9.5), (-4.1, 10.2), (-2.9, 10.2), (1.6, 9), (2.2, 10.5)))
    out.append(L(6, 4, "Bounce back home")
               .wall(-6.5, 8, 6.5, 8, bounce=True)
               .wall(-2, 3, 2, 3)
               .wall(-2.5, -12.5, -2.5, -6.5).wall(2.5, -12.5, 2.5, -6.5)
               .pins((-4.5, -7.5), (4.5, -7.5), (-5, -10.5)))
    out.append(L(6, 5, "Diamond switchback")
               .wall(-6.4, -8, -6.4, 1, t=0.6, bounce=True)
               .gates((-2.0, 0.9), (4, -3), (0, 1), (0, 1))
               .diamonds((-4.2, -1.5), (4, -0.5), (4, 2.5), (4, 5.5), (4, 8.5)))

    # ---- Group 7: bombs in shaped arenas — pockets, L-walls, islands.
    out.append(kegs(kegs(room(L(7, 1, "Two kegs, one room", needs=["Bomb"]), -2, 3, 2, 9, t=0.8),
                         -1.2, 3, 0, -1), 1.2, 3, 0, -1)
               .pins((-1.2, 4.6), (1.2, 4.6), (0, 4.4), (-4.5, 9.5), (4.5, 9.5)))
    out.append(kegs(kegs(room(L(7, 2, "Powder store", needs=["Bomb"]), -5, 5, 5, 12, skip=("N",), t=0.8),
                         -2.5, 5, 0, -1), 2.5, 5, 0, -1)
               .wall(-0.5, -1, 0.5, -1)
               .bomb(-1.4, 6.5).bomb(1.4, 6.5)
               .pins((0, 6.9), (-3.2, 6.4), (3.2, 6.4), (-1.3, 7.9), (1.3, 7.9), (-5.5, 1.5)))
    out.append(island(kegs(room(L(7, 3, "Keg through the wall", needs=["Bomb"]), -3, 6, 3, 12, skip=("N",), t=0.8),
                           0, 6, 0, -1), 2, -1, 5, 1)
               .pins((-0.8, 7.3), (0.8, 7.3), (0, 7.9), (3.5, 5), (-4.5, 3)))
    # The kegs sit where the one-cushion line off the right fence to the far pin meets the wall,
    # and a fuse of two more bombs carries the blast across the room.
    out.append(kegs(room(L(7, 4, "Bank into the keg", needs=["Bomb"]), -3, 6, 3, 12, skip=("N",), t=0.8),
                    3, 7, 1, 0)
               .wall(-7, 0, 4, 0)
               .bomb(1.6, 8.2).bomb(1.2, 9.3)
               .pins((2.0, 10.15), (0.0, 9.6), (0.4, 8.0), (5.5, -4)))
    out.append(L(7, 5, "Zigzag")
               .wall(-7, -1, 0, -1).wall(0, 5, 7, 5)
               .bomb(-4.5, 10.6)
               .pins((4, 2), (-4.5, 9), (-5.2, 9.7), (-3.8, 9.7), (-4.5, 11.6)))

    # ---- Group 8: portals, bombs and pools together.
    out.append(room(room(L(8, 1, "Portal chain", needs=["TransGate"]), -7, 5, -1, 13, skip=("N", "W")),
                    1, 5, 7, 13, skip=("N", "E"))
               .gates((3.5, 1), (-4, 6.5), (0, 1), (0, 1))
               .gates((-4, 11), (4, 11), (0, 1), (0, -1))
               .pins((-4, 8.5), (4, 8), (3.6, 7.4), (4.4, 7.4), (-6, 3.9)))
    out.append(room(L(8, 2, "Portal past the pool", needs=["TransGate"]), -7, 7, 7, 13, skip=("N", "W", "E"))
               .whirlpool(0, 0)
               .gates((-4, -4), (4.5, 8.5), (0, 1), (-1, 1))
               .pins((2, 10.5), (0, 11), (-4, 10)))
    out.append(kegs(room(room(L(8, 3, "Keg behind the portal", needs=["TransGate", "Bomb"]), -7, 6, 0, 13,
                              skip=("N", "W"), t=0.8), 0, 6, 7, 13, skip=("N", "E", "W"), t=0.8), 0, 9.5, -1, 0)
               .gates((4, -2), (-3.5, 6.7), (0, 1), (1, 1))
               .pins((1.3, 9), (1.3, 10.2), (2, 9.6), (5.5, 4.5)))
    out.append(room(L(8, 4, "Whirlpool gate", needs=["TransGate"]), 1, 4, 7, 13, skip=("N", "E"))
               .whirlpool(-3, 7).whirlpool(-2.5, 1)
               .gates((-5.5, 1.5), (4, 5.5), (0, 1), (0, 1))
               .pins((4, 8.5), (3.6, 9.2), (4.4, 9.2), (-6, 11.5)))
    out.append(island(kegs(room(L(8, 5, "Diamond keg"), -3, 6, 3, 12, t=0.8), 0, 6, 0, -1), -1, -2, 1, 0)
               .diamonds((-0.7, 7.3), (0.7, 7.3), (0, 7.8)))

    # ---- Group 9: everything, in shaped arenas.
    out.append(room(L(9, 1, "Pools at the door"), -3, 6, 3, 12)
               .whirlpool(-4.5, 4).whirlpool(4.5, 4)
               .gates((2.5, 0), (0, 7.5), (0, 1), (0, 1))
               .pins((0, 9.5), (-0.45, 10.2), (0.45, 10.2), (-6, 2)))
    out.append(room(L(9, 2, "Boost, portal, keg"), 0, 6, 7, 13, skip=("N", "E"), t=1.6)
               .accelerator(-5.6, -4, 0, force=25)
               .gates((-5.6, 4), (3.5, 7), (0, 1), (0, 1))
               .bomb(3.5, 9.8).pins((2.5, 10.5), (4.5, 10.5), (3.5, 11.2), (-6, 11.5)))
    out.append(kegs(room(room(L(9, 3, "Keg between the rooms", needs=["TransGate", "Bomb"]), -7, 7, -1.5, 13,
                              skip=("N", "W"), t=0.8), 1.5, 7, 7, 13, skip=("N", "E"), t=0.8), -1.5, 10, 1, 0)
               .whirlpool(-4, 2)
               .gates((-4.8, 0.5), (4, 8.2), (0, 1), (0, 1))
               .pins((-2.8, 9.4), (-2.8, 10.6), (4, 10.5), (3.5, 11.2), (4.5, 11.2)))
    out.append(island(island(L(9, 4, "Islands and pools"), -5.5, 1, -3.5, 3), 3.5, 1, 5.5, 3)
               .whirlpool(0, 6.5)
               .wall(-2, 10, 2, 10, bounce=True)
               .pins((-2.2, 7.2), (2.2, 7.2), (4.5, 10), (-5.5, 4.5)))
    # The corridor's pin stands by the spring, away from the keg room: a pin hit hard flies over a
    # wall one unit high, and one thrown over the room's wall would win the level without the keg.
    out.append(kegs(room(ell(L(9, 5, "Corridor, spring and keg", needs=["Bomb"]), -6.5, 4, 3.5, 3), 2.5, 9, 7, 13,
                         skip=("N", "E"), t=0.8), 2.5, 11, -1, 0)
               .wall(-1.5, 9, -1.5, 12.5, bounce=True)
               .pins((4.0, 10.3), (4.0, 11.4), (-4.5, 6.5), (-0.6, 11.3)))
    return out
