"""The three generated level layouts: an airfield, a harbour quay and a factory yard.

Each is a description for layout_builder: the player's perch, the scenery, low cover and
pillars, barrels, where enemies enter and wander, the vehicle routes and the birds' waypoints.
The player looks down +z from about z = -28; the fight is in z 5 to 40 and the enemies enter at
z 48 to 53.
"""

from layout_builder import box, visual


def cover(name, x, z, size, color, shape="box"):
    return {"name": name, "pos": (x, size[1] / 2, z), "size": size, "color": color,
            "shape": shape}


def pillar(name, x, z, height, color, exit_side=None):
    p = {"name": name, "pos": (x, height / 2, z), "size": (0.9, height, 0.9), "color": color}
    if exit_side:
        p["exit_side"] = exit_side
    return p


def ground(centre, size, color):
    return box("ground", (centre[0], -0.5, centre[1]), (size[0], 1.0, size[1]), color)


# --- airfield -----------------------------------------------------------------------------------

SANDBAG = "#8c7d5a"
BARRIER = "#a9a79e"
PYLON = "#6b6f73"


def plane(name, x, z, color):
    return box(name, (x, 1.8, z), (14.0, 2.6, 2.6), color, children=[
        visual("wings", (0, 0.2, 0.3), (3.2, 0.3, 16.0), color),
        visual("tail_fin", (-6.4, 2.0, 0), (1.6, 2.4, 0.25), color),
        visual("tail_plane", (-6.4, 0.6, 0), (1.4, 0.2, 5.0), color),
        visual("cockpit", (6.2, 0.9, 0), (1.4, 0.8, 1.8), "#2a3340"),
        visual("gear_front", (5.0, -1.3, 0), (0.3, 1.0, 0.3), "#2c2c2c"),
        visual("gear_left", (-1.0, -1.3, -1.6), (0.4, 1.0, 0.4), "#2c2c2c"),
        visual("gear_right", (-1.0, -1.3, 1.6), (0.4, 1.0, 0.4), "#2c2c2c"),
    ])


