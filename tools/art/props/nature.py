"""Trees, bushes, cacti and the palm of the map."""

import math

from .palette import (AUTUMN, AUTUMN_RED, BARK, CACTUS, FROST, FROST_BARK, FRUIT_RED, LARCH,
                      LEAF, PALM_BARK, PALM_LEAF, PETAL_PINK, PETAL_WHITE, PETAL_YELLOW, PINE,
                      SNOW, WINTER_LEAF)
from .style import Prop, circle, ellipse, n, path, rect


# --- shared pieces -----------------------------------------------------------------------------

def trunk(p: Prop, cx, top, bottom, half, mat=BARK):
    """A trunk a little wider at its foot."""
    p.part([path(f"M{n(cx - half - 1)} {n(bottom)} C{n(cx - half)} {n(bottom - 12)} {n(cx - half)} "
                 f"{n(top + 6)} {n(cx - half)} {n(top)} L{n(cx + half)} {n(top)} C{n(cx + half)} "
                 f"{n(top + 6)} {n(cx + half)} {n(bottom - 12)} {n(cx + half + 1)} {n(bottom)} Z")],
           mat, lights=[rect(cx - half + 0.8, top, 1.2, bottom - top - 2, 0.6)])


def lobe_marks(mat, arcs):
    """Short curves in the shade colour that show where the leafy lobes meet."""
    return [f'<path d="{a}" fill="none" stroke="{mat.shade}" stroke-width="1.4" '
            f'stroke-linecap="round"/>' for a in arcs]


def crown(p: Prop, lobes, mat, arcs=()):
    """A leafy crown: circles (cx, cy, r) merged into one outlined shape, a highlight on the
    upper left of the upper lobes."""
    top = min(cy - r for _, cy, r in lobes)
    lights = [ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.42, r * 0.26, -30)
              for cx, cy, r in lobes if cy - r < top + 14]
    p.part([circle(*l) for l in lobes], mat, lights=lights, marks=lobe_marks(mat, arcs))


def flower(p: Prop, x, y, r, petal, heart=PETAL_YELLOW):
    """A five-petal flower of radius r."""
    petals = "".join(circle(x + r * 0.55 * math.sin(a), y - r * 0.55 * math.cos(a), r * 0.45)
                     for a in (i * 2 * math.pi / 5 for i in range(5)))
    p.raw(f'<g fill="{petal}">{petals}</g>', f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r * 0.32)}" '
          f'fill="{heart}"/>')


def sparkle(p: Prop, x, y, r):
    """A small four-point glint (frost)."""
    d = (f"M{n(x)} {n(y - r)} Q{n(x + r * 0.15)} {n(y - r * 0.15)} {n(x + r)} {n(y)} "
         f"Q{n(x + r * 0.15)} {n(y + r * 0.15)} {n(x)} {n(y + r)} Q{n(x - r * 0.15)} "
         f"{n(y + r * 0.15)} {n(x - r)} {n(y)} Q{n(x - r * 0.15)} {n(y - r * 0.15)} {n(x)} {n(y - r)} Z")
    p.raw(f'<path d="{d}" fill="#ffffff"/>')


def snow_cap(cx, cy, r):
    """Snow lying on the top of a round lobe, its lower edge wavy."""
    lx, rx_, y = cx - r * 0.96, cx + r * 0.96, cy - r * 0.28
    return path(f"M{n(lx)} {n(y)} A{n(r + 0.6)} {n(r + 0.6)} 0 0 1 {n(rx_)} {n(y)} "
                f"Q{n(cx + r * 0.7)} {n(cy + r * 0.12)} {n(cx + r * 0.38)} {n(cy - r * 0.14)} "
                f"Q{n(cx + r * 0.1)} {n(cy + r * 0.2)} {n(cx - r * 0.2)} {n(cy - r * 0.1)} "
                f"Q{n(cx - r * 0.55)} {n(cy + r * 0.16)} {n(lx)} {n(y)} Z")


# --- round trees -------------------------------------------------------------------------------

ROUND_LOBES = [(23, 24, 15), (13, 38, 10), (33.5, 37, 10), (23, 44, 14), (13.5, 53, 9.5),
               (32.5, 53, 9.5)]
ROUND_ARCS = ["M10 46 Q15 49 20 46", "M27 46 Q32 49 37 45", "M19 30 Q23 33 28 30"]


