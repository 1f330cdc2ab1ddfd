"""Houses, castles, towers, pyramids, the iron fence and the moon of the map."""

from .palette import (BRICK, DOOR, FLAG_RED, GLASS, GOLD, IRON, LIT, MAYAN_STONE, MOON, MOSS,
                      NIGHT_ROOF, NIGHT_WALL, NIGHT_WOOD, PETAL_PINK, ROOF_BROWN, ROOF_RED,
                      ROOF_ROSE, ROOF_ROYAL, ROOF_TEAL, SAND, SNOW, STONE_ROYAL, WALL, WOOD,
                      AUTUMN)
from .nature import flower
from .style import Mat, Prop, circle, ellipse, n, path, rect

DARK_SLIT = Mat("#3a3f80", "#2c3068", "#5a60a8", "#1c1f48")  # unlit castle windows


# --- shapes ------------------------------------------------------------------------------------

def arch(x, bottom, w, h):
    """A round-topped opening w wide and h high standing on `bottom`."""
    r = w / 2
    return path(f"M{n(x)} {n(bottom)} L{n(x)} {n(bottom - h + r)} A{n(r)} {n(r)} 0 0 1 "
                f"{n(x + w)} {n(bottom - h + r)} L{n(x + w)} {n(bottom)} Z")


def gable(left, right, apex_y, eave_y, ridge=0.0):
    """A roof over [left, right] from the eaves up to a point (or a ridge `ridge` wide)."""
    c = (left + right) / 2
    return path(f"M{n(left)} {n(eave_y)} L{n(c - ridge / 2)} {n(apex_y)} L{n(c + ridge / 2)} "
                f"{n(apex_y)} L{n(right)} {n(eave_y)} Q{n(right)} {n(eave_y + 4)} {n(right - 4)} "
                f"{n(eave_y + 4)} L{n(left + 4)} {n(eave_y + 4)} Q{n(left)} {n(eave_y + 4)} "
                f"{n(left)} {n(eave_y)} Z")


def battlements(x, y, w, h, merlon=6.0):
    """A wall whose top edge is cut into merlons `merlon` wide and high."""
    count = max(2, round((w + merlon) / (2 * merlon)))
    step = w / (2 * count - 1)
    d = f"M{n(x)} {n(y + h)} L{n(x)} {n(y)}"
    for i in range(count):
        left = x + 2 * i * step
        d += f" L{n(left + step)} {n(y)}"
        if i < count - 1:
            d += f" L{n(left + step)} {n(y + merlon)} L{n(left + 2 * step)} {n(y + merlon)} " \
                 f"L{n(left + 2 * step)} {n(y)}"
    return path(d + f" L{n(x + w)} {n(y + h)} Z")


def roof_lines(mat, left, right, ys):
    """Rows of tiles: gently scalloped lines across a roof."""
    out = []
    for y in ys:
        d, x = f"M{n(left)} {n(y)}", left
        while x < right:
            d += f" q3 2.4 6 0"
            x += 6
        out.append(f'<path d="{d}" fill="none" stroke="{mat.shade}" stroke-width="1.2"/>')
    return out


def bricks(mat, x, y, w, h, row=8.0, length=12.0):
    """A few staggered brick joints on a stone surface."""
    out, r = [], 0
    yy = y + row
    while yy < y + h - 2:
        xx = x + (length / 2 if r % 2 else 3)
        while xx + 6 < x + w:
            out.append(f"M{n(xx)} {n(yy)} h{n(min(6, x + w - xx))}")
            xx += length
        yy += row
        r += 1
    return [f'<path d="{" ".join(out)}" stroke="{mat.shade}" stroke-width="1.2" '
            f'stroke-linecap="round"/>'] if out else []


def window(p: Prop, x, y, w, h, mat=GLASS, bars="#ffffff", glow=None):
    """A square window with a cross of bars; lit windows glow."""
    if glow:
        p.glow(x + w / 2, y + h / 2, max(w, h) * 1.1, glow, 0.55)
    p.part([rect(x, y, w, h, 1.5)], mat, lights=[rect(x + 1.5, y + 1.5, w * 0.35, h * 0.35, 1)],
           marks=[f'<path d="M{n(x + w / 2)} {n(y)} v{n(h)} M{n(x)} {n(y + h / 2)} h{n(w)}" '
                  f'stroke="{bars}" stroke-width="1.6"/>'], shift=(0.8, 1.2))