AIRFIELD = {
    "name": "env_airfield",
    "layout_id": "airfield_apron",
    "render": {"ambient_light": "#8a8a80", "fog": True, "fog_color": "#c4c7c0",
               "fog_start_distance": 70, "fog_end_distance": 190,
               "sky_light": "#e6eeff", "ground_light": "#eeeae0"},
    "look_limits": (70, -70, 0),
    "speed_of_bird": [3.5, 5],
    "speed_of_chasing": 3.5,
    "ground_min": (-55, -50), "ground_max": (55, 60),
    "ground": ground((0, 5), (110, 110), "#7a7566"),
    "player_start": (0, 8.2, -28),
    "scenery": [
        box("tower_shaft", (0, 4, -29), (4.0, 8.0, 4.0), "#b8b4a8"),
        box("tower_deck", (0, 8.0, -29), (6.0, 0.4, 6.0), "#5f6266", children=[
            visual("rail_front", (0, 0.7, 2.9), (6.0, 1.0, 0.1), "#3e4144"),
            visual("rail_left", (-2.9, 0.7, 0), (0.1, 1.0, 6.0), "#3e4144"),
            visual("rail_right", (2.9, 0.7, 0), (0.1, 1.0, 6.0), "#3e4144"),
            visual("cab_glass", (0, 1.6, -1.8), (5.0, 2.8, 2.0), "#48606e"),
            visual("cab_roof", (0, 3.2, -0.5), (6.4, 0.25, 6.4), "#2f3236"),
            visual("antenna", (1.8, 4.8, -1.8), (0.12, 3.0, 0.12), "#202225"),
        ]),
        visual("runway", (0, 0.01, 25), (110, 0.02, 10), "#45464a"),
        visual("runway_line_w", (-30, 0.02, 25), (10, 0.02, 0.4), "#e8e6dc"),
        visual("runway_line_c", (0, 0.02, 25), (10, 0.02, 0.4), "#e8e6dc"),
        visual("runway_line_e", (30, 0.02, 25), (10, 0.02, 0.4), "#e8e6dc"),
        visual("taxiway", (0, 0.012, 0), (6, 0.02, 50), "#56575a"),
        box("hangar_w", (-32, 5, 42), (22.0, 10.0, 18.0), "#8a8f86", children=[
            visual("roof", (0, 5.4, 0), (23.0, 0.8, 19.0), "#6e736b"),
            visual("door", (11.02, -1.5, 0), (0.05, 7.0, 12.0), "#3d423c"),
        ]),
        box("hangar_e", (32, 4.5, 46), (20.0, 9.0, 16.0), "#8f9488", children=[
            visual("roof", (0, 4.9, 0), (21.0, 0.8, 17.0), "#70756a"),
            visual("door", (-10.02, -1.5, 0), (0.05, 6.0, 10.0), "#3d423c"),
        ]),
        box("terminal", (0, 4, 58), (36.0, 8.0, 5.0), "#c2bcae", children=[
            visual("windows", (0, 1.2, -2.52), (30.0, 1.6, 0.05), "#2a3340"),
            visual("sign", (0, 4.6, -2.0), (8.0, 1.2, 0.3), "#b03a2e"),
        ]),
        plane("plane_w", -28, 20, "#d0d2cc"),
        plane("plane_e", 28, 12, "#9aa39b"),
        box("fuel_bowser", (24, 1.3, 30), (6.0, 2.6, 2.4), "#c9a227", children=[
            visual("tank", (-0.6, 0.4, 0), (4.4, 1.8, 2.2), "#d8b23a", ),
            visual("cab", (2.6, 0.1, 0), (1.0, 2.4, 2.4), "#8a6d14"),
        ]),
        visual("radar_mast", (-42, 6, 10), (0.5, 12, 0.5), "#4a4d50", shape="cylinder"),
        visual("radar_dish", (-42, 12.5, 10), (4.0, 1.6, 0.4), "#d8d8d2"),
        visual("windsock_pole", (40, 3, 0), (0.15, 6, 0.15), "#dcdcdc", shape="cylinder"),
        visual("windsock", (41, 5.6, 0), (2.0, 0.6, 0.6), "#e0662c", shape="capsule",
               rotation=(0, 0, 90)),
        box("fence_w", (-54, 1.2, 5), (0.3, 2.4, 110.0), "#77797b"),
        box("fence_e", (54, 1.2, 5), (0.3, 2.4, 110.0), "#77797b"),
    ],
    "cover": [
        cover("sandbags_0", -6, 6, (3.5, 1.1, 0.7), SANDBAG),
        cover("sandbags_1", 6, 9, (3.5, 1.1, 0.7), SANDBAG),
        cover("barrier_2", -14, 12, (4.0, 1.0, 0.6), BARRIER),
        cover("barrier_3", 14, 15, (4.0, 1.0, 0.6), BARRIER),
        cover("cart_4", 0, 17, (2.8, 1.2, 1.2), "#55606b"),
        cover("sandbags_5", -9, 22, (3.5, 1.1, 0.7), SANDBAG),
        cover("sandbags_6", 9, 24, (3.5, 1.1, 0.7), SANDBAG),
        cover("barrier_7", -20, 28, (4.0, 1.0, 0.6), BARRIER),
        cover("barrier_8", 19, 36, (4.0, 1.0, 0.6), BARRIER),
        cover("crates_9", -4, 31, (3.0, 1.2, 1.2), "#8b6a43"),
        cover("crates_10", 5, 35, (3.0, 1.2, 1.2), "#8b6a43"),
        cover("sandbags_11", -12, 38, (3.5, 1.1, 0.7), SANDBAG),
    ],
    "pillars": [
        pillar("pylon_0", -10, 16, 4.0, PYLON),
        pillar("pylon_1", 10, 19, 4.0, PYLON),
        pillar("pylon_2", -3, 40, 4.0, PYLON),
        pillar("pylon_3", 14, 28, 4.0, PYLON),
    ],
    "barrels": [(-8, 8), (4, 20), (-11, 25), (12, 26), (1, 37), (22, 33)],
    "enemy_starts": [(-14, 50), (-10, 52), (-6, 50.5), (-2, 52), (2, 50.5), (6, 52), (10, 50.5),
                     (14, 52)],
    "wander_area": ((-20, 26), (20, 53)),
    "places": 100,
    "humvee_spawn_pos": [(-50, 0, 18), (50, 0, 22)],
    "humvee_end_pos": [(44, 0, 18), (-44, 0, 22)],
    "heli_spawn_pos": [(-55, 35, 95), (55, 35, 95)],
    "heli_dest_pos": [(-12, 17, 30), (12, 19, 36), (0, 22, 46)],
    "bird_waypoints": [(-15, 10, 14), (-6, 13, 24), (8, 12, 18), (16, 14, 30), (0, 16, 36),
                       (-18, 12, 34)],
}

