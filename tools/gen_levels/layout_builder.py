"""Builds a level layout template (the JSON node tree the game loads) from a short description.

A description names the place's boxes (scenery, cover, pillars, barrels) and its areas; the
builder derives what would be tedious and error-prone by hand: a firing position behind every
low cover and every pillar (with the pillar's exit), the extra firing positions beside and
behind those, wandering positions scattered over the open ground, and the vehicle routes and
bird waypoints as tagged holders. Places never land inside a box or off the ground.
"""

import random

# The nav mesh agent (see NavMeshSurface below): places keep this much clear of every box.
AGENT_RADIUS = 0.4
CLEARANCE = AGENT_RADIUS + 0.35
# How far behind the face of a low cover or a pillar a soldier stands.
STAND_OFF = 0.6
# Spacing of the extra firing positions along a cover and the rows behind it.
SLOT_SPACING = 0.9
ROW_SPACING = 1.0
# A pillar's exit: sideways from the stand and a little forward of it, so the soldier steps out.
PILLAR_EXIT_SIDE = 4.5
PILLAR_EXIT_BACK = 1.2


def r1(v):
    return round(float(v), 2)


def vec(v):
    return [r1(x) for x in v]


def box(name, pos, size, color, *, collider=True, shape="box", tag=None, rotation=None,
        children=None, renderer_size=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    transform = {"position": vec(pos)}
    if rotation:
        transform["rotation"] = vec(rotation)
    node["transform"] = transform
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": vec(size)})
    comps.append({"type": "PrimitiveRenderer", "shape": shape,
                  "size": vec(renderer_size or size), "color": color})
    node["components"] = comps
    if children:
        node["children"] = children
    return node


def visual(name, pos, size, color, shape="box", rotation=None):
    return box(name, pos, size, color, collider=False, shape=shape, rotation=rotation)


def point(name, pos):
    return {"name": name, "transform": {"position": vec(pos)}}


class Footprints:
    """Ground footprints (x/z rectangles) of every box that stands on the ground."""

    def __init__(self, ground_min, ground_max):
        self.rects = []
        self.ground_min = ground_min
        self.ground_max = ground_max

    def add(self, pos, size, rotation=None):
        # Only boxes that reach down to walking height block a soldier.
        bottom = pos[1] - size[1] / 2
        if bottom > 1.6:
            return
        hx, hz = size[0] / 2, size[2] / 2
        if rotation and abs(rotation[1]) % 180 not in (0, 180):
            # A turned box: its bounding square is a safe stand-in.
            hx = hz = (hx * hx + hz * hz) ** 0.5
        self.rects.append((pos[0] - hx, pos[2] - hz, pos[0] + hx, pos[2] + hz))

    def clear(self, x, z, margin=CLEARANCE):
        gx0, gz0 = self.ground_min
        gx1, gz1 = self.ground_max
        if not (gx0 + 2 <= x <= gx1 - 2 and gz0 + 2 <= z <= gz1 - 2):
            return False
        for (x0, z0, x1, z1) in self.rects:
            if x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin:
                return False
        return True


class Layout:
    def __init__(self, spec):
        self.spec = spec
        gmin, gmax = spec["ground_min"], spec["ground_max"]
        self.feet = Footprints(gmin, gmax)
        self.rng = random.Random(spec["name"])

    # --- places -------------------------------------------------------------------------------

    def register(self, nodes):
        for n in nodes:
            comps = n.get("components", [])
            collider = next((c for c in comps if c["type"] == "BoxCollider"), None)
            if collider:
                self.feet.add(n["transform"]["position"], collider["size"],
                              n["transform"].get("rotation"))

    def cover_slots(self, cover):
        """Firing positions behind one low cover: the middle one first, then outwards, then the
        rows further back."""
        x, _, z = cover["pos"]
        w, _, d = cover["size"]
        face = z + d / 2 + STAND_OFF
        across = max(0, int((w / 2 - 0.3) // SLOT_SPACING))
        offsets = [0.0]
        for k in range(1, across + 1):
            offsets += [k * SLOT_SPACING, -k * SLOT_SPACING]
        slots = []
        for row in range(4):
            for dx in offsets:
                slots.append((x + dx, face + row * ROW_SPACING))
        return slots

    def pillar_slots(self, pillar):
        x, _, z = pillar["pos"]
        s = pillar["size"][2]
        face = z + s / 2 + STAND_OFF + 0.15
        return [(x, face), (x - SLOT_SPACING, face), (x + SLOT_SPACING, face),
                (x, face + ROW_SPACING)]

    def firing_positions(self, count):
        covers = self.spec["cover"]
        pillars = self.spec["pillars"]
        queues = []
        for c in covers:
            queues.append(("blocker", c, self.cover_slots(c)))
        for i, p in enumerate(pillars):
            queues.append(("pillar", (i, p), self.pillar_slots(p)))
        taken = []
        out = []

        def free(x, z):
            if not self.feet.clear(x, z, AGENT_RADIUS + 0.25):
                return False
            return all((x - a) ** 2 + (z - b) ** 2 >= 0.8 ** 2 for a, b in taken)

        # Round robin over the covers so the extra places spread over the whole field.
        progress = [0] * len(queues)
        while len(out) < count:
            moved = False
            for qi, (kind, what, slots) in enumerate(queues):
                while progress[qi] < len(slots):
                    x, z = slots[progress[qi]]
                    progress[qi] += 1
                    if free(x, z):
                        taken.append((x, z))
                        out.append((kind, what, (x, z)))
                        moved = True
                        break
                if len(out) >= count:
                    break
            if not moved:
                raise SystemExit(f"{self.spec['name']}: room for only {len(out)} firing "
                                 f"positions, {count} asked")
        return out

    def pillar_exit(self, index, pillar):
        x, _, z = pillar["pos"]
        side = pillar.get("exit_side") or (-1 if x < 0 else 1)
        ex = x + side * PILLAR_EXIT_SIDE
        ez = z + pillar["size"][2] / 2 + PILLAR_EXIT_BACK
        if not self.feet.clear(ex, ez):
            raise SystemExit(f"{self.spec['name']}: pillar {index}'s exit is blocked")
        return (ex, ez)

    def wandering_positions(self, count):
        (x0, z0), (x1, z1) = self.spec["wander_area"]
        spacing = self.spec.get("wander_spacing", 2.6)
        cells = []
        z = z0
        while z <= z1:
            x = x0
            while x <= x1:
                jx = self.rng.uniform(-0.6, 0.6)
                jz = self.rng.uniform(-0.6, 0.6)
                px, pz = x + jx, z + jz
                if self.feet.clear(px, pz):
                    cells.append((px, pz))
                x += spacing
            z += spacing
        self.rng.shuffle(cells)
        if len(cells) < count:
            raise SystemExit(f"{self.spec['name']}: room for only {len(cells)} wandering "
                             f"positions, {count} asked")
        return cells[:count]

    # --- the node tree ------------------------------------------------------------------------

    def build(self):
        s = self.spec
        scenery = s["scenery"]
        cover_nodes = []
        for i, c in enumerate(s["cover"]):
            cover_nodes.append(box(c["name"], c["pos"], c["size"], c["color"], tag="blocker",
                                   shape=c.get("shape", "box")))
        for i, p in enumerate(s["pillars"]):
            cover_nodes.append(box(p["name"], p["pos"], p["size"], p["color"], tag="blocker",
                                   shape=p.get("shape", "box")))
        barrel_nodes = []
        for i, b in enumerate(s["barrels"]):
            node = box(f"barrel_{i}", (b[0], 0.6, b[1]), (0.7, 1.2, 0.7), "#a8321e",
                       tag="explosion_barrel", shape="cylinder")
            node["components"].insert(0, {"type": "on_barrel_explode",
                                          "destroy_prefab": "barrel_explosion"})
            barrel_nodes.append(node)
        self.register(scenery)
        self.register(cover_nodes)
        self.register(barrel_nodes)
        for start in s["enemy_starts"]:
            if not self.feet.clear(start[0], start[1]):
                raise SystemExit(f"{s['name']}: enemy start {start} is blocked")

        fire = self.firing_positions(s["places"])
        exits = {}
        fire_nodes = []
        for i, (kind, what, (x, z)) in enumerate(fire):
            props = {"type": "target_properties", "is_pillar": kind == "pillar",
                     "is_blocker": kind == "blocker"}
            if kind == "pillar":
                pi, pillar = what
                if pi not in exits:
                    exits[pi] = (len(exits), self.pillar_exit(pi, pillar))
                props["pillar_new_destination"] = f"points/pillar_exits/exit_{pi}"
            fire_nodes.append({"name": f"fire_{i}", "transform": {"position": vec((x, 0, z))},
                               "components": [props]})
        exit_nodes = [point(f"exit_{pi}", (e[0], 0, e[1]))
                      for pi, (_, e) in sorted(exits.items())]
        wander = self.wandering_positions(s["places"])
        wander_nodes = [point(f"wander_{i}", (x, 0, z)) for i, (x, z) in enumerate(wander)]

        def holder(tag, points):
            names = [f"{tag}_{i}" for i in range(len(points))]
            return {"name": tag, "tag": tag,
                    "components": [{"type": "class_of_trans",
                                    "trasn": [f"{tag}/{n}" for n in names]}],
                    "children": [point(n, p) for n, p in zip(names, points)]}

        for tag in ("humvee_spawn_pos", "humvee_end_pos"):
            for p in s[tag]:
                if not self.feet.clear(p[0], p[2], AGENT_RADIUS + 2.0):
                    raise SystemExit(f"{s['name']}: {tag} {p} is blocked")

        starts = [point(f"start_{i}", (p[0], 0, p[1])) for i, p in enumerate(s["enemy_starts"])]
        limits = s["look_limits"]
        root = {
            "name": s["name"],
            "tag": "env",
            "components": [
                {"type": "array_start_pos",
                 "array_enemy_pos": [f"points/enemy_start/start_{i}" for i in range(len(starts))],
                 "level_elements": [0, 0],
                 "player_start_pos": "points/player_start",
                 "rot_x_limits": [limits[0], limits[1], limits[2]],
                 "speed_of_bird": s.get("speed_of_bird", [3.5, 5]),
                 "speed_of_chasing": s.get("speed_of_chasing", 4)},
                {"type": "NavMeshSurface", "layout_id": s["layout_id"],
                 "agent_radius": AGENT_RADIUS, "agent_height": 1.8, "agent_climb": 0.4,
                 "agent_max_slope": 40},
                dict({"type": "RenderSettings"}, **s["render"]),
            ],
            "children": [
                s["ground"],
                {"name": "scenery", "children": scenery},
                {"name": "cover", "children": cover_nodes},
                {"name": "barrels", "children": barrel_nodes},
                {"name": "points", "children": [
                    point("player_start", s["player_start"]),
                    {"name": "enemy_start", "children": starts},
                    {"name": "pillar_exits", "children": exit_nodes}]},
                {"name": "dest_pos", "tag": "dest_pos",
                 "components": [{"type": "dest_positions",
                                 "dest_pos": [f"dest_pos/fire_{i}" for i in range(len(fire))]}],
                 "children": fire_nodes},
                {"name": "dest_wand", "tag": "dest_wand",
                 "components": [{"type": "position_distributor",
                                 "wandering_pos": [f"dest_wand/wander_{i}"
                                                   for i in range(len(wander))]}],
                 "children": wander_nodes},
                holder("humvee_spawn_pos", s["humvee_spawn_pos"]),
                holder("humvee_end_pos", s["humvee_end_pos"]),
                holder("heli_spawn_pos", s["heli_spawn_pos"]),
                holder("heli_dest_pos", s["heli_dest_pos"]),
                bird_container(s["bird_waypoints"]),
            ],
        }
        return root


def bird_container(waypoints):
    return {"name": "bird_moving_container", "tag": "bird_moving_container",
            "children": [point(f"waypoint_{i}", p) for i, p in enumerate(waypoints)]}


def dumps(node, indent=0):
    """JSON in the house layout: nested objects indented, short objects and number lists on
    one line."""
    import json
    flat = json.dumps(node, ensure_ascii=False)
    pad = "  " * indent
    if len(flat) + len(pad) <= 100 and not (isinstance(node, dict) and "children" in node):
        return flat
    if isinstance(node, dict):
        items = [f'{pad}  {json.dumps(k)}: {dumps(v, indent + 1).lstrip()}'
                 for k, v in node.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(node, list):
        if all(isinstance(x, (int, float, str)) for x in node):
            # A long list of names: a few per line.
            lines, line = [], []
            for x in node:
                line.append(json.dumps(x))
                if len(", ".join(line)) > 90:
                    lines.append(", ".join(line[:-1]))
                    line = line[-1:]
            lines.append(", ".join(line))
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        items = [pad + "  " + dumps(v, indent + 1).lstrip() for v in node]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return flat