def door(p: Prop, x, bottom, w, h, mat=DOOR):
    p.part([arch(x, bottom, w, h)], mat,
           marks=[f'<path d="M{n(x + w / 2)} {n(bottom - h + 2)} V{n(bottom)}" stroke="{mat.shade}" '
                  f'stroke-width="1.2"/>'], shift=(0.8, 1.2))
    p.raw(f'<circle cx="{n(x + w * 0.75)}" cy="{n(bottom - h * 0.42)}" r="1.3" fill="{GOLD.base}"/>')


def slit(p: Prop, cx, bottom, w=5.0, h=10.0):
    p.part([arch(cx - w / 2, bottom, w, h)], DARK_SLIT, shift=(0.6, 1))


def pennant(p: Prop, x, base, top, length, mat=FLAG_RED):
    """A flag pole from `base` up to `top` with a pennant flying to the right."""
    p.raw(f'<path d="M{n(x)} {n(base)} V{n(top)}" stroke="{IRON.line}" stroke-width="1.6" '
          f'stroke-linecap="round"/>')
    p.part([path(f"M{n(x + 0.6)} {n(top)} Q{n(x + length * 0.5)} {n(top + 1)} {n(x + length)} "
                 f"{n(top + 3)} Q{n(x + length * 0.5)} {n(top + 5)} {n(x + 0.6)} {n(top + 6.5)} Z")],
           mat, shift=(0.6, 1))


def cone(p: Prop, cx, apex, eave, hw, mat):
    """A pointed tower roof."""
    p.part([path(f"M{n(cx - hw)} {n(eave)} Q{n(cx - hw * 0.3)} {n(eave - (eave - apex) * 0.35)} "
                 f"{n(cx)} {n(apex)} Q{n(cx + hw * 0.3)} {n(eave - (eave - apex) * 0.35)} "
                 f"{n(cx + hw)} {n(eave)} Q{n(cx + hw)} {n(eave + 4)} {n(cx + hw - 4)} {n(eave + 4)} "
                 f"L{n(cx - hw + 4)} {n(eave + 4)} Q{n(cx - hw)} {n(eave + 4)} {n(cx - hw)} {n(eave)} Z")],
           mat, lights=[path(f"M{n(cx - 1)} {n(apex + 5)} L{n(cx - hw * 0.6)} {n(eave)} "
                             f"L{n(cx - hw * 0.35)} {n(eave)} Z")])


# --- houses of the meadow, the woods and the snow ----------------------------------------------

def house1() -> Prop:
    p = Prop("house1", 204, 220, "a cottage with a red tiled roof, chimney and flower boxes.")
    p.shadow(46, 42)
    p.part([rect(61, 18, 9, 24, 1)], BRICK, marks=bricks(BRICK, 61, 18, 9, 24, 6, 9))
    p.part([rect(13, 52, 67, 44, 2)], WALL)
    p.part([gable(4, 88.7, 14, 56)], ROOF_RED,
           lights=[path("M44 20 L10 56 L16 56 Z")],
           marks=roof_lines(ROOF_RED, 8, 86, [30, 40, 50]))
    window(p, 40, 36, 12.7, 11)
    window(p, 19, 64, 14, 13)
    window(p, 60, 64, 14, 13)
    door(p, 39.5, 96, 14, 24)
    for x in (18, 59):
        p.part([rect(x, 78, 16, 4, 1)], WOOD, shift=(0.6, 1))
        flower(p, x + 4, 77, 3.4, PETAL_PINK)
        flower(p, x + 11, 77, 3.4, PETAL_PINK)
    return p


