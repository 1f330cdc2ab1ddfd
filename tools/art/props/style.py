"""The shared drawing style of the map props.

Every prop is drawn in a view box 100 units high (its width follows the picture's pixel
aspect), so that outlines and shading come out the same on screen: the map shows every prop at
roughly the same height. A part is a group of shapes that gets, in this order:

  1. one outer outline in the material's line colour (a wide stroke under the fill, so shapes
     of one part merge into one silhouette),
  2. the shade colour over the whole part,
  3. the base colour over the part shifted up and left, which leaves a shaded rim at the bottom
     right (the light always comes from the top left),
  4. soft highlights in the light colour and any marks, clipped to the part.
"""

from typing import NamedTuple

LINE = 2.6  # outline width in view box units (about 2.3 px on the map)
SHIFT = (1.6, 2.4)  # how far the lit base is moved up and left of the shaded part
SHADOW = "#1a1030"  # the soft ground shadow under standing props


class Mat(NamedTuple):
    """A material: four colours of one surface."""

    base: str
    shade: str
    light: str
    line: str


def n(v: float) -> str:
    """A tidy number: at most one decimal, no trailing zero."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def circle(cx, cy, r):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"/>'


def ellipse(cx, cy, rx, ry, rot=0):
    t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t}/>'


def rect(x, y, w, h, r=0):
    rr = f' rx="{n(r)}"' if r else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{rr}/>'


def path(d):
    return f'<path d="{d}"/>'


def poly(*pts):
    return path("M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts) + " Z")


class Prop:
    """Builds one prop's SVG text."""

    def __init__(self, name: str, px_w: int, px_h: int, about: str):
        self.name, self.px_w, self.px_h, self.about = name, px_w, px_h, about
        self.w = 100.0 * px_w / px_h  # view box width
        self.defs: list[str] = []
        self.body: list[str] = []
        self.count = 0

    def _id(self, kind: str) -> str:
        self.count += 1
        return f"{kind}{self.count}"

    def shadow(self, cx: float, rx: float, y: float = 96.4, ry: float = 2.6):
        """The soft ellipse a standing prop casts on the ground."""
        self.body.append(
            f'<ellipse cx="{n(cx)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" '
            f'fill="{SHADOW}" opacity="0.2"/>'
        )

    def part(self, shapes, mat: Mat, lights=(), marks=(), shift=SHIFT):
        """One outlined, shaded part made of `shapes` (geometry only, no paint)."""
        pid, cid = self._id("p"), self._id("c")
        inner = "\n".join("    " + s for s in shapes)
        self.defs.append(f'<g id="{pid}">\n{inner}\n  </g>')
        self.defs.append(f'<clipPath id="{cid}">\n{inner}\n  </clipPath>')
        out = [
            f'<use href="#{pid}" fill="{mat.line}" stroke="{mat.line}" '
            f'stroke-width="{n(2 * LINE)}" stroke-linejoin="round"/>',
            f'<use href="#{pid}" fill="{mat.shade if shift else mat.base}"/>',
        ]
        inside = []
        if shift:
            inside.append(
                f'<use href="#{pid}" fill="{mat.base}" '
                f'transform="translate({n(-shift[0])} {n(-shift[1])})"/>'
            )
        if lights:
            inside.append(f'<g fill="{mat.light}">')
            inside += ["  " + s for s in lights]
            inside.append("</g>")
        inside += list(marks)
        if inside:
            out.append(f'<g clip-path="url(#{cid})">')
            out += ["  " + s for s in inside]
            out.append("</g>")
        self.body += out

    def stroke(self, d: str, width: float, mat: Mat, light: bool = True):
        """A limb drawn as a round-capped stroke (branches, arms, rails), outlined like a part."""
        common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
        self.body.append(
            f'<path d="{d}" {common} stroke="{mat.line}" stroke-width="{n(width + 2 * LINE)}"/>'
        )
        self.body.append(f'<path d="{d}" {common} stroke="{mat.shade}" stroke-width="{n(width)}"/>')
        self.body.append(
            f'<path d="{d}" {common} stroke="{mat.base}" stroke-width="{n(width * 0.6)}" '
            f'transform="translate({n(-width * 0.16)} {n(-width * 0.12)})"/>'
        )
        if light:
            self.body.append(
                f'<path d="{d}" {common} stroke="{mat.light}" stroke-width="{n(width * 0.18)}" '
                f'opacity="0.7" transform="translate({n(-width * 0.26)} {n(-width * 0.22)})"/>'
            )

    def raw(self, *svg: str):
        """Anything else, painted as written."""
        self.body += list(svg)

    def glow(self, cx, cy, r, colour, opacity=0.6):
        """A soft round glow (lit windows, the moon)."""
        gid = self._id("g")
        self.defs.append(
            f'<radialGradient id="{gid}">\n'
            f'    <stop offset="0" stop-color="{colour}" stop-opacity="{opacity}"/>\n'
            f'    <stop offset="1" stop-color="{colour}" stop-opacity="0"/>\n'
            f"  </radialGradient>"
        )
        self.body.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="url(#{gid})"/>')

    def svg(self) -> str:
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.px_w}" height="{self.px_h}" '
            f'viewBox="0 0 {n(self.w)} 100">\n'
            f"  <!-- {self.name}: {self.about}\n"
            f"       Written by tools/art/map_props.py; change it there and run it again. -->\n"
        )
        defs = "  <defs>\n" + "\n".join("  " + d for d in self.defs) + "\n  </defs>\n" if self.defs else ""
        body = "\n".join("  " + b for b in self.body)
        return head + defs + body + "\n</svg>\n"