def tree() -> Prop:
    p = Prop("tree", 94, 204, "a round green tree with a few red apples.")
    p.shadow(23, 15)
    trunk(p, 23, 56, 96, 3.2)
    crown(p, ROUND_LOBES, LEAF, ROUND_ARCS)
    p.raw(f'<g fill="{FRUIT_RED}">' + circle(15, 44, 2.2) + circle(30, 30, 2.2) +
          circle(31, 56, 2.2) + "</g>")
    return p


def tree_orange() -> Prop:
    p = Prop("treeOrange", 86, 220, "a tall round tree in orange autumn leaves.")
    c = p.w / 2
    p.shadow(c, 14)
    trunk(p, c, 50, 96, 3)
    lobes = [(c, 20, 14), (c - 9.5, 32, 9.5), (c + 9.5, 31, 9.5), (c, 38, 13), (c - 9, 47, 9),
             (c + 9, 47, 9)]
    arcs = [f"M{n(c - 13)} {n(40)} Q{n(c - 8)} 43 {n(c - 3)} 40",
            f"M{n(c + 3)} 40 Q{n(c + 8)} 43 {n(c + 13)} 39"]
    crown(p, lobes, AUTUMN, arcs)
    p.raw(f'<g fill="{AUTUMN_RED.base}">' + circle(c - 6, 26, 1.8) + circle(c + 7, 42, 1.8) +
          circle(c - 4, 52, 1.6) + "</g>")
    return p


def tree_snow() -> Prop:
    p = Prop("treeSnow", 96, 220, "a round winter tree with snow on its crown.")
    c = p.w / 2
    p.shadow(c, 15)
    trunk(p, c, 52, 96, 3.2)
    lobes = [(c, 22, 15), (c - 10, 35, 10), (c + 10, 34, 10), (c, 41, 14), (c - 10, 50, 9.5),
             (c + 10, 50, 9.5)]
    crown(p, lobes, WINTER_LEAF, [f"M{n(c - 13)} 43 Q{n(c - 8)} 46 {n(c - 3)} 43"])
    p.part([snow_cap(c, 22, 15), snow_cap(c - 10, 35, 10), snow_cap(c + 10, 34, 10)], SNOW,
           lights=[ellipse(c - 5, 10, 4, 2, -20)], shift=(0.8, 1.4))
    return p


def tree_frozen() -> Prop:
    p = Prop("treeFrozen", 89, 220, "a round tree frozen to ice, with glints.")
    c = p.w / 2
    p.shadow(c, 14)
    trunk(p, c, 52, 96, 3, FROST_BARK)
    lobes = [(c, 22, 14.5), (c - 10, 35, 9.5), (c + 10, 34, 9.5), (c, 41, 13.5), (c - 9.5, 50, 9),
             (c + 9.5, 50, 9)]
    crown(p, lobes, FROST, [f"M{n(c - 13)} 43 Q{n(c - 8)} 46 {n(c - 3)} 43",
                            f"M{n(c + 3)} 29 Q{n(c + 8)} 32 {n(c + 13)} 28"])
    for x, y, r in [(c + 6, 16, 3.2), (c - 9, 40, 2.4), (c + 8, 48, 2.6)]:
        sparkle(p, x, y, r)
    return p


# --- tall narrow trees -------------------------------------------------------------------------

def poplar(p: Prop, mat, snowy=False):
    """A slim tall tree: a column of leafy lobes narrowing to the top."""
    c = p.w / 2
    p.shadow(c, 11)
    trunk(p, c, 66, 96, 2.6)
    lobes = [(c - 4, 62, 9.5), (c + 4, 60, 9.5), (c, 48, 12), (c - 3, 33, 10.5), (c + 3, 30, 10),
             (c, 18, 8.5), (c, 9, 5.5)]
    arcs = [f"M{n(c - 10)} {n(52)} Q{n(c - 5)} 56 {n(c)} 53", f"M{n(c)} 38 Q{n(c + 5)} 41 {n(c + 10)} 37",
            f"M{n(c - 8)} 23 Q{n(c - 3)} 26 {n(c + 2)} 23"]
    crown(p, lobes, mat, arcs)
    if snowy:
        p.part([snow_cap(c, 9, 5.5), snow_cap(c - 3, 33, 10.5), snow_cap(c, 18, 8.5)], SNOW,
               shift=(0.8, 1.4))


def tree_long_orange() -> Prop:
    p = Prop("treeLongOrange", 72, 220, "a slim poplar in red-orange autumn leaves.")
    poplar(p, AUTUMN_RED)
    return p


