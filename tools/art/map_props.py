#!/usr/bin/env python3
"""Writes the SVG sources of the 36 map props into assets/art/map/.

The props share one drawing style (tools/art/props/style.py) and one set of materials
(tools/art/props/palette.py); many are variants of each other (a pine in green, orange, snow
and ice), so they are written by this script rather than by hand. The SVG files it writes are
the sources the build converts; run this again after changing a prop here.

    tools/art/map_props.py [NAME...]    # all props, or only those named
"""

import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from props.buildings import BUILDINGS  # noqa: E402
from props.nature import NATURE  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art" / "map"


def main(names: list[str]) -> int:
    props = [make() for make in NATURE + BUILDINGS]
    known = {p.name for p in props}
    unknown = [name for name in names if name not in known]
    if unknown:
        print("unknown prop: " + ", ".join(unknown), file=sys.stderr)
        return 2
    OUT.mkdir(parents=True, exist_ok=True)
    for p in props:
        if not names or p.name in names:
            (OUT / f"{p.name}.svg").write_text(p.svg())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