def house_small1() -> Prop:
    p = Prop("houseSmall1", 76, 50, "a small cottage with a wide red roof.")
    p.shadow(76, 64)
    p.part([rect(22, 50, 108, 45, 2)], WALL)
    p.part([gable(8, 144, 14, 54, 64)], ROOF_RED, lights=[path("M42 18 L14 54 L22 54 Z")],
           marks=roof_lines(ROOF_RED, 12, 140, [28, 42]))
    window(p, 34, 62, 20, 16)
    window(p, 98, 62, 20, 16)
    door(p, 67, 95, 18, 30)
    return p


def house_alt1() -> Prop:
    p = Prop("houseAlt1", 165, 220, "a tall autumn house with a steep brown roof and a pumpkin.")
    p.shadow(37, 33)
    p.part([rect(48, 14, 8, 22, 1)], BRICK, marks=bricks(BRICK, 48, 14, 8, 22, 6, 8))
    p.part([rect(10, 48, 55, 48, 2)], WALL)
    p.part([gable(4, 71, 8, 52)], ROOF_BROWN, lights=[path("M35.5 14 L9 52 L15 52 Z")],
           marks=roof_lines(ROOF_BROWN, 8, 68, [26, 38]))
    window(p, 32, 32, 11, 10)
    window(p, 16, 58, 12, 12)
    window(p, 47, 58, 12, 12)
    window(p, 15, 79, 11, 10)
    door(p, 31, 96, 13, 20)
    p.part([ellipse(60, 91.5, 6, 4.4)], AUTUMN,
           marks=[f'<path d="M58 88 Q57 91.5 58 95 M62 88 Q63 91.5 62 95" fill="none" '
                  f'stroke="{AUTUMN.shade}" stroke-width="1"/>'], shift=(0.6, 1))
    p.raw(f'<path d="M60 87.5 q0.5 -2.5 2 -3" stroke="#3d8a3a" stroke-width="1.4" fill="none" '
          f'stroke-linecap="round"/>')
    return p


def house_small_alt1() -> Prop:
    p = Prop("houseSmallAlt1", 76, 50, "a small log cabin with snow on its roof and a lit window.")
    p.shadow(76, 64)
    p.part([rect(104, 16, 10, 26, 1)], BRICK)
    p.part([rect(102.5, 12, 13, 6, 3)], SNOW, shift=(0.6, 1))
    logs = [f'<path d="M24 {y} h104" stroke="{WOOD.shade}" stroke-width="1.4"/>'
            for y in (60, 70, 80, 90)]
    p.part([rect(24, 50, 104, 45, 2)], WOOD, marks=logs)
    p.part([gable(10, 142, 16, 52, 60)], ROOF_BROWN)
    p.part([path("M10 50 L44 12 L108 12 L142 50 Q142 55 137 55 Q133 60 128 55 Q121 57 114 55 "
                 "Q108 61 102 55 L52 55 Q46 60 40 55 L16 55 Q10 55 10 50 Z")], SNOW,
           lights=[path("M44 16 L18 48 L26 48 Z")], shift=(0.8, 1.4))
    window(p, 36, 64, 20, 15, LIT, bars=WOOD.line, glow="#ffd66b")
    door(p, 84, 95, 18, 28, DOOR)
    return p


# --- night village -----------------------------------------------------------------------------

def night_window(p, x, y, w, h):
    window(p, x, y, w, h, LIT, bars=NIGHT_WOOD.line, glow="#ffd66b")


def house2() -> Prop:
    p = Prop("house2", 220, 170, "a wide village house at night with warm lit windows.")
    p.shadow(65, 58)
    p.part([rect(94, 14, 11, 24, 1)], NIGHT_ROOF)
    p.part([rect(16, 48, 98, 48, 2)], NIGHT_WALL, marks=bricks(NIGHT_WALL, 16, 56, 98, 40, 10, 16))
    p.part([gable(5, 124.4, 12, 52, 48)], NIGHT_ROOF, lights=[path("M40 16 L12 52 L20 52 Z")],
           marks=roof_lines(NIGHT_ROOF, 10, 120, [26, 40]))
    night_window(p, 26, 62, 20, 17)
    night_window(p, 84, 62, 20, 17)
    door(p, 56, 96, 18, 27, NIGHT_WOOD)
    p.glow(65, 72, 8, "#ffd66b", 0.5)
    p.raw(f'<circle cx="65" cy="70" r="2.2" fill="{LIT.base}"/>')
    return p