def tree_long_snow() -> Prop:
    p = Prop("treeLongSnow", 75, 220, "a slim winter poplar with snow on its crown.")
    poplar(p, WINTER_LEAF, snowy=True)
    return p


# --- pines -------------------------------------------------------------------------------------

def tier_path(c, top, bottom, hw):
    """One tier of a pine: a triangle with a round tip and a bowed, rounded foot."""
    return (f"M{n(c - 1.6)} {n(top + 1.2)} Q{n(c)} {n(top - 1.2)} {n(c + 1.6)} {n(top + 1.2)} "
            f"L{n(c + hw)} {n(bottom - 3)} Q{n(c + hw + 1)} {n(bottom + 1)} {n(c + hw - 3)} "
            f"{n(bottom + 1)} Q{n(c)} {n(bottom + 4)} {n(c - hw + 3)} {n(bottom + 1)} "
            f"Q{n(c - hw - 1)} {n(bottom + 1)} {n(c - hw)} {n(bottom - 3)} Z")


def tier_snow(c, top, bottom, hw, y):
    """Snow on a tier down to about `y`, following its sides, with a wavy lower edge."""
    s = hw * (y - top) / (bottom - 3 - top) + 0.4
    return path(f"M{n(c - 1.6)} {n(top + 0.6)} Q{n(c)} {n(top - 1.8)} {n(c + 1.6)} {n(top + 0.6)} "
                f"L{n(c + s)} {n(y)} Q{n(c + s * 0.6)} {n(y + 4)} {n(c + s * 0.25)} {n(y + 0.5)} "
                f"Q{n(c - s * 0.1)} {n(y + 4.5)} {n(c - s * 0.45)} {n(y + 1)} "
                f"Q{n(c - s * 0.8)} {n(y + 4)} {n(c - s)} {n(y)} Z")


PINE_TIERS = [(42, 86, 18), (24, 64, 14.8), (6, 42, 11.2)]


def pine(p: Prop, mat, snowy=False, glints=False):
    c = p.w / 2
    p.shadow(c, 14)
    p.part([rect(c - 2.6, 80, 5.2, 16, 1)], BARK)
    for i, (top, bottom, hw) in enumerate(PINE_TIERS):
        # the tier above hides this one's top: the snow must reach below its foot to show
        above = PINE_TIERS[i + 1][1] if i + 1 < len(PINE_TIERS) else top
        snow_line = max(top + (bottom - top) * 0.42, above + 7)
        hw = min(hw, c - 3.4)
        light = path(f"M{n(c - 0.6)} {n(top + 4)} L{n(c - hw * 0.7)} {n(bottom - 3)} "
                     f"L{n(c - hw * 0.45)} {n(bottom - 2)} Z")
        p.part([path(tier_path(c, top, bottom, hw))], mat, lights=[light])
        if snowy:
            p.part([tier_snow(c, top, bottom, hw, snow_line)], SNOW, shift=(0.8, 1.4))
    if glints:
        for x, y, r in [(c + 4, 14, 2.6), (c - 7, 50, 2.4), (c + 8, 72, 2.8)]:
            sparkle(p, x, y, r)


def tree_pine() -> Prop:
    p = Prop("treePine", 92, 220, "a green pine of three tiers.")
    pine(p, PINE)
    return p


def tree_pine_orange() -> Prop:
    p = Prop("treePineOrange", 92, 220, "a larch: a pine turned golden orange in autumn.")
    pine(p, LARCH)
    return p


def tree_pine_snow() -> Prop:
    p = Prop("treePineSnow", 94, 220, "a green pine with snow on every tier.")
    pine(p, PINE, snowy=True)
    return p


def tree_pine_frozen() -> Prop:
    p = Prop("treePineFrozen", 91, 220, "a pine frozen to ice, with glints.")
    pine(p, FROST, glints=True)
    return p


# --- saplings ----------------------------------------------------------------------------------

def tree_small_green() -> Prop:
    p = Prop("treeSmall_green1", 20, 43, "a little green sapling.")
    c = p.w / 2
    p.shadow(c, 14)
    trunk(p, c, 58, 96, 3.2)
    crown(p, [(c, 42, 18), (c, 24, 12.5)], LEAF)
    return p


