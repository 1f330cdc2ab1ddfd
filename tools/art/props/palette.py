"""Materials of the map props: base, shade, light and line colour of each surface.

The same list is documented in assets/README.md; keep them in step.
"""

from .style import Mat

LEAF = Mat("#5cc447", "#3d9e3e", "#9be36a", "#215c2c")
PINE = Mat("#3fae55", "#2b8747", "#7fd873", "#17502c")
WINTER_LEAF = Mat("#3f9a62", "#2c7a4f", "#6cc27a", "#1a4d35")
PALM_LEAF = Mat("#4cbf4f", "#2f8f3f", "#8ee07a", "#1c5a2c")
AUTUMN = Mat("#ff9a2e", "#e0661e", "#ffc766", "#7a3512")
AUTUMN_RED = Mat("#f26b3a", "#c9482a", "#ff9e6e", "#6e2415")
LARCH = Mat("#f0a83a", "#c97a1c", "#ffd27a", "#6e3a10")
SNOW = Mat("#f4f9ff", "#c9dcf2", "#ffffff", "#5a78a3")
FROST = Mat("#aee6f7", "#7cc3e6", "#e4f9ff", "#2f6694")
BARK = Mat("#9a6a43", "#6e472a", "#c49266", "#3e2514")
FROST_BARK = Mat("#9fb4d0", "#7590b4", "#d4e4f5", "#3a5478")
PALM_BARK = Mat("#c08a56", "#93633a", "#e0b27e", "#4f3218")
CACTUS = Mat("#4fbf64", "#2f8f4a", "#8ee07c", "#1a5a30")
SAND = Mat("#f0c47a", "#cc9550", "#ffe2a8", "#7a5226")
MAYAN_STONE = Mat("#dcb47a", "#b48850", "#f2d6a4", "#6a4722")
MOSS = Mat("#6cbf6a", "#4a9a52", "#9ee08e", "#2a5a30")
GOLD = Mat("#ffd23a", "#e09a12", "#fff08a", "#8a5a08")
PETAL_PINK = "#ff8fc8"
PETAL_WHITE = "#ffffff"
PETAL_YELLOW = "#ffd23a"
FRUIT_RED = "#ff4d5e"

# Buildings
WALL = Mat("#fbe8c6", "#e0c595", "#fffaf0", "#7a5a3a")
ROOF_RED = Mat("#ff6b5e", "#d9463f", "#ff9e8a", "#7a1f24")
ROOF_BROWN = Mat("#c9743e", "#9c5228", "#e89c62", "#5a2a10")
WOOD = Mat("#b9804c", "#8f5c33", "#dba571", "#4a2c16")
DOOR = Mat("#9a5c34", "#7a4424", "#c07c4c", "#4a2410")
GLASS = Mat("#8fd8ff", "#5cb6f0", "#dff5ff", "#2a5a88")
BRICK = Mat("#d9714e", "#b5533a", "#f0987a", "#6a2818")
STONE_ROYAL = Mat("#dedbf7", "#aeaae0", "#f7f6ff", "#4a4788")
ROOF_ROYAL = Mat("#7d5cf0", "#5a3ccc", "#a98cff", "#2c1a78")
ROOF_ROSE = Mat("#ff6fa8", "#d94a86", "#ffa3c8", "#6e1a44")
ROOF_TEAL = Mat("#36c2b4", "#22968c", "#7ee6da", "#124f4a")
NIGHT_WALL = Mat("#8c90d6", "#6a6eb4", "#b3b7f0", "#23265a")
NIGHT_ROOF = Mat("#4f559e", "#3a3f80", "#7379c8", "#181a44")
NIGHT_WOOD = Mat("#7a6aa0", "#5a4c80", "#a394c8", "#22183e")
LIT = Mat("#ffd66b", "#f0a93a", "#fff3b8", "#6a3f10")
IRON = Mat("#5a5f86", "#40446a", "#8a90b8", "#15172a")
MOON = Mat("#fff4c2", "#f2dc8e", "#fffbe8", "#b8953a")
FLAG_RED = Mat("#ff4d5e", "#d12c44", "#ff8a94", "#6e1424")
