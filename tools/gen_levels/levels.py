"""The thirty levels: three missions of ten, level m x 10 + k being level k of mission m.

Each row: the layout, the opening enemies (indices into game_starter.prefabs_enemy_objs:
0 soldier, 1 soldier B, 2 paratrooper), the number of waves, the wave size bound (a wave is
drawn in [1, bound) and clamped to 2 .. 10), the helicopter and humvee quotas, and the birds.

Within a mission the levels get harder; each mission opens easier than the one before closed.
The rows were tuned against the autopilot's win rates from `corvane sweep --levels 1-30
--seeds 1-20`: the same numbers play differently on each layout, so rerun the sweep after any
change here.
"""

import json
import re
from dataclasses import dataclass, field

import layouts as layout_specs

LAYOUT_PLACES = {"village": 58, "ridge": 45, "depot": 81,
                 **{s["name"][4:]: s["places"] for s in layout_specs.ALL}}
BIRD_WAYPOINTS = {s["name"][4:]: s["bird_waypoints"] for s in layout_specs.ALL}
BIRD_WAYPOINTS.update({name[4:]: points
                       for name, points in layout_specs.HANDMADE_BIRD_WAYPOINTS.items()})


@dataclass
class Level:
    layout: str
    opening: list
    waves: int
    bound: int
    helis: int = 0
    humvees: int = 0
    birds: int = 0
    notes: str = ""

    def largest_wave(self):
        return min(max(self.bound - 1, 2), 10)

    def released(self):
        return len(self.opening) + self.waves * self.largest_wave()


L = Level
LEVELS = [
    # Mission 1: the village, the ridge and the depot.
    L("village", [0, 0], 2, 3),
    L("ridge", [0, 0], 2, 4),
    L("village", [0, 0], 3, 4),
    L("depot", [0, 1, 2, 2, 0, 1, 0], 6, 9, helis=1, humvees=1),
    L("ridge", [0, 1, 0, 1, 0, 1, 2], 4, 10, helis=2, humvees=2, birds=2),
    L("ridge", [0, 1, 0, 1, 0, 1, 2], 5, 8, helis=2, humvees=2, birds=2),
    L("ridge", [0, 1, 0, 1, 0, 1, 0, 2], 6, 7, helis=2, humvees=2, birds=1),
    L("depot", [0, 1, 2, 2, 0, 1, 0, 1], 7, 9, helis=2, humvees=1, birds=1),
    L("depot", [0, 1, 2, 1, 2, 0, 1, 0, 1], 13, 5, helis=2, humvees=2, birds=2),
    L("airfield", [0, 1, 0, 2, 0, 0, 1, 2, 0, 1], 23, 4, helis=4, humvees=3, birds=2),
    # Mission 2: the airfield, the harbour and the factory join; the first birds.
    L("airfield", [0, 1, 0, 0, 1, 0], 5, 9, helis=1, humvees=1),
    L("harbour", [0, 1, 0, 1, 0, 1], 8, 10, helis=2, humvees=1),
    L("factory", [0, 1, 2, 0, 1, 0], 9, 10, helis=2, humvees=2, birds=1),
    L("harbour", [0, 1, 0, 2, 1, 0, 1], 8, 10, helis=2, humvees=2),
    L("ridge", [0, 1, 0, 1, 2, 0], 5, 8, helis=2, humvees=2, birds=2),
    L("airfield", [0, 1, 2, 1, 0, 1, 0], 7, 9, helis=2, humvees=1, birds=1),
    L("harbour", [0, 1, 2, 2, 0, 1, 0, 1], 9, 10, helis=2, humvees=2),
    L("depot", [0, 1, 0, 2, 1, 0, 1], 6, 10, helis=2, humvees=1),
    L("factory", [0, 1, 2, 1, 2, 0, 1, 0], 8, 11, helis=2, humvees=2, birds=1),
    L("harbour", [0, 1, 0, 2, 1, 2, 0, 1, 0], 8, 12, helis=2, humvees=2, birds=1),
    # Mission 3: every enemy kind, more vehicles and birds.
    L("harbour", [0, 1, 0, 1, 0], 6, 9, helis=1, humvees=1),
    L("factory", [0, 1, 2, 0, 1, 0], 8, 11, helis=2, humvees=2, birds=2),
    L("airfield", [0, 1, 2, 0, 1, 0, 1], 6, 9, helis=2, humvees=1, birds=1),
    L("ridge", [0, 1, 2, 1, 0, 1], 5, 8, helis=2, humvees=2, birds=2),
    L("depot", [0, 1, 2, 0, 2, 1, 0, 1], 6, 9, helis=2, humvees=1, birds=1),
    L("harbour", [0, 1, 2, 1, 2, 0, 1, 0], 7, 11, helis=2, humvees=2, birds=1),
    L("factory", [0, 1, 0, 2, 1, 2, 0, 1, 0], 9, 12, helis=3, humvees=2, birds=2),
    L("depot", [0, 1, 2, 1, 2, 0, 1, 0], 7, 11, helis=2, humvees=1, birds=1),
    L("airfield", [0, 1, 2, 1, 2, 0, 1, 0, 1], 7, 11, helis=2, humvees=2, birds=1),
    L("harbour", [0, 1, 2, 1, 2, 0, 2, 1, 0, 1, 0], 8, 12, helis=3, humvees=3, birds=2),
]


