"""Layouts of groups 10-19 (levels 51-100). See make_levels.py for the builder.

These are the later groups: the player knows every prop from groups 0-9, so each group combines them
around one idea of play, in tighter arenas shaped by inner walls (L-bends, corridors, pockets,
islands and sealed rooms), with plans of two and three shots. Sub-level 5 of every even group is a
diamond level; each one sends its single ball along a different route. Within a group the
sub-levels are ordered by measured difficulty (`carom level stats`: the fewer first shots make
progress, the later the level).

Geometry: the fence's inner faces are at x = +-6.5 and z = +-12, the ball (radius 0.5) starts at
(0, -9); a pin has radius 0.35, a gate's mouth 0.7, a bomb's fuse 0.45 and its blast 1.5. Inner walls
are T = 0.4 thick, so a pin stands at least 0.6 from a wall's centre line and a gate at least 0.8.
"""
import math

from level_builder import Level

T = 0.4  # inner wall thickness


def seg(lv, x1, z1, x2, z2, t=T, bounce=False):
    """A wall from (x1, z1) to (x2, z2) whose ends reach t/2 further, so that walls meeting at a
    point close the joint."""
    dx, dz = x2 - x1, z2 - z1
    n = math.hypot(dx, dz)
    ex, ez = dx / n * t / 2, dz / n * t / 2
    return lv.wall(x1 - ex, z1 - ez, x2 + ex, z2 + ez, t=t, bounce=bounce)


def path(lv, *pts, t=T, bounce=False):
    """Walls along a polyline: an L-bend is three points, a U-pocket four."""
    for (x1, z1), (x2, z2) in zip(pts, pts[1:]):
        seg(lv, x1, z1, x2, z2, t=t, bounce=bounce)
    return lv


def room(lv, x1, z1, x2, z2, t=T, open_sides=""):
    """A closed room with walls on its edges (x1 < x2, z1 < z2). Sides on the fence are left out
    (the fence closes them); `open_sides` ("S", "N", "W", "E") leaves others open."""
    sides = {"S": ((x1, z1), (x2, z1)), "N": ((x1, z2), (x2, z2)),
             "W": ((x1, z1), (x1, z2)), "E": ((x2, z1), (x2, z2))}
    on_fence = {"S": z1 <= -12, "N": z2 >= 12, "W": x1 <= -6.5, "E": x2 >= 6.5}
    for side, (a, b) in sides.items():
        if side in open_sides or on_fence[side]:
            continue
        seg(lv, a[0], a[1], b[0], b[1], t=t)
    return lv


def block(lv, x1, z1, x2, z2):
    """A solid island covering x1..x2 by z1..z2."""
    return lv.wall((x1 + x2) / 2, z1, (x1 + x2) / 2, z2, t=x2 - x1)


def triangle(lv, x, z, s=0.8, up=True):
    """Three pins in a triangle whose point is at (x, z), opening away from the player (or towards
    them when not `up`)."""
    d = s if up else -s
    return lv.pins((x, z), (x - s, z + d), (x + s, z + d))


def rack(lv, x, z, dx=0.0, dz=1.0):
    """Three pins in a tight rack whose head is at (x, z), pointing against (dx, dz): a ball
    arriving along (dx, dz) drives the head pin into the two behind it."""
    n = math.hypot(dx, dz)
    dx, dz = dx / n, dz / n
    bx, bz = x + dx * 0.72, z + dz * 0.72
    return lv.pins((x, z), (round(bx - dz * 0.4, 3), round(bz + dx * 0.4, 3)),
                   (round(bx + dz * 0.4, 3), round(bz - dx * 0.4, 3)))


def keg_door(lv, x, z_wall, inside_up=True):
    """Two bombs either side of a wall at z = z_wall, 1.45 apart: setting off the outer one sets
    off the inner one through the wall. Returns the inner bomb's position."""
    s = 1 if inside_up else -1
    lv.bomb(x, z_wall - s * 0.7)
    lv.bomb(x, z_wall + s * 0.75)
    return x, z_wall + s * 0.75


def ring(lv, cx, cz, r=1.15, n=3, start=30.0, step=60.0):
    """`n` pins around (cx, cz) at distance r (inside a bomb's blast when r <= 1.5), at `start`,
    `start + step`, ... degrees (0 = +x, 90 = +z); the default fans three away from a keg door below."""
    for i in range(n):
        a = math.radians(start + i * step)
        lv.pin(round(cx + r * math.cos(a), 3), round(cz + r * math.sin(a), 3))
    return lv