def house_alt2() -> Prop:
    p = Prop("houseAlt2", 220, 198, "a tall village house at night, most windows lit.")
    p.shadow(55.5, 50)
    p.part([rect(78, 14, 10, 26, 1)], NIGHT_ROOF)
    p.part([rect(14, 46, 83, 50, 2)], NIGHT_WALL)
    p.part([gable(5, 106, 8, 50)], NIGHT_ROOF, lights=[path("M53 12 L11 50 L19 50 Z")],
           marks=roof_lines(NIGHT_ROOF, 9, 102, [24, 38]))
    p.glow(55.5, 35, 9, "#ffd66b", 0.55)
    p.part([circle(55.5, 35, 5.5)], LIT, shift=(0.6, 1))
    night_window(p, 22, 56, 16, 14)
    night_window(p, 73, 56, 16, 14)
    night_window(p, 22, 77, 16, 14)
    window(p, 73, 77, 16, 14, DARK_SLIT, bars=NIGHT_WOOD.line)
    door(p, 48.5, 96, 14, 22, NIGHT_WOOD)
    return p


def house_small2() -> Prop:
    p = Prop("houseSmall2", 76, 70, "a small cottage at night with one lit window.")
    p.shadow(54.3, 48)
    p.part([rect(16, 52, 76.6, 44, 2)], NIGHT_WALL)
    p.part([gable(6, 102.6, 10, 56)], NIGHT_ROOF, lights=[path("M52 14 L12 56 L20 56 Z")],
           marks=roof_lines(NIGHT_ROOF, 10, 100, [30, 44]))
    p.part([circle(54.3, 38, 5)], DARK_SLIT, shift=(0.6, 1))
    night_window(p, 24, 64, 18, 16)
    door(p, 64, 96, 16, 27, NIGHT_WOOD)
    return p


def fence_iron() -> Prop:
    p = Prop("fenceIron", 120, 121, "a wrought iron fence with spear tips and curls.")
    p.shadow(49.6, 46)
    for y in (40, 78):
        p.stroke(f"M8 {y} H91", 3.4, IRON, light=False)
    for x in range(20, 84, 12):
        p.stroke(f"M{x} 94 V26", 3.2, IRON, light=False)
        p.part([path(f"M{x} 14 L{x + 4} 22 L{x} 27 L{x - 4} 22 Z")], IRON, shift=(0.6, 1))
    curls = " ".join(f"M{x + 6} 48 m-3.6 0 a3.6 3.6 0 1 0 7.2 0 a3.6 3.6 0 1 0 -7.2 0"
                     for x in range(20, 72, 12))
    p.raw(f'<path d="{curls}" fill="none" stroke="{IRON.line}" stroke-width="2.2"/>')
    for x in (7.5, 91.7):
        p.part([rect(x - 4.5, 30, 9, 66, 1.5)], IRON, lights=[rect(x - 3, 32, 1.6, 60)])
        p.part([circle(x, 24, 5.5)], IRON, lights=[circle(x - 1.8, 22, 1.8)])
    return p


def moon_full() -> Prop:
    p = Prop("moonFull", 84, 84, "a full moon with soft craters and a gentle glow.")
    p.glow(50, 50, 50, "#fff4c2", 0.55)
    craters = [(38, 40, 7), (64, 58, 9), (60, 32, 4.5), (36, 66, 4.5), (52, 72, 3)]
    marks = [f'<g fill="{MOON.shade}">' + "".join(circle(*c) for c in craters) + "</g>",
             f'<g fill="{MOON.light}" opacity="0.8">' +
             "".join(circle(x + r * 0.3, y + r * 0.3, r * 0.55) for x, y, r in craters) + "</g>"]
    p.part([circle(50, 50, 36)], MOON, lights=[ellipse(38, 26, 12, 6, -30)], marks=marks,
           shift=(2.4, 3))
    return p