def check():
    for n, level in enumerate(LEVELS, start=1):
        places = LAYOUT_PLACES[level.layout]
        if level.released() >= places:
            raise SystemExit(f"level {n}: releases {level.released()} soldiers, but "
                             f"{level.layout} has only {places} places of each kind")
        if level.birds > len(BIRD_WAYPOINTS[level.layout]):
            raise SystemExit(f"level {n}: more birds than waypoints")


def level_template(n, level):
    check()
    root = {"array_start_pos": {"level_elements": level.opening}}
    node = {"template": f"env_{level.layout}", "name": f"env_level_{n}",
            "overrides": {"": root}}
    lines = ["{",
             f'  "template": "env_{level.layout}",',
             f'  "name": "env_level_{n}",',
             '  "overrides": {"": {"array_start_pos": {"level_elements": '
             + json.dumps(level.opening) + "}}}"]
    if level.birds:
        # Birds start at every other waypoint, so two never start together.
        points = BIRD_WAYPOINTS[level.layout]
        birds = []
        for i in range(level.birds):
            x, y, z = points[(2 * i + 1) % len(points)]
            birds.append('    {"template": "bird", "name": "bird_%d", "transform": '
                         '{"position": [%s, %s, %s]}}' % (i, x, y, z))
        lines[-1] += ","
        lines.append('  "children": [')
        lines.append('    {"name": "birds", "children": [')
        lines.append(",\n".join("  " + b for b in birds))
        lines.append("    ]}")
        lines.append("  ]")
    lines.append("}")
    del node
    return "\n".join(lines) + "\n"


def _replace_list(text, key, values, indent):
    """Replaces a multi-line JSON list under `key` with one entry per line."""
    pattern = re.compile(r'("%s": \[)(.*?)(\n\s*\])' % re.escape(key), re.S)
    body = ",\n".join(" " * indent + v for v in values)
    new, count = pattern.subn(lambda m: m.group(1) + "\n" + body + m.group(3), text, count=1)
    if count != 1:
        raise SystemExit(f"scenes/1.json: no list {key}")
    return new


def _replace_inline(text, key, values):
    pattern = re.compile(r'"%s": \[[^\]]*\]' % re.escape(key))
    new, count = pattern.subn('"%s": %s' % (key, json.dumps(values)), text, count=1)
    if count != 1:
        raise SystemExit(f"scenes/1.json: no list {key}")
    return new


def patch_scene(text):
    n = len(LEVELS)
    text = _replace_list(text, "env_array",
                         ["null"] + [f'"env_level_{i}"' for i in range(1, n + 1)], 12)
    text = _replace_list(text, "env_array_pos",
                         ["null"] + [f'"game_starter/level_slots/level_{i}"'
                                     for i in range(1, n + 1)], 12)
    slots = re.compile(r'("name": "level_slots",\s*"children": \[)(.*?)(\n\s*\])', re.S)
    body = ",\n".join(" " * 12 + '{"name": "level_%d"}' % i for i in range(1, n + 1))
    text, count = slots.subn(lambda m: m.group(1) + "\n" + body + m.group(3), text, count=1)
    if count != 1:
        raise SystemExit("scenes/1.json: no level_slots")
    text = _replace_inline(text, "number_of_waves", [0] + [l.waves for l in LEVELS])
    text = _replace_inline(text, "max_number_of_waves", [0] + [l.bound for l in LEVELS])
    text = _replace_inline(text, "number_of_helis", [0] + [l.helis for l in LEVELS])
    text = _replace_inline(text, "number_of_humvees", [0] + [l.humvees for l in LEVELS])
    return text


def _opening_words(opening):
    kinds = [("soldier", 0), ("soldier B", 1), ("paratrooper", 2)]
    parts = []
    for word, k in kinds:
        c = opening.count(k)
        if c:
            parts.append(f"{c} {word}" + ("s" if c > 1 and word != "soldier B" else ""))
    return ", ".join(parts)


def level_table():
    rows = ["| level | layout | opening enemies | waves | wave size bound | largest wave | "
            "soldiers at most | helicopters | humvees | birds |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for n, l in enumerate(LEVELS, start=1):
        rows.append(f"| {n} | {l.layout} | {_opening_words(l.opening)} | {l.waves} | {l.bound} | "
                    f"{l.largest_wave()} | {l.released()} | {l.helis} | {l.humvees} | "
                    f"{l.birds} |")
    return "\n".join(rows) + "\n"


def patch_readme(text):
    begin = "<!-- level table: tools/gen_levels/gen_levels writes it -->\n"
    end = "<!-- end of level table -->\n"
    if begin not in text or end not in text:
        raise SystemExit("content/levels/README.md: no level table markers")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    return head + begin + level_table() + end + tail