def levels():
    L = Level
    out = []

    # Group 10: tight banks. Walls only: a loose pin or two in the open, the rest behind blocks,
    # islands and L-bends that ask for a cushion or two.
    lv = L(10, 1, "Behind the block")
    block(lv, -2, 0.5, 2, 2.5)
    triangle(lv, 0, 5.3)
    out.append(lv.pins((-3.5, 2), (3.5, 2)))
    lv = L(10, 2, "Bank past the pillar")
    block(lv, -1, -3, 1, 3)
    rack(lv, 0, 5)
    out.append(lv.pins((-4.5, 7), (4.5, 7), (-5.5, 11)))
    lv = L(10, 3, "Round the corner")
    path(lv, (-3, 1), (2, 1), (2, 5))
    out.append(lv.pins((-1, 4.5), (0.5, 5.5), (-2.5, 6), (4, 2.5)))
    lv = L(10, 4, "Two islands")
    block(lv, -4.5, -1, -1.5, 1)
    block(lv, 1.5, 1.5, 4.5, 3.5)
    out.append(lv.pins((-3, 3), (-2.2, 3.8), (3, 6), (2.2, 6.8)))
    lv = L(10, 5, "Diamond double bank")
    block(lv, -1, -3.5, 1, -1.5)
    out.append(lv.diamonds((3.5, -0.5), (1.5, 1.5), (-0.5, 3.5)))

    # Group 11: locked rooms. Every room is sealed; a portal is the only door.
    lv = L(11, 1, "Door and the stray", needs=["TransGate"])
    room(lv, -2.5, 4, 2.5, 9)
    lv.gates((-5, 1.5), (0, 5), (0, -1), (0, 1))
    seg(lv, 3, -2, 3, 4)
    rack(lv, 0, 6.8)
    out.append(lv.pins((5.5, 3), (5.9, 3.8)))
    lv = L(11, 2, "Locked room", needs=["TransGate"])
    room(lv, -3, 3, 3, 8)
    lv.gates((-4.8, -0.5), (0, 4.3), (0, -1), (0, 1))
    rack(lv, 0, 6)
    out.append(lv.pin(5.8, 11.3))
    lv = L(11, 3, "Three locks", needs=["TransGate"])
    room(lv, -6.5, 2, -2.5, 7)
    room(lv, 2.5, 2, 6.5, 7)
    room(lv, -2, 6, 2, 11)
    lv.gates((-4.5, -0.5), (-4.5, 3), (0, -1), (0, 1))
    lv.gates((0, 0), (0, 7), (0, -1), (0, 1))
    lv.gates((4.5, -0.5), (4.5, 3), (0, -1), (0, 1))
    seg(lv, -3, -5, 3, -5)
    lv.pins((-4.5, 4.6), (-4.5, 5.6))
    lv.pins((4.5, 4.6), (4.5, 5.6))
    out.append(rack(lv, 0, 8.6))
    lv = L(11, 4, "Two locked rooms", needs=["TransGate"])
    room(lv, -6.5, 3, -2, 8)
    room(lv, 2, 3, 6.5, 8)
    lv.gates((-4, 0), (-4.25, 4.2), (0, -1), (0, 1))
    lv.gates((4, 0), (4.25, 4.2), (0, -1), (0, 1))
    seg(lv, -2.5, -5, 2.5, -5)
    rack(lv, -4.25, 6)
    out.append(rack(lv, 4.25, 6))
    lv = L(11, 5, "Door behind the wall", needs=["TransGate"])
    room(lv, -6.5, 3, -2, 8)
    seg(lv, 1, -3, 6.5, -3)
    lv.gates((3.5, 0.5), (-4.25, 4.1), (0, -1), (0, 1))
    out.append(rack(lv, -4.25, 5.6))

    # Group 12: blasts through walls. A keg by a sealed room sets off the one inside.
    lv = L(12, 1, "Two kegs", needs=["Bomb"])
    room(lv, -6.5, 7, -2.5, 11)
    room(lv, 2.5, 7, 6.5, 11)
    ring(lv, *keg_door(lv, -4.5, 7), r=1.2)
    ring(lv, *keg_door(lv, 4.5, 7), r=1.2)
    out.append(block(lv, -1, 1, 1, 4))
    lv = L(12, 2, "Keg behind the island", needs=["Bomb"])
    room(lv, -2.5, 6, 2.5, 10)
    block(lv, -1.2, 1, 1.2, 3)
    ring(lv, *keg_door(lv, 0, 6), r=1.2)
    out.append(lv.pin(5, 8))
    lv = L(12, 3, "Barred keg door", needs=["Bomb"])
    room(lv, -2.5, 6, 2.5, 9.5)
    ring(lv, *keg_door(lv, 0, 6), r=1.2)
    seg(lv, -1.2, 4.2, 1.2, 4.2)
    out.append(lv.pins((-4.5, 6), (6, 11.5)))
    lv = L(12, 4, "Long fuse", needs=["Bomb"])
    room(lv, 2, 6, 6.5, 11)
    seg(lv, 1.5, -1, 6.5, -1)
    for z in (1.7, 2.9, 4.1):
        lv.bomb(4, z)
    ring(lv, *keg_door(lv, 4, 6), r=1.2)
    out.append(lv.pin(-4, 8))
    lv = L(12, 5, "Diamond blast", needs=["Bomb"])
    block(lv, -0.8, -5, 0.8, -2)
    room(lv, -2.5, 3, 2.5, 7)
    keg_door(lv, 0, 3)
    out.append(lv.diamonds((-4, -1.45), (-2, 0.45), (-1, 4.3), (1, 4.3), (0, 4.9)))

    # Group 13: portal to the keg. A portal opens the room, the keg inside opens the next one.
    lv = L(13, 1, "Through the keg", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 4, -1.5, 8)
    room(lv, -6.5, 8, -1.5, 12)
    lv.gates((3.5, 1), (-4, 5), (0, -1), (0, 1))
    ring(lv, *keg_door(lv, -4, 8), r=1.2)
    out.append(lv.pin(4.5, 9))
    lv = L(13, 2, "Cellar", needs=["TransGate", "Bomb"])
    room(lv, -4, 2, 4, 6)
    room(lv, -4, 6, 4, 11)
    lv.gates((-5, -4), (-2.5, 3), (0, -1), (4.5, 2.3))
    ring(lv, *keg_door(lv, 2, 6), r=1.2)
    out.append(lv.pin(5.5, 10.5))
    lv = L(13, 3, "Keg in the locked room", needs=["TransGate"])
    room(lv, -3, 5, 3, 10)
    lv.gates((4.5, 0), (0, 6), (0, -1), (0, 1))
    seg(lv, -2.5, -5.5, 2.5, -5.5)
    lv.pin(-4.5, 2)
    lv.bomb(0, 8)
    out.append(ring(lv, 0, 8, r=1.2, n=4, start=45, step=90))
    lv = L(13, 4, "Vault", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 3, 6.5, 7)
    room(lv, -3, 7, 3, 12)
    seg(lv, -2.5, -5.5, 2.5, -5.5)
    lv.gates((-5, 0), (-5, 4.2), (0, -1), (1, 0))
    lv.gates((5, 0), (5, 5.5), (0, -1), (-5, 0.8))
    ring(lv, *keg_door(lv, 0, 7), r=1.2)
    out.append(rack(lv, -1.5, 4.2, 1, 0))
    lv = L(13, 5, "Side door", needs=["TransGate", "Bomb"])
    room(lv, 1.5, 2, 6.5, 7)
    room(lv, 1.5, 7, 6.5, 12)
    seg(lv, -1.5, 2, -1.5, 8)
    lv.gates((-0.5, 0.5), (4, 3.2), (0, -1), (0, 1))
    seg(lv, -2.5, -5.5, 2.5, -5.5)
    ring(lv, *keg_door(lv, 4, 7), r=1.2)
    out.append(triangle(lv, -4, 6))

    # Group 14: islands in a storm. Blocks split the table; whirlpools eat careless shots.
    lv = L(14, 1, "Archipelago")
    block(lv, -4.5, 0, -2.5, 2)
    block(lv, 2.5, 0, 4.5, 2)
    block(lv, -1, 4, 1, 6)
    lv.whirlpool(-5, -4)
    out.append(lv.pins((0, 2), (-3.5, 3.5), (3.5, 3.5), (-0.45, 7), (0.45, 7)))
    lv = L(14, 2, "Storm lane")
    seg(lv, -2, -3, -2, 6)
    seg(lv, 2, -3, 2, 6)
    lv.whirlpool(-4.3, 6.5)
    lv.whirlpool(4.3, 6.5)
    lv.whirlpool(-2.2, -5.5)
    lv.whirlpool(2.2, -5.5)
    rack(lv, 0, 8)
    out.append(lv.pins((3.5, -4), (4.5, 1.5), (4.5, 2.5)))
    lv = L(14, 3, "Pools round the keg", needs=["Bomb"])
    room(lv, -2, 5, 2, 8.5)
    lv.whirlpool(-4.5, 3.5)
    lv.whirlpool(4.5, 3.5)
    ring(lv, *keg_door(lv, 0, 5), r=1.2)
    out.append(block(lv, -0.8, -1, 0.8, 1))
    lv = L(14, 4, "Island and pool")
    block(lv, -2, 2, 2, 4)
    lv.whirlpool(0, -1.5)
    out.append(triangle(lv, 0, 6.5))
    lv = L(14, 5, "Diamond portal storm", needs=["TransGate"])
    room(lv, -6.5, 6, 6.5, 12)
    lv.whirlpool(-3, 1)
    lv.whirlpool(3, 1)
    lv.gates((4.5, -1), (-5, 9), (0, -1), (1, 0))
    seg(lv, 1.5, -5, 3.5, -5)
    out.append(lv.diamonds((-3, 9), (-1, 9), (1, 9), (3, 9)))

    # Group 15: springs and boosts. Bouncy walls and accelerators carry the ball where a plain
    # shot runs out of pace.
    lv = L(15, 1, "Spring round the island")
    block(lv, -1.5, 0, 1.5, 3)
    seg(lv, 6.3, -4, 6.3, 9, t=0.3, bounce=True)
    out.append(triangle(lv, 0, 6))
    lv = L(15, 2, "Boost up the lane")
    seg(lv, -6.5, 3, 4.5, 3)
    lv.accelerator(4.5, -2, 0, force=40)
    rack(lv, 4.5, 8)
    out.append(lv.pin(3.3, 4.5))
    lv = L(15, 3, "Spring and boost relay")
    seg(lv, -6.5, 2, 3, 2)
    lv.accelerator(4.25, -1, 0, force=35)
    seg(lv, 3, 11.8, 6.3, 8.5, t=0.3, bounce=True)
    seg(lv, -6.3, 3, -6.3, 11, t=0.3, bounce=True)
    out.append(lv.pins((-1, 10.5), (-3, 10.2), (-5, 9.8)))
    lv = L(15, 4, "Spring pocket")
    path(lv, (-2, 2), (-2, 8), (-6.5, 8))
    seg(lv, -4.5, 2, -2, 2)
    seg(lv, -6.3, 2, -6.3, 7.5, t=0.3, bounce=True)
    out.append(lv.pins((-4.5, 6.5), (-3.6, 7.2), (3, 11)))
    lv = L(15, 5, "Boost corridor")
    seg(lv, -1.8, -5, -1.8, 8)
    seg(lv, 1.8, -5, 1.8, 8)
    lv.accelerator(0, -2, 0, force=40)
    out.append(lv.pins((-4, 10.5), (4, 10.5), (-4.6, 9.5), (4.6, 9.5)))

    # Group 16: springs into rooms. Portals and bouncy walls: the door gives the direction, the
    # spring the pace.
    lv = L(16, 1, "Boosted door", needs=["TransGate"])
    room(lv, -6.5, 6, 0, 12)
    lv.accelerator(1.25, -4, 0, force=30)
    lv.gates((5, 3), (-5.2, 7.2), (0, -1), (1, 1))
    seg(lv, 2, -3, 4, -3)
    out.append(lv.pins((-1.5, 10.5), (-3, 10.8), (-2.2, 9.6), (4.5, 9)))
    lv = L(16, 2, "Spring gallery")
    seg(lv, -6.3, 2, -6.3, 10, t=0.3, bounce=True)
    seg(lv, 6.3, 2, 6.3, 10, t=0.3, bounce=True)
    block(lv, -3, 0, 3, 2)
    block(lv, -1, 5, 1, 8)
    out.append(lv.pins((-0.45, 9), (0.45, 9), (-4.5, 11)))
    lv = L(16, 3, "Door to the spring", needs=["TransGate"])
    room(lv, 0, 4, 6.5, 12)
    lv.gates((-5, 0), (1.2, 5.2), (0, -1), (1, 1))
    seg(lv, -4.2, -2.5, -2.2, -2.5)
    seg(lv, 6.3, 5, 6.3, 11, t=0.3, bounce=True)
    rack(lv, 3, 7, 1, 1)
    out.append(lv.pin(-4, 8))
    lv = L(16, 4, "Spring in the room", needs=["TransGate"])
    room(lv, -4, 3, 4, 9)
    lv.gates((-4.5, -1), (-2.8, 4.2), (0, -1), (1, 0))
    seg(lv, -3, -5, -1, -5)
    seg(lv, 3.6, 3.6, 3.6, 8.4, t=0.3, bounce=True)
    rack(lv, -0.5, 4.2, 1, 0)
    lv.pin(2.5, 4.2)
    out.append(lv.pin(5.3, 10))
    lv = L(16, 5, "Diamond springboard")
    seg(lv, -6, 4, -3, 7, t=0.3, bounce=True)
    block(lv, -1.5, -1, 1.5, 1)
    out.append(lv.diamonds((-1.5, 3.95), (0, 3.5), (1.5, 3.0)))

    # Group 17: whirlpool guards. Kegs and rooms behind pools that swallow a careless ball.
    lv = L(17, 1, "Eye of the keg", needs=["Bomb"])
    room(lv, -6.5, 8, -2, 12)
    room(lv, 2, 8, 6.5, 12)
    lv.whirlpool(0, 4)
    ring(lv, *keg_door(lv, -4.2, 8), r=1.2)
    ring(lv, *keg_door(lv, 4.2, 8), r=1.2)
    out.append(lv)
    lv = L(17, 2, "Maelstrom", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 7, -1, 12)
    room(lv, 1, 7, 6.5, 12)
    lv.whirlpool(0, 2)
    lv.whirlpool(-4, 3)
    lv.whirlpool(4, 3)
    lv.gates((-5, -1), (-3.7, 8.2), (0, -1), (0, 1))
    seg(lv, -3.8, -3, -2.3, -3)
    ring(lv, *keg_door(lv, 3.7, 7), r=1.2)
    out.append(lv.pins((-3.7, 10.6), (-2.9, 11.1), (-4.5, 11.1)))
    lv = L(17, 3, "Guarded portal", needs=["TransGate"])
    room(lv, -6.5, 6, -0.5, 12)
    lv.gates((3.5, 1), (-3.5, 7.2), (0, -1), (0, 1))
    lv.whirlpool(1.5, -2)
    lv.whirlpool(4.5, 4)
    out.append(lv.pins((-3.5, 10), (-4.3, 10.8), (-2.7, 10.8), (3.5, 9)))
    lv = L(17, 4, "Pool at the door", needs=["Bomb"])
    room(lv, -2.5, 7, 2.5, 10.5)
    lv.whirlpool(0, 3)
    ring(lv, *keg_door(lv, 0, 7), r=1.2)
    out.append(lv)

    lv = L(17, 5, "Stormy corridors", needs=["TransGate"])
    seg(lv, -2.5, -5, -2.5, 12)
    seg(lv, 2.5, -5, 2.5, 12)
    lv.whirlpool(0, 4)
    room(lv, 2.5, 5, 6.5, 12)
    lv.gates((-4.5, -1), (4.5, 6), (0, -1), (0, 1))
    seg(lv, -3.5, -5.5, -1.5, -5.5)
    out.append(lv.pins((4.5, 9.5), (3.7, 10.4), (5.3, 10.4)))
    # Group 18: fortresses. Rooms within rooms; portals and kegs are the only ways in.
    lv = L(18, 1, "Twin towers", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 4, -2, 9)
    room(lv, 2, 4, 6.5, 9)
    lv.gates((-4.5, 1.5), (-4.2, 5.2), (0, -1), (0, 1))
    seg(lv, -3, -4.5, -1.5, -4.5)
    lv.whirlpool(2.1, -3)
    ring(lv, *keg_door(lv, 4.2, 4), r=1.2)
    out.append(rack(lv, -4.2, 7))
    lv = L(18, 2, "Keep behind the pool", needs=["Bomb"])
    room(lv, -3, 6, 3, 11)
    lv.bomb(-3.7, 7.8)
    lv.bomb(-2.25, 7.8)
    lv.bomb(3.7, 9.2)
    lv.bomb(2.25, 9.2)
    block(lv, -1.5, 1, 1.5, 3)
    lv.whirlpool(-5.5, 4.5)
    ring(lv, -2.25, 7.8, r=1.2, start=-60)
    out.append(ring(lv, 2.25, 9.2, r=1.1, start=120))
    lv = L(18, 3, "Moat", needs=["TransGate"])
    room(lv, -3, 4, 3, 10)
    lv.whirlpool(-4.6, 7)
    lv.whirlpool(4.6, 7)
    lv.whirlpool(0, 1.8)
    lv.whirlpool(-2.5, -6)
    lv.gates((-5, -3), (0, 5), (0, -1), (0, 1))
    rack(lv, 0, 7)
    out.append(lv.pins((-4.5, 1.5), (-4.5, 2.5)))
    lv = L(18, 4, "Gatehouse", needs=["TransGate", "Bomb"])
    room(lv, -4, 3, 4, 11)
    room(lv, -2, 7, 2, 10)
    lv.gates((-5.5, 0), (-2.8, 4.2), (0, -1), (1, 0.75))
    seg(lv, -3.5, -5, -1.5, -5)
    ring(lv, *keg_door(lv, 0, 7), r=1.2)
    out.append(lv.pins((3, 4.5), (5.3, 11)))
    lv = L(18, 5, "Diamond fortress", needs=["TransGate", "Bomb"])
    room(lv, -3, 5, 3, 11)
    lv.gates((5, 1), (-1.8, 6.2), (0, -1), (0, 1))
    seg(lv, 3, -0.6, 5.2, -0.6)
    lv.bomb(-1.8, 9.5)
    out.append(lv.diamonds((-1.8, 8), (-2.4, 10.2), (-0.6, 10.2), (-0.5, 9.3)))

    # Group 19: the grand tour. Every prop at once; each shot has its own job.
    lv = L(19, 1, "Grand tour", needs=["TransGate"])
    room(lv, -6.5, 7, -2, 12)
    lv.gates((3, -3), (-4.2, 8), (0, -1), (0, 1))
    seg(lv, 6.3, -2, 6.3, 10, t=0.3, bounce=True)
    lv.whirlpool(0, 3)
    lv.whirlpool(1.6, -6)
    rack(lv, -4.2, 9.5)
    out.append(lv.pins((4.5, 8), (5.2, 9)))
    lv = L(19, 2, "Portal, keg and spring", needs=["TransGate", "Bomb"])
    room(lv, 1, 6, 6.5, 12)
    room(lv, -6.5, 6, -1, 12)
    lv.gates((-4, -3), (-3.75, 7.2), (0, -1), (0, 1))
    seg(lv, -1.4, 6.6, -1.4, 11.4, t=0.3, bounce=True)
    ring(lv, *keg_door(lv, 3.75, 6), r=1.2)
    rack(lv, -3.75, 9.5)
    lv.whirlpool(2, -2)
    lv.whirlpool(-2, -6)
    out.append(lv)
    lv = L(19, 3, "Three doors and a keg", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 4, -2.5, 8)
    room(lv, 2.5, 4, 6.5, 8)
    room(lv, -2.5, 8, 2.5, 12)
    lv.gates((-4, -1), (-4.5, 5), (0, -1), (0, 1))
    lv.gates((4, -1), (4.5, 5), (0, -1), (0, 1))
    lv.whirlpool(-1.9, 2)
    lv.whirlpool(1.9, 2)
    lv.whirlpool(-2, -6.5)
    lv.whirlpool(2, -6.5)
    seg(lv, -4.8, -3, -3.2, -3)
    seg(lv, 3.2, -3, 4.8, -3)
    ring(lv, *keg_door(lv, 0, 8), r=1.2)
    rack(lv, -4.5, 6.4)
    out.append(rack(lv, 4.5, 6.4))
    lv = L(19, 4, "Door, keg and pool", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 3, -2, 8)
    seg(lv, 1, -3, 6.5, -3)
    lv.gates((3.5, 0.5), (-4.25, 4.1), (0, -1), (0, 1))
    rack(lv, -4.25, 5.6)
    room(lv, 1, 7, 6.5, 12)
    ring(lv, *keg_door(lv, 3.75, 7), r=1.2)
    out.append(lv.whirlpool(-0.5, 3))
    lv = L(19, 5, "Storm fortress", needs=["TransGate", "Bomb"])
    room(lv, -6.5, 5, 6.5, 12)
    room(lv, -2, 5, 2, 9)
    lv.gates((-4, -3), (-4.5, 10.5), (0, -1), (4.5, -0.8))
    lv.whirlpool(-1.5, -5)
    seg(lv, -3.3, -6, -1.8, -6)
    ring(lv, *keg_door(lv, 0, 9, inside_up=False), r=1.2, start=210)
    out.append(lv.pin(-5.8, 4))
    return out