# --- harbour ------------------------------------------------------------------------------------

CRATE = "#8b6a43"
NETS = "#4d5a3f"
QUAY_WALL = "#9a948a"
FISHBOX = "#3f6f8a"
LAMP = "#4a4f55"

HARBOUR = {
    "name": "env_harbour",
    "layout_id": "harbour_quay",
    "render": {"ambient_light": "#7e8a90", "fog": True, "fog_color": "#a9b8c0",
               "fog_start_distance": 55, "fog_end_distance": 170,
               "sky_light": "#e0ecff", "ground_light": "#e6eef0"},
    "look_limits": (60, -60, 0),
    "speed_of_bird": [4, 5.5],
    "speed_of_chasing": 4,
    "ground_min": (-30, -45), "ground_max": (55, 60),
    "ground": ground((12.5, 7.5), (85, 105), "#8d877b"),
    "player_start": (0, 6, -29),
    "scenery": [
        box("harbour_house", (0, 3, -30), (8.0, 6.0, 7.0), "#d3c7b0", children=[
            visual("parapet_front", (0, 3.4, 3.35), (8.0, 0.8, 0.3), "#b4a78d"),
            visual("parapet_left", (-3.85, 3.4, 0), (0.3, 0.8, 7.0), "#b4a78d"),
            visual("parapet_right", (3.85, 3.4, 0), (0.3, 0.8, 7.0), "#b4a78d"),
            visual("flag_pole", (3.2, 5.5, -3.0), (0.1, 4.0, 0.1), "#dcdcdc"),
            visual("flag", (3.9, 6.9, -3.0), (1.4, 0.8, 0.05), "#2d5d9f"),
        ]),
        visual("water", (-60, -1.2, 7.5), (60, 0.2, 130), "#2f5566"),
        visual("quay_edge", (-29.8, -0.4, 7.5), (0.6, 1.2, 105), "#6f6a60"),
        box("ship_hull", (-42, 1.0, 20), (10.0, 4.4, 40.0), "#3b3f46", children=[
            visual("deck", (0, 2.3, 0), (9.6, 0.2, 39.0), "#6b5a44"),
            visual("bridge", (0, 4.4, 12), (7.0, 4.0, 6.0), "#e0ddd4"),
            visual("funnel", (0, 7.5, 8), (2.0, 3.0, 2.0), "#a33a2c", shape="cylinder"),
            visual("cargo_0", (0, 3.6, -4), (8.0, 2.4, 6.0), "#2f6e9a"),
            visual("cargo_1", (0, 3.6, -12), (8.0, 2.4, 6.0), "#b5542f"),
        ]),
        box("warehouse_0", (34, 5, 10), (16.0, 10.0, 24.0), "#8b5e46", children=[
            visual("roof", (0, 5.3, 0), (17.0, 0.6, 25.0), "#5d3f31"),
            visual("door", (-8.02, -2.0, 0), (0.05, 6.0, 8.0), "#3f2f26"),
        ]),
        box("warehouse_1", (34, 4, 42), (16.0, 8.0, 20.0), "#946651", children=[
            visual("roof", (0, 4.3, 0), (17.0, 0.6, 21.0), "#5d3f31"),
            visual("door", (-8.02, -1.5, 0), (0.05, 5.0, 7.0), "#3f2f26"),
        ]),
        box("fish_market", (0, 3, 58), (30.0, 6.0, 5.0), "#b7b0a0", children=[
            visual("awning", (0, 1.6, -3.0), (30.0, 0.2, 1.6), "#3c7a5a"),
        ]),
        box("crane_leg_0", (-24, 6, 8), (1.0, 12.0, 1.0), "#c9a227"),
        box("crane_leg_1", (-24, 6, 24), (1.0, 12.0, 1.0), "#c9a227"),
        visual("crane_beam", (-26, 12.4, 16), (14.0, 0.8, 17.0), "#b28f1f"),
        visual("crane_cab", (-22, 11.2, 16), (2.4, 2.0, 2.4), "#3b3f46"),
        box("bollard_row", (-28.5, 0.4, 16), (0.6, 0.8, 0.6), "#2c2c2c"),
    ],
    "cover": [
        cover("crates_0", -6, 5, (3.0, 1.2, 1.2), CRATE),
        cover("nets_1", 5, 8, (3.2, 1.0, 1.4), NETS),
        cover("quay_wall_2", -14, 13, (4.0, 1.1, 0.6), QUAY_WALL),
        cover("crates_3", 13, 14, (3.0, 1.2, 1.2), CRATE),
        cover("fishboxes_4", -2, 18, (3.6, 1.0, 1.0), FISHBOX),
        cover("quay_wall_5", 8, 22, (3.5, 1.1, 0.6), QUAY_WALL),
        cover("crates_6", -10, 26, (2.4, 1.2, 1.2), CRATE),
        cover("nets_7", 17, 28, (3.0, 1.0, 1.4), NETS),
        cover("crates_8", 2, 31, (3.0, 1.2, 1.2), CRATE),
        cover("quay_wall_9", -16, 35, (4.0, 1.1, 0.6), QUAY_WALL),
        cover("fishboxes_10", 12, 37, (3.6, 1.0, 1.0), FISHBOX),
        cover("crates_11", -4, 40, (3.0, 1.2, 1.2), CRATE),
    ],
    "pillars": [
        pillar("lamp_post_0", -8, 12, 4.5, LAMP, exit_side=1),
        pillar("lamp_post_1", 9, 16, 4.5, LAMP),
        pillar("lamp_post_2", -5, 33, 4.5, LAMP),
        pillar("lamp_post_3", 19, 40, 4.5, LAMP, exit_side=-1),
    ],
    "barrels": [(-9, 7), (9, 11), (-13, 20), (4, 26), (-7, 36), (15, 33)],
    "enemy_starts": [(-12, 50), (-8, 52), (-4, 50.5), (0, 52), (4, 50.5), (8, 52), (12, 50.5),
                     (16, 52)],
    "wander_area": ((-20, 24), (22, 53)),
    "places": 100,
    "humvee_spawn_pos": [(50, 0, 27), (-25, 0, 46)],
    "humvee_end_pos": [(-22, 0, 27), (20, 0, 46)],
    "heli_spawn_pos": [(-70, 30, 80), (60, 35, 90)],
    "heli_dest_pos": [(-14, 16, 28), (10, 18, 34), (0, 21, 44)],
    "bird_waypoints": [(-18, 9, 10), (-8, 12, 20), (6, 10, 14), (14, 13, 26), (-2, 15, 34),
                       (-14, 11, 32)],
}