# --- the royal castle --------------------------------------------------------------------------

def round_tower(p: Prop, cx, top, bottom, hw, roof, roof_hw, apex, flag=True):
    p.part([rect(cx - hw, top, 2 * hw, bottom - top, 1.5)], STONE_ROYAL,
           marks=bricks(STONE_ROYAL, cx - hw, top + 4, 2 * hw, bottom - top - 4, 9, 10))
    if flag:
        pennant(p, cx, apex + 2, apex - 10, 10)
    cone(p, cx, apex, top + 2, roof_hw, roof)


def castle_small() -> Prop:
    p = Prop("castleSmall", 108, 85, "a small castle: two towers with purple roofs and a gate.")
    p.shadow(63.5, 56)
    p.part([battlements(32, 48, 63, 48, 6)], STONE_ROYAL,
           marks=bricks(STONE_ROYAL, 32, 56, 63, 40, 9, 14))
    door(p, 53, 96, 21, 28, DOOR)
    p.raw(f'<path d="M56 76 V96 M60.5 70 V96 M66.5 70 V96 M71 76 V96 M53 80 H74 M53 88 H74" '
          f'stroke="{IRON.base}" stroke-width="1.3"/>')
    round_tower(p, 21, 40, 96, 12, ROOF_ROYAL, 16, 14)
    round_tower(p, 106, 40, 96, 12, ROOF_ROYAL, 16, 14)
    slit(p, 21, 66)
    slit(p, 106, 66)
    return p


def castle_small_alt() -> Prop:
    p = Prop("castleSmallAlt", 108, 85, "a small castle keep with a rose roof between turrets.")
    p.shadow(63.5, 58)
    p.part([battlements(10, 58, 107, 38, 6)], STONE_ROYAL,
           marks=bricks(STONE_ROYAL, 10, 66, 107, 30, 9, 14))
    round_tower(p, 63.5, 34, 96, 18, ROOF_ROSE, 23, 14)
    for cx in (15, 112):
        p.part([rect(cx - 7, 46, 14, 50, 1.5)], STONE_ROYAL)
        cone(p, cx, 26, 48, 10, ROOF_TEAL)
    door(p, 55, 96, 17, 22, DOOR)
    window(p, 58, 50, 11, 10, DARK_SLIT, bars=STONE_ROYAL.line)
    return p


def tower() -> Prop:
    p = Prop("tower", 66, 220, "a tall round castle tower with a purple cone roof and a flag.")
    c = p.w / 2
    p.shadow(c, 12)
    round_tower(p, c, 36, 96, 10, ROOF_ROYAL, 12.4, 14)
    p.part([rect(c - 11.5, 50, 23, 4, 1)], STONE_ROYAL, shift=(0.6, 1))
    slit(p, c, 70, 5, 11)
    slit(p, c, 88, 5, 11)
    return p


def tower_alt() -> Prop:
    p = Prop("towerAlt", 66, 220, "a square castle tower with battlements and a hanging banner.")
    c = p.w / 2
    p.shadow(c, 12)
    p.part([rect(c - 9, 22, 18, 74, 1.5)], STONE_ROYAL,
           marks=bricks(STONE_ROYAL, c - 9, 26, 18, 70, 9, 10))
    p.part([battlements(c - 12, 8, 24, 16, 5)], STONE_ROYAL, marks=bricks(STONE_ROYAL, c - 12, 13, 24, 10, 6, 10))
    p.part([path(f"M{n(c - 6)} 27 H{n(c + 6)} V50 L{n(c)} 45 L{n(c - 6)} 50 Z")], ROOF_TEAL,
           shift=(0.8, 1.2))
    p.part([path(f"M{n(c)} 31 L{n(c + 3)} 36 L{n(c)} 41 L{n(c - 3)} 36 Z")], GOLD, shift=(0.5, 0.8))
    slit(p, c, 70, 5, 11)
    door(p, c - 5, 96, 10, 14, DOOR)
    return p