def tree_small_orange() -> Prop:
    p = Prop("treeSmall_orange2", 23, 61, "a little sapling in orange autumn leaves.")
    c = p.w / 2
    p.shadow(c, 12)
    trunk(p, c, 48, 96, 3)
    crown(p, [(c, 34, 13), (c, 18, 10), (c - 8, 42, 7.5), (c + 8, 42, 7.5)], AUTUMN)
    return p


# --- bushes ------------------------------------------------------------------------------------

def bush(p: Prop, lobes, base, mat, flowers, petal):
    c = p.w / 2
    p.shadow(c, p.w * 0.42)
    top = min(cy - r for _, cy, r in lobes)
    lights = [ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.42, r * 0.24, -25)
              for cx, cy, r in lobes if cy - r < top + 16]
    arcs = [f"M{n(cx - r * 0.6)} {n(cy + r * 0.55)} Q{n(cx)} {n(cy + r * 0.85)} {n(cx + r * 0.6)} "
            f"{n(cy + r * 0.5)}" for cx, cy, r in lobes[1:-1]]
    p.part([circle(*l) for l in lobes] + [rect(*base)], mat, lights=lights,
           marks=lobe_marks(mat, arcs))
    for x, y, r in flowers:
        flower(p, x, y, r, petal)


def bush1() -> Prop:
    p = Prop("bush1", 120, 60, "a wide green bush with pink flowers.")
    bush(p, [(42, 64, 27), (84, 48, 35), (128, 52, 32), (166, 66, 26)], (16, 62, 168, 32, 14),
         LEAF, [(70, 40, 6), (112, 66, 6), (150, 48, 5.5), (40, 70, 5)], PETAL_PINK)
    return p


def bush_alt2() -> Prop:
    p = Prop("bushAlt2", 45, 55, "a round upright bush with white flowers.")
    bush(p, [(20, 68, 16), (41, 42, 26), (62, 68, 16), (41, 70, 22)], (10, 70, 62, 24, 10), LEAF,
         [(30, 36, 6), (54, 54, 5.5), (26, 74, 5)], PETAL_WHITE)
    return p


def bush_orange1() -> Prop:
    p = Prop("bushOrange1", 124, 59, "a wide autumn bush in orange leaves with red berries.")
    bush(p, [(38, 66, 26), (78, 50, 32), (122, 46, 36), (164, 58, 30), (187, 72, 17)],
         (14, 62, 184, 32, 14), AUTUMN, [], PETAL_WHITE)
    p.raw(f'<g fill="{FRUIT_RED}">' + "".join(circle(x, y, 3.6) for x, y in
          [(64, 44), (70, 50), (116, 70), (122, 64), (160, 44), (40, 74)]) + "</g>")
    return p


# --- cacti -------------------------------------------------------------------------------------

def column(p: Prop, x, top, width, bottom=95):
    """A cactus column with ribs and tiny spines."""
    r = width / 2
    ribs = [f'<path d="M{n(x + dx)} {n(top + 8)} L{n(x + dx)} {n(bottom - 4)}" stroke="{CACTUS.shade}" '
            f'stroke-width="1.3" stroke-linecap="round"/>' for dx in (-r * 0.45, r * 0.45)]
    p.part([rect(x - r, top, width, bottom - top, r)], CACTUS,
           lights=[rect(x - r * 0.75, top + 4, r * 0.32, bottom - top - 12, r * 0.16)],
           marks=ribs)
    spines = "".join(circle(x + dx, y, 0.7) for y in range(int(top) + 12, int(bottom) - 6, 9)
                     for dx in (-r * 0.45, r * 0.45))
    p.raw(f'<g fill="#f4ffe0">{spines}</g>')


def cactus1() -> Prop:
    p = Prop("cactus1", 96, 139, "a tall saguaro cactus with two arms and a pink flower.")
    p.shadow(35, 22)
    p.stroke("M30 62 L18 62 Q11 62 11 55 L11 36", 10, CACTUS)
    p.stroke("M40 50 L51 50 Q58 50 58 43 L58 26", 10, CACTUS)
    column(p, 35, 12, 19)
    flower(p, 35, 13, 6, PETAL_PINK)
    return p


def cactus2() -> Prop:
    p = Prop("cactus2", 71, 135, "a column cactus with one arm and two flowers.")
    p.shadow(24, 18)
    p.stroke("M30 58 L36 58 Q42.5 58 42.5 51.5 L42.5 34", 10, CACTUS)
    column(p, 24, 14, 19)
    flower(p, 24, 15, 6, PETAL_PINK)
    flower(p, 42.5, 32, 4.5, PETAL_YELLOW, heart="#ff9a2e")
    return p