# --- factory ------------------------------------------------------------------------------------

SLAB = "#9b9a94"
PIPES = "#7a5a40"
BRICK = "#8a4f3d"
STEEL = "#5a5f63"

FACTORY = {
    "name": "env_factory",
    "layout_id": "factory_yard",
    "render": {"ambient_light": "#857a70", "fog": True, "fog_color": "#b3a697",
               "fog_start_distance": 55, "fog_end_distance": 160,
               "sky_light": "#e8e8f6", "ground_light": "#f6e8d6"},
    "look_limits": (60, -60, 0),
    "speed_of_bird": [3.5, 4.5],
    "speed_of_chasing": 3.8,
    "ground_min": (-50, -45), "ground_max": (50, 55),
    "ground": ground((0, 5), (100, 100), "#6d6259"),
    "player_start": (0, 7, -28.5),
    "scenery": [
        box("boiler_house", (0, 3.5, -31), (12.0, 7.0, 8.0), "#7b4a3a", children=[
            visual("parapet_front", (0, 3.9, 3.85), (12.0, 0.8, 0.3), "#5e382c"),
            visual("parapet_left", (-5.85, 3.9, 0), (0.3, 0.8, 8.0), "#5e382c"),
            visual("parapet_right", (5.85, 3.9, 0), (0.3, 0.8, 8.0), "#5e382c"),
            visual("stack", (-4.0, 9.0, -2.5), (1.6, 11.0, 1.6), "#6a3f31", shape="cylinder"),
        ]),
        box("shed_w", (-30, 4, 12), (18.0, 8.0, 26.0), "#7b4a3a", children=[
            visual("roof_0", (0, 4.5, -6.5), (19.0, 1.0, 13.0), "#4f4a48"),
            visual("roof_1", (0, 4.5, 6.5), (19.0, 1.0, 13.0), "#5a5553"),
            visual("windows", (9.02, 1.5, 0), (0.05, 1.4, 20.0), "#2a3340"),
        ]),
        box("shed_e", (30, 5, 30), (18.0, 10.0, 28.0), "#83503e", children=[
            visual("roof", (0, 5.4, 0), (19.0, 0.8, 29.0), "#4f4a48"),
            visual("gate", (-9.02, -2.0, 0), (0.05, 6.0, 9.0), "#3a3c3e"),
        ]),
        box("main_hall", (0, 6, 58), (40.0, 12.0, 5.0), "#8a5a47", children=[
            visual("windows", (0, 1.5, -2.52), (34.0, 1.4, 0.05), "#2a3340"),
        ]),
        box("chimney_0", (-22, 15, 51), (3.0, 30.0, 3.0), "#6a3f31", shape="cylinder"),
        box("chimney_1", (22, 18, 53), (3.0, 36.0, 3.0), "#74473a", shape="cylinder"),
        visual("chimney_band_0", (-22, 27, 51), (3.2, 1.0, 3.2), "#d8d8d2", shape="cylinder"),
        visual("chimney_band_1", (22, 33, 53), (3.2, 1.0, 3.2), "#d8d8d2", shape="cylinder"),
        box("rusty_tank", (-20, 2.5, 44), (4.0, 5.0, 4.0), "#8e5a34", shape="cylinder"),
        visual("pipe_rack", (0, 5.5, 46), (30.0, 0.6, 1.2), "#6f6f6f"),
        box("rack_post_w", (-14.5, 2.6, 46), (0.5, 5.2, 0.5), "#5a5f63"),
        box("rack_post_e", (14.5, 2.6, 46), (0.5, 5.2, 0.5), "#5a5f63"),
        visual("rail_track", (0, 0.01, 2), (100, 0.02, 1.6), "#4a4038"),
    ],
    "cover": [
        cover("slab_0", -5, 6, (3.5, 1.1, 0.8), SLAB),
        cover("pipes_1", 6, 9, (4.0, 1.0, 1.2), PIPES),
        cover("brick_wall_2", -13, 14, (4.0, 1.2, 0.5), BRICK),
        cover("slab_3", 12, 16, (3.5, 1.1, 0.8), SLAB),
        cover("crates_4", -1, 15, (2.4, 1.2, 1.2), "#8b6a43"),
        cover("pipes_5", -8, 24, (4.0, 1.0, 1.2), PIPES),
        cover("brick_wall_6", 6, 27, (4.0, 1.2, 0.5), BRICK),
        cover("slab_7", 16, 34, (3.5, 1.1, 0.8), SLAB),
        cover("crates_8", -3, 33, (3.0, 1.2, 1.2), "#8b6a43"),
        cover("brick_wall_9", -14, 38, (4.0, 1.2, 0.5), BRICK),
        cover("pipes_10", 5, 40, (4.0, 1.0, 1.2), PIPES),
    ],
    "pillars": [
        pillar("steel_post_0", -9, 10, 4.0, STEEL),
        pillar("steel_post_1", 9, 20, 4.0, STEEL),
        pillar("steel_post_2", -10, 31, 4.0, STEEL),
        pillar("steel_post_3", 11, 44, 4.0, STEEL, exit_side=-1),
    ],
    "barrels": [(-4, 9), (9, 13), (-11, 19), (3, 23), (-6, 36), (13, 38)],
    "enemy_starts": [(-14, 50), (-10, 52), (-6, 50.5), (-2, 52), (2, 50.5), (6, 52), (10, 50.5),
                     (14, 52)],
    "wander_area": ((-18, 25), (19, 52)),
    "places": 100,
    "humvee_spawn_pos": [(-46, 0, 32), (46, 0, 6)],
    "humvee_end_pos": [(16, 0, 8), (-16, 0, 30)],
    "heli_spawn_pos": [(-50, 35, 90), (50, 38, 90)],
    "heli_dest_pos": [(-10, 18, 32), (12, 20, 36), (0, 23, 46)],
    "bird_waypoints": [(-16, 9, 10), (-6, 12, 22), (8, 11, 14), (15, 13, 28), (0, 15, 38),
                       (-12, 12, 34)],
}

ALL = [AIRFIELD, HARBOUR, FACTORY]

# The hand-made layouts (village, ridge, depot) keep their own files; the generator only keeps
# their bird containers in step with these waypoints.
HANDMADE_BIRD_WAYPOINTS = {
    "env_village": [(-12, 10, 8), (-4, 13, 18), (8, 11, 12), (12, 14, 26), (0, 16, 34),
                    (-10, 12, 30)],
    "env_ridge": [(-14, 12, 10), (-5, 14, 20), (7, 13, 14), (13, 15, 26), (0, 17, 36),
                  (-12, 13, 32)],
    "env_depot": [(-14, 12, 12), (-5, 14, 24), (8, 13, 16), (16, 15, 30), (0, 17, 40),
                  (-16, 13, 36)],
}