def tower_small() -> Prop:
    p = Prop("towerSmall", 38, 90, "a small round tower with a teal roof and a flag.")
    c = p.w / 2
    p.shadow(c, 16)
    round_tower(p, c, 44, 96, 12, ROOF_TEAL, 16, 16)
    slit(p, c, 68, 6, 11)
    door(p, c - 5, 96, 10, 14, DOOR)
    return p


def castle_wall() -> Prop:
    p = Prop("castleWall", 60, 60, "a piece of castle wall with battlements and a banner.")
    p.shadow(50, 46)
    p.part([battlements(5, 14, 90, 82, 12)], STONE_ROYAL,
           marks=bricks(STONE_ROYAL, 5, 28, 90, 68, 10, 16))
    p.part([path("M40 32 H60 V72 L50 64 L40 72 Z")], ROOF_ROYAL, shift=(0.8, 1.2))
    p.part([path("M50 40 L55 48 L50 56 L45 48 Z")], GOLD, shift=(0.5, 0.8))
    return p


# --- the desert --------------------------------------------------------------------------------

def pyramid() -> Prop:
    p = Prop("pyramid", 204, 200, "a sandstone pyramid with a golden capstone.")
    p.shadow(51, 48)
    courses = " ".join(f"M0 {y} H102" for y in range(22, 95, 12))
    joints = " ".join(f"M{x + (6 if (y // 12) % 2 else 0)} {y} v12" for y in range(22, 90, 12)
                      for x in range(14, 90, 14))
    p.part([path("M51 8 L96 91 Q97.5 95 93 95 L9 95 Q4.5 95 6 91 Z")], SAND,
           lights=[path("M50 14 L12 88 L18 88 Z")],
           marks=[path("M51 8 L96 91 L95 95 L62 95 Z").replace("/>", f' fill="{SAND.shade}"/>'),
                  f'<path d="{courses}" stroke="{SAND.line}" stroke-opacity="0.3" stroke-width="1.1"/>',
                  f'<path d="{joints}" stroke="{SAND.line}" stroke-opacity="0.18" stroke-width="1"/>'])
    p.part([path("M51 8 L58 21 L44 21 Z")], GOLD, shift=(0.6, 1))
    return p


def pyramid_mayan() -> Prop:
    p = Prop("pyramidMayan", 204, 148, "a stepped jungle pyramid with a temple, stairs and moss.")
    p.shadow(68.9, 62)
    for x, y, w, h in [(6, 77, 125.8, 18), (18, 60, 101.8, 19), (30, 43, 77.8, 19),
                       (42, 27, 53.8, 18)]:
        p.part([rect(x, y, w, h, 2)], MAYAN_STONE, lights=[rect(x + 2, y + 1.5, w - 4, 2.2, 1)],
               marks=bricks(MAYAN_STONE, x, y - 2, w, h, 9, 14))
    p.part([rect(52, 9, 33.8, 20, 2)], MAYAN_STONE)
    p.part([rect(50, 5, 37.8, 6, 2)], ROOF_TEAL, shift=(0.6, 1))
    p.part([arch(62, 29, 13.8, 14)], Mat("#5a3a1c", "#4a2e14", "#7a5432", "#2a1808"), shift=(0.6, 1))
    steps = " ".join(f"M58 {y} H79.8" for y in range(33, 95, 4))
    p.part([path("M60 29 H77.8 L80.8 95 H57 Z")], SAND,
           marks=[f'<path d="{steps}" stroke="{SAND.shade}" stroke-width="1.2"/>'], shift=(0.8, 1.2))
    p.part([ellipse(14, 77, 7, 3.6), ellipse(112, 60, 6, 3.2), ellipse(36, 43.5, 5, 3),
            ellipse(92, 27.5, 4.5, 2.8), ellipse(122, 86, 4, 3)], MOSS, shift=(0.6, 1))
    return p


BUILDINGS = [house1, house_small1, house_alt1, house_small_alt1, house2, house_alt2, house_small2,
             fence_iron, moon_full, castle_small, castle_small_alt, tower, tower_alt, tower_small,
             castle_wall, pyramid, pyramid_mayan]