def cactus3() -> Prop:
    p = Prop("cactus3", 68, 133, "a prickly pear: stacked round pads with flowers and fruit.")
    p.shadow(25.5, 18)
    pads = [(25.5, 74, 15, 21, 0), (14.5, 41, 10.5, 14.5, -18), (35, 36, 11.5, 15.5, 16),
            (25.5, 15, 7, 9, 8)]
    for cx, cy, rx, ry, rot in pads:
        dots = "".join(circle(cx + dx, cy + dy, 0.8) for dx, dy in
                       [(-rx * 0.4, -ry * 0.3), (rx * 0.35, -ry * 0.1), (-rx * 0.1, ry * 0.35),
                        (rx * 0.3, ry * 0.55), (-rx * 0.45, ry * 0.2)])
        p.part([ellipse(cx, cy, rx, ry, rot)], CACTUS,
               lights=[ellipse(cx - rx * 0.4, cy - ry * 0.35, rx * 0.3, ry * 0.22, rot - 25)],
               marks=[f'<g fill="#f4ffe0">{dots}</g>'])
    flower(p, 25.5, 7.5, 4.5, PETAL_PINK)
    flower(p, 8.5, 30, 3.8, PETAL_YELLOW, heart="#ff9a2e")
    p.raw(f'<g fill="{FRUIT_RED}" stroke="#8a1024" stroke-width="1">' + ellipse(43, 22, 3, 3.6) +
          ellipse(39, 18, 2.6, 3.2, -15) + "</g>")
    return p


# --- palm --------------------------------------------------------------------------------------

def leaf(base, tip, bend, width):
    """A curved palm frond from `base` to `tip`, bowed by `bend`, `width` thick in the middle."""
    (bx, by), (tx, ty) = base, tip
    dx, dy = tx - bx, ty - by
    length = math.hypot(dx, dy)
    px, py = -dy / length, dx / length  # left of the direction of travel
    mx, my = (bx + tx) / 2 + px * bend, (by + ty) / 2 + py * bend
    upper = (mx + px * width, my + py * width)
    lower = (mx - px * width * 0.2, my - py * width * 0.2)
    d = (f"M{n(bx)} {n(by)} Q{n(upper[0])} {n(upper[1])} {n(tx)} {n(ty)} "
         f"Q{n(lower[0])} {n(lower[1])} {n(bx)} {n(by)} Z")
    vein = (f'<path d="M{n(bx)} {n(by)} Q{n(mx + px * width * 0.35)} {n(my + py * width * 0.35)} '
            f'{n(tx)} {n(ty)}" fill="none" stroke="{PALM_LEAF.shade}" stroke-width="1.1"/>')
    return path(d), vein


def tree_palm() -> Prop:
    p = Prop("treePalm", 185, 220, "a palm with a curved ringed trunk, fronds and coconuts.")
    crown_at = (47, 27)
    p.shadow(40, 20)

    def frond(tip, bend, width=7):
        shape, vein = leaf(crown_at, tip, bend, width)
        p.part([shape], PALM_LEAF, marks=[vein], shift=(0.8, 1.4))

    frond((22, 5), 6)      # back fronds first
    frond((74, 5), -6)
    rings = "".join(f'<path d="M{n(36 + i * 1.6)} {n(90 - i * 9)} Q{n(40 + i * 1.6)} '
                    f'{n(92 - i * 9)} {n(44 + i * 1.4)} {n(89 - i * 9)}" fill="none" '
                    f'stroke="{PALM_BARK.shade}" stroke-width="1.2"/>' for i in range(7))
    p.part([path("M31 96 C33 74 39 50 44 28 L51 29 C47 52 43 74 44 96 Z")], PALM_BARK,
           marks=[rings])
    p.part([circle(43, 33, 3.6), circle(50, 34, 3.6), circle(46.5, 38, 3.6)], BARK)
    frond((8, 30), 8)       # then the drooping ones in front
    frond((82, 36), -9)
    frond((14, 52), 9, 6)
    frond((76, 60), -9, 6)
    frond((48, 2), -3, 5.5)
    return p


NATURE = [tree, tree_orange, tree_snow, tree_frozen, tree_long_orange, tree_long_snow, tree_pine,
          tree_pine_orange, tree_pine_snow, tree_pine_frozen, tree_small_green, tree_small_orange,
          bush1, bush_alt2, bush_orange1, cactus1, cactus2, cactus3, tree_palm]
