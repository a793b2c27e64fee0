"""The Pellar House, described once: rooms, walls with their openings, doors, stairs,
furniture, lights, volumes and the placed behaviours with their configured values.
tools/scenes/make_house.py turns this into content/scenes/house.json and the room shells in
content/house/.

Axes: +z north, +x east, y up. Levels: ground 0, upper 6.5, attic 13, cellar -6.5; every room
is 6 high, walls 0.4 thick on their centre lines, doorways 2.4 x 4.6. Sizes are the level
design's; where they differ the reason is written beside them.
"""

GROUND, UPPER, ATTIC, CELLAR = 0.0, 6.5, 13.0, -6.5
ROOM_H = 6.0
WALL_T = 0.4
DOOR_W, DOOR_H = 2.4, 4.6
# 16 equal risers make each flight: 6.5 / 16 = 0.406 (the design's 0.4, evened out so the last
# step meets the floor); the capsule climbs up to 0.45.
RISE = 6.5 / 16
RUN = 0.8

# ---- rooms: name, level, x range, z range, floor, walls, ceiling, and where --at puts the
# player (a point in its doorway, looking in, yaw in degrees: 0 north, 90 east) ----
ROOMS = [
    # name            level   x              z             floor          walls                ceiling   at (x, z, yaw)
    ("Vestibule",     GROUND, (-4, 4),       (0, 5),       "floorboards", "wallpaper_striped", "plaster", (0, 1.0, 0)),
    ("Hall",          GROUND, (-7, 7),       (0, 18),      "floorboards", "wallpaper_striped", "plaster", (0, 5.5, 0)),
    ("LivingRoom",    GROUND, (-24, -7),     (0, 18),      "floorboards", "wallpaper_floral",  "plaster", (-7.6, 12, -78)),
    ("DiningRoom",    GROUND, (-24, -7),     (18, 36),     "floorboards", "wallpaper_floral",  "plaster", (-15.5, 18.6, 0)),
    ("Kitchen",       GROUND, (-7, 12),      (18, 36),     "tiles",       "plaster",           "plaster", (-6.4, 27, 90)),
    ("ServicePassage", GROUND, (12, 16),     (28.5, 31.5), "floorboards", "plaster",           "plaster", (11.2, 30, 90)),
    ("Pantry",        GROUND, (16, 24),      (24, 36),     "floorboards", "plaster",           "plaster", (16.6, 30, 90)),
    ("Study",         GROUND, (7, 24),       (0, 18),      "floorboards", "wallpaper_striped", "plaster", (7.6, 1.5, 42)),
    ("SewingNook",    GROUND, (12, 24),      (18, 24),     "floorboards", "wallpaper_floral",  "plaster", (15.2, 18.6, 50)),
    ("CellarStairs",  CELLAR, (24, 37.2),    (28.5, 31.5), "stone",       "stone",             "stone",   (25.0, 30, 90)),
    ("StairFoot",     CELLAR, (37.2, 43.2),  (25, 35),     "stone",       "stone",             "stone",   (37.8, 30, 120)),
    ("TubeCorridor",  CELLAR, (38.7, 41.7),  (9, 25),      "stone",       "brick",             "stone",   (40.2, 24.2, 180)),
    ("Storage",       CELLAR, (30, 51),      (-7, 9),      "stone",       "brick",             "stone",   (40.2, 8.4, 245)),
    ("CoalBay",       CELLAR, (51, 61),      (-3, 5),      "soot",        "brick",             "stone",   (51.6, 1, 90)),
    ("FuseRoom",      CELLAR, (30, 38),      (-13, -7),    "stone",       "brick",             "stone",   (32.2, -7.6, 128)),
    ("Landing",       UPPER,  (-7, 7),       (0, 3),       "floorboards", "wallpaper_trellis", "plaster", (5.4, 2.0, -95)),
    ("Corridor",      UPPER,  (-2.5, 2.5),   (3, 33),      "floorboards", "wallpaper_trellis", "plaster", (0, 3.4, 0)),
    ("VesnasRoom",    UPPER,  (-16.5, -2.5), (3, 15),      "floorboards", "wallpaper_floral",  "plaster", (-3.0, 6.0, -45)),
    ("Bathroom",      UPPER,  (2.5, 12.5),   (16, 24),     "tiles",       "tiles",             "plaster", (1.9, 20, 90)),
    ("MirasRoom",     UPPER,  (-16.5, -2.5), (24, 36),     "floorboards", "wallpaper_striped", "plaster", (-1.9, 28, -70)),
    ("Nursery",       UPPER,  (2.5, 16.5),   (26, 36),     "floorboards", "wallpaper_trellis", "plaster", (5.8, 28.5, 55)),  # past the memory-flash volume
    ("MasterBedroom", UPPER,  (7, 24),       (0, 13),      "floorboards", "wallpaper_trellis", "plaster", (7.8, 1.5, 70)),
    ("LinenCloset",   UPPER,  (-2.5, 2.5),   (33, 36),     "floorboards", "wood_painted",      "plaster", (0, 27.5, 0)),
    # The attic stair rises west from the landing; the attic is 24 x 14 under the roof.
    ("AtticStair",    UPPER,  (-21, -7),     (0, 3),       "wood_dark",   "plaster",           "plaster", (-7.7, 1.5, -90)),
    ("Attic",         ATTIC,  (-24, 0),      (0, 14),      "floorboards", "wood_dark",         None,      (-22.3, 3.4, 60)),
    ("Garden",        GROUND, (-20, 20),     (-34, -2.5),  "grass",       None,                None,      (0, -3.5, 180)),
    # The navigation mesh stops 2 units short of the porch.
    ("Porch",         GROUND, (-20, 20),     (-2.5, 0),    "grass",       None,                None,      (0, -1.2, 192)),  # the walnut and the swing
]

# Start points not on the room's floor level: the cellar stairs' starts on the top step.
START_Y = {"CellarStairs": GROUND}

# Rooms whose floor is part of the navigation mesh (the Keeper's loop, the demon's garden).
NAV_FLOORS = ["Storage", "CoalBay", "Garden"]
NAV_LAYER = 14  # floors of the navigation mesh; otherwise like Default

# The garden fence: (axis, at, from, to), 2.4 high, no gate out.
FENCE = [("x", -20, -34, 0), ("x", 20, -34, 0), ("z", -34, -20, 20)]
FENCE_H = 2.4

# ---- walls: (axis, at, from, to, level, (surface on the -side, surface on the +side), openings)
# axis "x": a wall along z at x = at (its sides face west and east); "z": along x at z = at
# (sides face south and north). Openings: ("door", centre), ("arch", centre, width, height),
# ("window", centre, width, sill, top). ----
def door(c):
    return ("arch", c, DOOR_W, DOOR_H)


def window(c, w=3.0, sill=1.6, top=4.6):
    return ("window", c, w, sill, top)


FL, ST, TR, PL, TI, BR, SN, WP = ("wallpaper_floral", "wallpaper_striped", "wallpaper_trellis", "plaster", "tiles",
                                  "brick", "stone", "wood_painted")
OUT = "brick"  # the outside of the house

WALLS = [
    # ground floor, outside
    ("z", 0, -24, 24, GROUND, (OUT, None), [window(-17, 4), door(0), window(-5.5, 2.0), window(15.5, 4)]),
    ("z", 36, -24, 24, GROUND, (None, OUT), [window(-15.5, 4), window(2, 3, 2.2, 4.4)]),
    ("x", -24, 0, 36, GROUND, (OUT, None), [window(9, 5, 1.2, 4.8), window(27, 4)]),
    ("x", 24, 0, 36, GROUND, (None, OUT), [window(9, 4), window(21, 1.6, 2.6, 4.4), door(30)]),  # the nook's high window
    # ground floor, inside (sides: the room to the west/south first)
    ("x", -7, 0, 18, GROUND, (FL, ST), [door(12)]),                  # living | hall: the arch
    ("x", -7, 18, 36, GROUND, (FL, PL), [door(27)]),                 # dining | kitchen: the arch
    ("z", 18, -24, -7, GROUND, (FL, FL), [door(-15.5)]),             # living | dining: the dining door
    ("z", 18, -7, 7, GROUND, (ST, PL), []),                          # hall | kitchen
    ("z", 18, 7, 12, GROUND, (ST, PL), []),                          # study | kitchen
    ("z", 18, 12, 24, GROUND, (ST, FL), [door(16)]),                 # study | nook: the bookcase
    ("x", 7, 0, 18, GROUND, (ST, ST), [door(1.5)]),                  # hall | study: the study door
    ("x", 12, 18, 24, GROUND, (PL, FL), []),                         # kitchen | nook
    ("x", 12, 24, 36, GROUND, (PL, PL), [door(30)]),                 # kitchen | passage
    ("z", 28.5, 12, 16, GROUND, (PL, PL), []),                       # passage south
    ("z", 31.5, 12, 16, GROUND, (PL, PL), []),                       # passage north (broom cupboard)
    ("x", 16, 24, 36, GROUND, (PL, PL), [door(30)]),                 # passage | pantry: the pantry door
    ("z", 24, 12, 24, GROUND, (FL, PL), []),                         # nook | pantry
    ("x", -4, 0, 5, GROUND, (ST, ST), []),                           # vestibule, west side
    # cellar
    ("z", 28.5, 24.2, 37.2, CELLAR - 0.5, (SN, SN), []),             # cellar stairs, both sides, up to the pantry's ceiling
    ("z", 31.5, 24.2, 37.2, CELLAR - 0.5, (SN, SN), []),
    ("x", 37.2, 25, 35, CELLAR, (SN, SN), [("arch", 30, 3.0, ROOM_H)]),
    ("x", 43.2, 25, 35, CELLAR, (SN, SN), []),
    ("z", 35, 37.2, 43.2, CELLAR, (SN, SN), []),
    ("z", 25, 37.2, 43.2, CELLAR, (BR, SN), [door(40.2)]),          # the inner door
    ("x", 38.7, 9, 25, CELLAR, (BR, BR), []),
    ("x", 41.7, 9, 25, CELLAR, (BR, BR), []),
    ("z", 9, 30, 51, CELLAR, (BR, BR), [("arch", 40.2, 3.0, ROOM_H)]),
    ("z", -7, 30, 51, CELLAR, (BR, BR), [door(32.2)]),
    ("x", 30, -13, 9, CELLAR, (BR, BR), []),
    ("x", 51, -7, 9, CELLAR, (BR, BR), [door(1)]),
    ("z", 5, 51, 61, CELLAR, (BR, BR), []),
    ("z", -3, 51, 61, CELLAR, (BR, BR), []),
    ("x", 61, -3, 5, CELLAR, (BR, BR), []),
    ("x", 38, -13, -7, CELLAR, (BR, BR), [("arch", -10.5, 3.0, 4.0)]),  # the fuse alcove
    ("z", -13, 30, 38, CELLAR, (BR, BR), []),
    ("z", -12, 38, 41, CELLAR, (BR, BR), []),
    ("z", -9, 38, 41, CELLAR, (BR, BR), []),
    ("x", 41, -12, -9, CELLAR, (BR, BR), []),
    # upper floor, outside
    ("z", 0, -24, 24, UPPER, (OUT, None), [window(0, 2.4, 1.4, 4.4), window(15.5, 4)]),
    ("z", 36, -24, 24, UPPER, (None, OUT), [window(-9.5, 3, 1.4, 4.4), window(0, 1.4, 4.0, 5.2), window(9.5, 3)]),
    ("x", -24, 0, 36, UPPER, (OUT, None), []),
    ("x", 24, 0, 36, UPPER, (None, OUT), [window(6.5, 3)]),
    # upper floor, inside
    ("z", 3, -24, -2.5, UPPER, (PL, FL), []),                        # attic stair | Vesna's room
    ("x", -7, 0, 3, UPPER, (PL, TR), [door(1.5)]),                   # the attic door
    ("x", 7, 0, 16, UPPER, (TR, TR), [door(1.5)]),                   # the master bedroom door; stairwell east
    ("x", -2.5, 3, 15, UPPER, (FL, TR), [door(7)]),
    ("x", -2.5, 15, 24, UPPER, (TR, TR), []),
    ("x", -2.5, 24, 36, UPPER, (ST, TR), [door(28)]),
    ("z", 15, -16.5, -2.5, UPPER, (FL, TR), []),
    ("z", 24, -16.5, -2.5, UPPER, (TR, ST), []),
    ("x", -16.5, 3, 15, UPPER, (TR, FL), []),
    ("x", -16.5, 24, 36, UPPER, (TR, ST), []),
    ("x", 2.5, 16, 24, UPPER, (TR, TI), [door(20)]),
    ("x", 2.5, 24, 26, UPPER, (TR, TR), []),
    ("x", 2.5, 26, 33, UPPER, (TR, TR), [door(29)]),
    ("x", 2.5, 33, 36, UPPER, (WP, TR), []),
    ("x", -2.5, 33, 36, UPPER, (TR, WP), []),
    ("z", 16, 2.5, 12.5, UPPER, (TR, TI), []),                       # stairwell north end | bathroom
    ("z", 24, 2.5, 12.5, UPPER, (TI, TR), []),
    ("x", 12.5, 16, 24, UPPER, (TI, TR), []),
    ("z", 26, 2.5, 16.5, UPPER, (TR, TR), []),
    ("x", 16.5, 26, 36, UPPER, (TR, TR), []),
    ("z", 13, 7, 24, UPPER, (TR, TR), []),
    # attic: knee walls where the roof comes down to 4 (nothing lower than a standing
    # player is left open), the gables, the dormer over the stair
    ("z", 2.33, -11, 0, ATTIC, (None, "wood_dark"), []),
    ("z", 11.67, -24, 0, ATTIC, ("wood_dark", None), []),
    ("x", 0, 0, 14, ATTIC, ("wood_dark", OUT), [window(7, 2, 1.4, 3.6)]),
    ("x", -24, 0, 14, ATTIC, (OUT, "wood_dark"), []),
    ("z", 0, -24, -11, ATTIC, (OUT, "wood_dark"), [window(-17, 2.4, 1.2, 3.6)]),
    ("x", -11, 0, 3.4, ATTIC, ("wood_dark", "wood_dark"), []),
]

# Wall heights other than the room's 6 (keyed by (axis, at, from, level)).
WALL_HEIGHT = {("z", 28.5, 24.2, CELLAR - 0.5): 13.5, ("z", 31.5, 24.2, CELLAR - 0.5): 13.5,
               ("z", 2.33, -11, ATTIC): 4.2, ("z", 11.67, -24, ATTIC): 4.2,
               ("x", 0, 0, ATTIC): 6.0, ("x", -24, 0, ATTIC): 6.0, ("z", 0, -24, ATTIC): 4.5,
               ("x", -11, 0, ATTIC): 4.5}

# Floors and ceilings that are not simply the room's rectangle: (x0, x1, z0, z1) pieces.
FLOOR_PIECES = {
    # round the vestibule: the clock's corner to the west, the way to the study door to the east
    "Hall": [(-7, 7, 5, 18), (-7, -4, 0, 5), (4, 7, 0, 5)],
    "FuseRoom": [(30, 38, -13, -7), (38, 41, -12, -9)],  # and the fuse alcove
    # the landing floor runs over the hall's south part; the stair arrives at z 3.2
    "Landing": [(-7, 7, 0, 3.2)],
    "Corridor": [(-2.5, 4, 3.2, 33)],
    # over the attic stair the attic floor is open from x -21 to -12.2
    "Attic": [(-24, 0, 2.8, 14), (-12.2, 0, 0, 2.8), (-24, -22, 0, 2.8)],
    "CellarStairs": [],
    "AtticStair": [(-8.4, -7, 0, 3)],
}
CEILING_PIECES = {
    # the hall is open over the stairs
    "Hall": [(-7, 4, 5, 18), (4, 7, 16, 18)],
    "Vestibule": [(-7, 7, 0, 3.2), (-7, 4, 3.2, 5)],
    # the corridor's ceiling also closes the stairwell beside it
    "Corridor": [(-2.5, 7, 3, 16), (-2.5, 2.5, 16, 33)],
    "AtticStair": [(-12.2, -7, 0, 3)],
    "CellarStairs": [],
    "FuseRoom": [(30, 38, -13, -7), (38, 41, -12, -9)],
}

# ---- stairs: (name, across (from, to), the foot's coordinate along the climb, the foot's
# level, the climb's direction, steps, run). Each step is solid down to the foot's level; the
# top step is level with the floor it meets and reaches 0.6 further, under the threshold. ----
STAIRS = [
    ("HallStairs",   (4, 6.8),    16.0,  GROUND, "-z", 16, RUN),    # foot at z 16 (north), top at z 3.2
    ("CellarFlight", (28.7, 31.3), 37.2, CELLAR, "-x", 16, RUN),    # foot in the stair foot, top at the pantry door
    ("AtticFlight",  (0.2, 2.8),  -8.4,  UPPER,  "-x", 16, 0.85),   # from the attic door up to x -22
]
# ---- the roof over the attic: ridge 6 above its floor along z 7, eaves 3 ----
ROOF = {"x": (-24.3, 0.3), "z": (-0.3, 14.3), "eave": 3.0, "ridge": 6.0, "dormer": (-24, -11, 3.4, 4.5)}

# ---- doors: name, wall axis, position of the opening's middle on the floor, hinge side,
# state, locked, message, controller state at start. The leaf carries InspectItems. ----
T_DINING = "It won't open. A tag on the handle says: READ WHAT WE LEFT."
T_STUDY = "Locked. Inside, something is fumbling with a key."
T_PANTRY = "It won't move. Small fingers scratch at the other side."
T_CELLAR = "Boarded shut with old nails. Something heavy could chop through."
T_INNER = "It slammed behind you, and it is holding fast."
T_MASTER = "Locked. The keyhole is engraved with a little bird."
T_ATTIC = "Locked from above. A sewing machine is running, very slowly."
T_MAIN = "It won't open. Something outside is leaning on it."

# (name, axis, x, y, z, swing, isOn, isLocked, doorText, opened at start, creak (PlayAudio))
# swing: +1 the leaf swings to the +side of its wall (east or north), -1 the other way.
DOORS = [
    ("MainDoor",     "z", 0, GROUND, 0, 1, True, False, T_MAIN, True, False),
    # Unlocked until the notes' behaviour locks it again (both notes read opens it).
    ("DiningDoor",   "z", -15.5, GROUND, 18, 1, False, False, T_DINING, False, True),
    # Unlocked until the study door's unlock trigger is built.
    ("StudyDoor",    "x", 7, GROUND, 1.5, 1, False, False, T_STUDY, False, False),
    ("PantryDoor",   "x", 16, GROUND, 30, 1, False, True, T_PANTRY, False, True),
    ("CellarDoor",   "x", 24, GROUND, 30, -1, False, True, T_CELLAR, False, False),
    # Ajar: isOn false, its controller open (one tap reopens it after the slam).
    ("CellarInnerDoor", "z", 40.2, CELLAR, 25, -1, False, False, T_INNER, True, False),
    ("FuseRoomDoor", "z", 32.2, CELLAR, -7, -1, False, False, None, True, False),
    # Unlocked until the lantern's trigger locks it.
    ("AtticDoor",    "x", -7, UPPER, 1.5, 1, False, False, T_ATTIC, False, False),
    ("MasterDoor",   "x", 7, UPPER, 1.5, 1, False, True, T_MASTER, False, False),
    ("BathroomDoor", "x", 2.5, UPPER, 20, 1, False, False, None, True, False),
    ("NurseryDoor",  "x", 2.5, UPPER, 29, 1, False, False, None, False, False),
]

# ---- colours ----
WARM = [1.0, 0.62, 0.3]       # oil lamps, candles, bulbs: about 2,500 K
AMBER = [1.0, 0.52, 0.22]
MOON = [0.42, 0.52, 0.85]
TUBE = [0.72, 0.95, 0.84]
DARK = [0.02, 0.02, 0.025]
PALE = [0.78, 0.76, 0.72]


def F(name, at, model=None, box=None, yaw=0, surface="wood_dark", color=None, solid=True, active=True, scale=None,
      parts=(), colliders=()):
    """A piece of furniture or a plain prop: a model (content/models/...) or a box of `box` size
    whose bottom sits at `at`; solid pieces get a box collider that fits what is drawn, or the
    boxes `colliders`, (centre, size) in the piece's own space, where one box would hide a part
    the probe must reach. A model drawn by one node ("models/x.glb#Case") draws `parts`, (node,
    rotation) pairs, as children on their pivots: a lid can stand open."""
    return dict(name=name, at=at, model=model, box=box, yaw=yaw, surface=surface, color=color, solid=solid,
                active=active, scale=scale, parts=parts, colliders=colliders)


# Every piece of furniture and every plain prop. Objects that later behaviours drive (notes,
# miniatures, scares, the finale figure) stand here as plain objects where the beats put them.
FURNITURE = [
    # ---- vestibule and hall ----
    F("CoatStand", (-3.2, 0, 1.0), model="models/coat_stand.glb", yaw=90),
    # The plinth, and the case above it behind its ledge, where the clock miniature stands.
    F("GrandfatherClock", (-6.33, 0, 2.5), model="models/grandfather_clock.glb", yaw=90,
      colliders=[((0, 0.69, 0), (1.12, 1.38, 0.92)), ((0, 3.265, -0.0525), (1.12, 3.77, 0.815))]),
    F("ClockFace", (-5.91, 4.1, 2.5), box=(0.02, 0.8, 0.8), color=[0.75, 0.7, 0.55, 0.0], solid=False),  # the glass
    F("ClockMiniature", (-5.93, 1.38, 2.93), box=(0.2, 0.45, 0.2), surface="wood_dark", solid=False),
    F("Mirror", (-3.77, 2.2, 2.6), box=(0.06, 2.6, 1.6), color=[0.25, 0.28, 0.3], solid=False),
    F("MirrorWoman", (-3.72, 2.6, 2.6), box=(0.02, 2.0, 0.6), color=[0.55, 0.55, 0.6], solid=False),
    F("DollhouseTable", (-6.0, 0, 9.0), box=(1.8, 1.4, 3.6), surface="wood_dark"),
    F("DollhouseFigures", (-5.0, 1.4, 9.0), box=(0.3, 0.25, 1.2), color=PALE, solid=False, active=False),
    F("PorcelainDoll", (-6.0, 4.4, 9.0), box=(0.3, 0.5, 0.3), color=[0.8, 0.76, 0.7], solid=False),
    F("Console", (-6.4, 0, 16.0), model="models/console.glb", yaw=90),
    F("ChristeningGown", (0, 1.0, 9.0), box=(1.2, 2.4, 0.2), color=[0.85, 0.84, 0.8], solid=False, active=False),
    F("MiraSilhouette", (5.4, 6.5, 4.4), box=(0.8, 3.0, 0.3), color=DARK, solid=False, active=False),
    # ---- living room ----
    # The fallboard up; the case below the keys and above and behind them, so the keys are open to the probe.
    F("Piano", (-12.0, 0, 1.02), model="models/piano.glb#Case", parts=[("Lid", (-90, 0, 0))],
      colliders=[((0, 0.925, -0.0125), (4.46, 1.85, 1.615)), ((0, 2.425, -0.3), (4.46, 1.15, 1.04))]),
    F("PianoKeys", (-12.0, 1.93, 1.53), box=(4.1, 0.07, 0.46), color=[0.72, 0.7, 0.64, 0.0]),
    # The set faces the arch from the hall, so whoever comes in sees its screen; its back, the
    # fuse's place of use, is to the west.
    F("TV", (-14.0, 1.4, 12.0), model="models/tv.glb", yaw=90, colliders=[((0, 0.8, 0), (2.2, 1.6, 1.6))]),  # not the aerial
    F("TVStand", (-14.0, 0, 12.0), model="models/tv_stand.glb", yaw=90),
    F("TVScreen", (-13.13, 1.74, 11.72), box=(1.36, 0.96, 0.02), yaw=90, color=[0.02, 0.025, 0.03, 0.0],
      solid=False),  # on the glass
    F("TVPowerKnobLight", (-13.16, 2.59, 12.95), box=(0.12, 0.12, 0.02), yaw=90, color=[0.9, 0.1, 0.05], solid=False,
      active=False),
    F("Fireplace", (-20.0, 0, 17.3), model="models/fireplace.glb", yaw=180,  # the hearth in front, a step of its own
      colliders=[((0, 1.4, 0.07), (4.5, 2.8, 1.14)), ((0, 0.075, 0.9), (4.6, 0.15, 1.0))]),
    F("MantelBell", (-18.6, 2.8, 17.4), box=(0.35, 0.4, 0.35), color=[0.7, 0.5, 0.15], solid=False),
    F("WeddingPortrait", (-20.0, 3.6, 17.8), model="models/portrait.glb", yaw=180, solid=False),
    F("SunDisc", (-20.0, 4.4, 17.75), box=(0.5, 0.5, 0.05), color=[0.8, 0.6, 0.2], solid=False, active=False),
    # Up to the cushion, the back, the arms: the seat stays open to the probe.
    F("Armchair", (-18.0, 0, 6.0), model="models/armchair.glb", yaw=30,
      colliders=[((0, 0.6, -0.0345), (2.18, 1.2, 2.079)), ((0, 1.9, -0.787), (2.18, 1.4, 0.574)),
                 ((0.88, 1.515, -0.0345), (0.42, 0.63, 2.079)), ((-0.88, 1.515, -0.0345), (0.42, 0.63, 2.079))]),
    F("ArmchairMiniature", (-17.94, 1.2, 6.1), box=(0.3, 0.3, 0.3), color=[0.5, 0.4, 0.3], solid=False),
    F("LivingSheetedSofa", (-21.8, 0, 3.0), model="models/sofa_sheeted.glb", yaw=90),
    # ---- dining room: the table set for five, the horse on Mira's chair ----
    F("DiningTable", (-15.5, 0, 28.0), model="models/table.glb", yaw=0),
    F("ChairNorthWest", (-16.5, 0, 29.5), model="models/chair.glb", yaw=180),
    F("ChairNorthEast", (-14.5, 0, 29.5), model="models/chair.glb", yaw=180),
    F("ChairSouthWest", (-16.5, 0, 26.5), model="models/chair.glb", yaw=0),
    F("ChairSouthEast", (-14.5, 0, 26.5), model="models/chair.glb", yaw=0),
    # No box round the whole chair: the horse sits on its seat, inside the chair's bounds.
    F("MirasChair", (-18.2, 0, 28.0), model="models/chair.glb", yaw=90, solid=False),
    F("MirasChairSeat", (-18.2, 0, 28.0), box=(0.9, 1.2, 0.9), surface=None),  # collider only
    F("Plates", (-15.5, 2.0, 28.0), box=(3.4, 0.04, 1.4), color=[0.6, 0.58, 0.52], solid=False),
    F("DiningTableMiniature", (-15.0, 2.0, 28.2), box=(0.35, 0.2, 0.2), surface="wood_dark", solid=False),
    F("Sideboard", (-23.2, 0, 22.0), box=(1.2, 2.4, 4.0), surface="wood_dark"),
    # ---- kitchen ----
    F("Counter", (3.0, 0, 18.9), box=(5.0, 1.9, 1.4), surface="wood_painted"),
    F("KnifeRack", (3.0, 3.2, 18.2), model="models/knife_rack.glb", solid=False),
    F("EmbroideryFrame", (-1.0, 3.2, 18.3), box=(1.6, 1.2, 0.08), color=[0.6, 0.55, 0.45], solid=False),
    F("ChalkDigitI", (-1.0, 3.4, 18.24), box=(0.1, 0.6, 0.01), color=[0.9, 0.9, 0.85], solid=False, active=False),
    F("Sink", (2.0, 0, 35.2), model="models/kitchen_sink.glb", yaw=180, colliders=[((0, 1.0, 0), (3.0, 2.0, 1.2))]),
    F("Tap", (2.0, 2.0, 35.5), box=(0.15, 0.6, 0.15), surface=None, solid=False),  # the sink's own tap
    # The body up to the hotplate and the flue: the hotplate stays open.
    F("Stove", (7.5, 0, 35.0), model="models/stove.glb", yaw=180,
      colliders=[((0, 1.025, -0.014), (2.4, 2.05, 1.822)), ((-0.75, 2.7, -0.6125), (0.4, 1.3, 0.625))]),
    F("StoveMiniature", (7.5, 2.05, 35.0), box=(0.3, 0.25, 0.25), color=[0.15, 0.14, 0.13], solid=False),
    F("CabinetRadio", (-6.2, 0, 21.5), box=(1.2, 2.2, 3.2), surface="wood_dark"),
    F("RadioSwitch", (-5.55, 1.8, 22.85), box=(0.08, 0.2, 0.2), color=[0.7, 0.55, 0.2], solid=False),
    F("Fridge", (-6.0, 0, 33.5), box=(1.6, 4.4, 1.6), color=[0.55, 0.55, 0.5]),
    F("FridgePhoto", (-5.18, 3.0, 33.5), box=(0.02, 0.5, 0.4), color=[0.6, 0.55, 0.45], solid=False),
    F("KitchenTable", (2.5, 0, 27.0), model="models/table.glb", yaw=90),
    F("KitchenChair", (4.2, 0, 27.0), model="models/chair.glb", yaw=-90),
    F("RootFigure", (2.0, 0, 38.0), box=(1.0, 5.0, 0.6), color=DARK, solid=False, active=False),
    # ---- service passage, pantry ----
    F("BroomCupboardDoor", (14.0, 0, 31.28), model="house/parts/door_leaf.glb", yaw=-90, solid=False),
    F("PassageWitch", (14.0, 0, 31.0), box=(0.8, 3.8, 0.5), color=[0.3, 0.3, 0.32], solid=False, active=False),
    F("JamShelvesNorth", (20.0, 0, 35.2), box=(7.0, 5.0, 1.2), surface="wood_dark"),
    F("JamShelfBottom", (20.0, 2.6, 24.75), model="models/jam_shelf.glb", colliders=[((0, 0.075, 0), (7.0, 0.15, 1.1))]),
    F("JamShelfMiddle", (20.0, 3.8, 24.75), model="models/jam_shelf.glb", colliders=[((0, 0.075, 0), (7.0, 0.15, 1.1))]),
    F("JamShelfTop", (20.0, 5.0, 24.75), model="models/jam_shelf.glb", colliders=[((0, 0.075, 0), (7.0, 0.15, 1.1))]),
    F("MiraNookBack", (20.0, 0, 24.25), box=(7.0, 2.6, 0.1), color=[0.05, 0.04, 0.035], solid=False),
    F("HorseTwin", (20.0, 0.0, 24.8), model="models/toy_horse.glb", yaw=90, solid=False, active=False),
    F("JamShelfMiniature", (21.7, 3.95, 25.0), box=(0.35, 0.3, 0.15), surface="wood_dark", solid=False,
      active=False),
    F("CellarSplinters", (23.5, 0, 30.0), box=(0.6, 0.1, 2.0), color=[0.4, 0.3, 0.2], solid=False, active=False),
    # ---- study, nook ----
    F("StudyDesk", (15.5, 0, 9.0), model="models/table.glb", yaw=0),
    F("StudyChair", (15.5, 0, 7.6), model="models/chair.glb", yaw=0),
    F("PhotoCube", (16.9, 2.0, 8.7), box=(0.35, 0.35, 0.35), color=[0.5, 0.45, 0.4], solid=False),
    F("DeskMiniature", (14.2, 2.0, 8.6), box=(0.35, 0.2, 0.2), surface="wood_dark", solid=False, active=False),
    F("BookcaseClosed", (16.0, 0, 17.55), model="models/bookcase.glb", yaw=180),
    F("BookcaseOpen", (19.1, 0, 17.3), model="models/bookcase.glb", yaw=180, active=False),
    F("BrassSeal", (20.6, 2.7, 17.75), box=(1.4, 1.4, 0.1), color=[0.7, 0.5, 0.16], solid=False),
    F("Footprints", (10.5, 0.01, 6.0), box=(1.0, 0.01, 6.0), color=[0.12, 0.12, 0.13], solid=False, active=False),
    F("StudyShelf", (23.2, 0, 13.0), box=(1.2, 4.5, 4.0), surface="wood_dark"),
    F("SewingTable", (18.0, 0, 22.5), model="models/table.glb", yaw=0, scale=0.8),
    F("SilverNeedle", (18.3, 1.6, 22.3), box=(0.4, 0.02, 0.02), color=[0.8, 0.8, 0.82], solid=False),
    # ---- cellar ----
    F("StairFootShelf", (42.5, CELLAR, 27.0), model="models/shelves.glb", yaw=-90,
      colliders=[((0, 1.8, 0), (3.5, 3.6, 1.0))]),  # up to the top board, where the head rests
    F("DollsHead", (42.4, CELLAR + 3.6, 26.4), box=(0.35, 0.35, 0.35), color=[0.78, 0.74, 0.68], solid=False),
    F("StorageBlock", (40.5, CELLAR, 1.0), box=(11.0, 4.4, 6.0), surface="wood_dark"),
    F("ShelvesNorthWest1", (31.95, CELLAR, 8.2), model="models/shelves.glb", yaw=180),
    F("ShelvesNorthWest2", (35.45, CELLAR, 8.2), model="models/shelves.glb", yaw=180),
    F("ShelvesNorthEast1", (45.5, CELLAR, 8.2), model="models/shelves.glb", yaw=180),
    F("ShelvesNorthEast2", (49.0, CELLAR, 8.2), model="models/shelves.glb", yaw=180),
    F("ShelvesSouth1", (35.15, CELLAR, -6.2), model="models/shelves.glb"),
    F("ShelvesSouth2", (38.625, CELLAR, -6.2), model="models/shelves.glb"),
    F("ShelvesSouth3", (42.1, CELLAR, -6.2), model="models/shelves.glb"),
    F("ShelvesSouth4", (45.575, CELLAR, -6.2), model="models/shelves.glb"),
    F("ShelvesSouth5", (49.05, CELLAR, -6.2), model="models/shelves.glb"),
    F("CellarKeeper", (57.5, CELLAR, 1.0), box=(1.2, 4.6, 1.0), color=[0.05, 0.045, 0.04], solid=False),
    F("CoalHeap", (59.0, CELLAR, 1.0), box=(3.6, 1.4, 7.0), surface="soot"),
    F("PullCord", (34.0, CELLAR + 3.4, -10.0), box=(0.03, 2.0, 0.03), color=[0.6, 0.55, 0.45], solid=False),
    F("CobwebCurtain", (38.0, CELLAR, -10.5), box=(0.05, 4.0, 3.0), color=[0.7, 0.7, 0.7, 0.25], solid=False),
    F("FuseBoard", (40.8, CELLAR + 3.3, -10.5), model="models/fuse_board.glb", yaw=-90),
    F("FuseShelf", (39.8, CELLAR + 1.9, -11.3), box=(1.4, 0.1, 1.2), surface="wood_dark"),
    # ---- landing and corridor ----
    F("WindowSeatLanding", (0, UPPER, 0.7), box=(2.6, 1.2, 1.0), surface="linen"),
    F("StairRail", (4.1, UPPER, 9.6), box=(0.2, 2.0, 12.8), surface="wood_dark"),
    F("VesnaSpirit", (-2.0, UPPER, 7.0), box=(0.8, 3.6, 0.4), color=[0.7, 0.72, 0.78], solid=False, active=False),
    # ---- Vesna's room ----
    F("VesnasBed", (-13.0, UPPER, 10.0), model="models/bed.glb", yaw=90),
    F("BedsideTable", (-13.0, UPPER, 6.6), box=(1.2, 1.6, 1.2), surface="wood_dark"),
    F("BedsideRadio", (-12.8, UPPER + 1.6, 6.9), box=(0.6, 0.4, 0.3), surface="wood_dark", solid=False),
    F("Album", (-8.0, UPPER + 2.0, 14.2), box=(0.8, 0.15, 0.6), color=[0.3, 0.12, 0.1], solid=False),
    F("AlbumTable", (-8.0, UPPER, 14.2), box=(2.4, 2.0, 1.2), surface="wood_dark"),
    F("BirdcageStand", (-4.0, UPPER, 14.0), box=(0.4, 2.0, 0.4), surface="wood_dark"),
    F("Birdcage", (-4.0, UPPER + 2.0, 14.0), box=(1.0, 1.3, 1.0), color=[0.55, 0.42, 0.16, 0.5]),
    F("KeyTray", (-3.1, UPPER + 1.6, 14.0), box=(0.6, 0.05, 0.6), color=[0.6, 0.45, 0.2], solid=False),
    F("KeyTrayShelf", (-3.05, UPPER + 1.45, 14.0), box=(0.7, 0.15, 0.7), surface="wood_dark", solid=False),  # on the wall
    F("RockingChair", (-10.0, UPPER, 5.0), model="models/chair.glb", yaw=30),
    # ---- bathroom ----
    # The tub: its floor, the sides, the ends and the corners of the oval, round a hollow (the doll hunt uses its rim).
    F("Tub", (10.4, UPPER, 20.0), model="models/bathtub.glb",
      colliders=[((0, 0.3, 0), (2.4, 0.6, 4.6)), ((1.45, 0.9, 0), (0.32, 1.8, 4.0)), ((-1.45, 0.9, 0), (0.32, 1.8, 4.0)),
                 ((0, 0.9, 2.7), (1.8, 1.8, 0.5)), ((0, 0.9, -2.7), (1.8, 1.8, 0.5)), ((1.1, 0.9, 2.2), (0.4, 1.8, 0.5)),
                 ((-1.1, 0.9, 2.2), (0.4, 1.8, 0.5)), ((1.1, 0.9, -2.2), (0.4, 1.8, 0.5)), ((-1.1, 0.9, -2.2), (0.4, 1.8, 0.5))]),
    F("TubTap", (10.4, UPPER + 1.8, 22.8), box=(0.2, 0.5, 0.2), surface=None, solid=False),  # the model's taps
    F("BathSink", (6.5, UPPER, 23.3), model="models/basin.glb", yaw=180),  # the candle on its ledge's east end
    F("MirrorCabinet", (6.5, UPPER + 3.2, 23.7), box=(1.6, 1.6, 0.4), surface="wood_painted", solid=False),
    F("SpiderFigure", (6.5, UPPER + 5.6, 20.0), box=(1.0, 0.3, 2.4), color=[0.4, 0.4, 0.42], solid=False,
      active=False),
    # ---- Mira's room ----
    F("MirasBed", (-13.5, UPPER, 30.0), model="models/bed.glb", yaw=90),
    F("WindowSeatMira", (-9.5, UPPER, 35.3), box=(3.0, 1.2, 1.0), surface="linen"),
    F("MoonDisc", (-8.0, UPPER + 2.4, 24.6), box=(0.5, 0.5, 0.05), color=[0.7, 0.72, 0.8], solid=False),
    # ---- nursery ----
    # The drop side towards the door; solid up to the mattress, so the rattle on it stays in reach.
    F("Cot", (12.0, UPPER, 33.5), model="models/cot.glb", yaw=180, colliders=[((0, 0.515, 0), (2.41, 1.03, 3.61))]),
    F("Rattle", (12.0, UPPER + 1.03, 33.2), box=(0.4, 0.15, 0.15), color=[0.8, 0.75, 0.5], solid=False),
    F("Mobile", (12.0, UPPER + 4.2, 33.5), box=(1.0, 0.6, 1.0), color=[0.7, 0.65, 0.55], solid=False),
    F("MobileString", (12.0, UPPER + 4.8, 33.5), box=(0.03, 1.2, 0.03), color=[0.6, 0.58, 0.5], solid=False),
    F("ChangingTable", (8.0, UPPER, 35.2), model="models/changing_table.glb", yaw=180,
      colliders=[((0, 1.1, 0), (2.6, 2.2, 1.2))]),  # up to the top, where note 6 lies: not the rail
    F("MemoryOverlay", (0, -200, 0), box=(0.1, 0.1, 0.1), color=DARK, solid=False, active=False),
    # ---- master bedroom ----
    F("MasterBed", (15.5, UPPER, 8.0), model="models/bed.glb", yaw=180),
    F("MasterBedsideTable", (18.5, UPPER, 11.6), box=(1.2, 1.6, 1.2), surface="wood_dark"),
    # Set into the wall, which is solid behind it: nothing of its own for the keys and the photograph to hide behind.
    F("WallSafe", (23.8, UPPER + 3.2, 4.0), model="models/wall_safe.glb", yaw=-90, solid=False),
    F("SafeKeypad", (23.64, UPPER + 2.92, 3.55), box=(0.02, 0.56, 0.4), surface=None, solid=False),  # on its keys
    F("FamilyPhotograph", (23.75, UPPER + 2.3, 4.0), box=(0.05, 0.5, 0.6), color=[0.6, 0.55, 0.45], solid=False,
      active=False),
    # ---- linen closet ----
    F("LinenShelf", (0, UPPER, 35.3), box=(4.4, 3.4, 1.0), surface="wood_painted"),
    # ---- attic ----
    F("AtticStairRailNorth", (-17.1, ATTIC, 2.9), box=(9.8, 2.0, 0.2), surface="wood_dark"),
    F("AtticStairRailEast", (-12.1, ATTIC, 1.5), box=(0.2, 2.0, 2.8), surface="wood_dark"),
    F("DressForm", (-8.0, ATTIC, 9.0), model="models/dress_form.glb", yaw=-90),  # facing the stair top
    F("SewingMachineTable", (-4.0, ATTIC, 10.6), model="models/table.glb", yaw=0, scale=0.8),
    F("SheetedChest", (-2.5, ATTIC, 4.0), model="models/chest_sheeted.glb"),
    F("SheetedArmchair", (-21.6, ATTIC, 10.2), model="models/armchair_sheeted.glb", yaw=120),  # the corner by the stair top
    # ---- garden ----
    F("Path", (0, 0, -11.0), box=(2.6, 0.02, 20.0), surface="gravel", solid=False),
    F("Porch", (0, 0, -1.5), box=(6.0, 0.04, 3.0), surface="wood_dark", solid=False),
    F("SwingRopeA", (-5.0, 1.2, -22.4), box=(0.05, 6.3, 0.05), color=[0.5, 0.45, 0.35], solid=False),
    F("SwingRopeB", (-5.0, 1.2, -21.6), box=(0.05, 6.3, 0.05), color=[0.5, 0.45, 0.35], solid=False),
    F("SwingSeat", (-5.0, 1.1, -22.0), box=(0.5, 0.1, 1.0), surface="wood_dark", solid=False),
    # The hollow: its back just proud of the bark, dark brown going into the wood, and round it
    # a lip of bark standing 0.45 out of the trunk, so its cheeks, roof and sill show the depth
    # a hand reaches into. The sill is the root the lantern is set on; the west cheek stops
    # above the lantern.
    F("Hollow", (0, 1.6, -20.52), box=(1.0, 1.8, 0.1), color=[0.05, 0.034, 0.022], solid=False),
    F("HollowDepth", (0, 1.85, -20.49), box=(0.62, 1.2, 0.1), color=[0.012, 0.009, 0.007], solid=False),
    F("HollowSill", (0, 1.1, -20.4), box=(1.7, 0.3, 0.6), surface="bark", solid=False),
    F("HollowCheekWest", (-0.62, 1.9, -20.38), box=(0.24, 1.5, 0.5), surface="bark", solid=False),
    F("HollowCheekEast", (0.62, 1.4, -20.38), box=(0.24, 2.0, 0.5), surface="bark", solid=False),
    F("HollowRoof", (0, 3.4, -20.38), box=(1.48, 0.3, 0.5), surface="bark", solid=False),
    F("BarkFace", (1.1, 3.0, -23.1), box=(0.9, 0.9, 0.1), yaw=45, color=[0.2, 0.18, 0.15], solid=False,
      active=False),
    F("MirasLantern", (-0.6, 1.4, -20.3), box=(0.3, 0.45, 0.3), color=[0.8, 0.3, 0.1], solid=False, active=False),
    F("TreeGhost", (0, 6.0, -20.0), box=(1.0, 2.4, 0.5), color=[0.7, 0.7, 0.72], solid=False, active=False),
    F("TreeDemon", (16.0, 0, -30.0), box=(1.2, 4.0, 1.2), color=[0.03, 0.025, 0.02], solid=False, active=False),
]

# ---- the walnut above its trunk (make_house draws the trunk): limbs (name, base, yaw, lean from
# upright, length, thickness; in the tree's own space, the trunk's foot at the origin, +z north,
# towards the house) and the crown's leaf masses (name, centre, size). The west limb carries the
# swing (its ropes hang from 7.5 at x -5); the masses stay above 8.5 north of the trunk, where
# the face in the branches shows, and spread wide and low as an old walnut's do. ----
WALNUT_LIMBS = [
    ("LimbWest",      (-0.9, 7.0, 0.0),  -90, 82, 6.8, 0.8),   # the swing's
    ("LimbEast",      (0.9, 7.4, 0.2),    65, 62, 6.4, 0.75),
    ("LimbNorth",     (0.0, 8.0, 0.9),    10, 50, 5.6, 0.6),
    ("LimbSouthWest", (-0.4, 8.2, -0.8), 215, 45, 6.2, 0.65),
    ("LimbSouthEast", (0.4, 8.4, -0.8),  140, 40, 5.8, 0.6),
    ("Leader",        (0.0, 8.6, -0.3), 200, 10, 3.6, 0.7),   # up into the crown
]
WALNUT_CROWN = [
    ("LeavesWest",      (-6.2, 9.6, 0.4),   (4.2, 3.2, 4.2)),   # over the swing
    ("LeavesWestHigh",  (-4.6, 12.0, -0.8), (5.0, 4.0, 5.0)),
    ("LeavesNorthWest", (-3.2, 10.8, 3.2),  (4.6, 3.6, 4.2)),
    ("LeavesNorth",     (0.6, 12.0, 3.8),   (5.0, 3.8, 4.4)),
    ("LeavesNorthEast", (4.0, 10.6, 3.2),   (4.4, 3.4, 4.0)),
    ("LeavesEast",      (6.0, 10.2, 1.2),   (4.4, 3.4, 4.4)),
    ("LeavesSouthEast", (3.8, 11.6, -3.4),  (5.4, 4.0, 5.0)),
    ("LeavesSouth",     (0.0, 10.4, -5.0),  (5.0, 3.4, 4.0)),
    ("LeavesSouthWest", (-3.8, 10.6, -3.8), (5.0, 3.6, 4.6)),
    ("LeavesCentre",    (0.0, 11.8, -0.5),  (5.5, 3.5, 5.0)),
    ("LeavesTopNorth",  (-1.0, 13.8, 2.6),  (5.0, 3.4, 4.2)),
    ("LeavesTopEast",   (3.4, 13.6, 0.2),   (5.0, 3.6, 4.6)),
    ("LeavesTop",       (0.2, 14.6, -0.4),  (6.6, 3.8, 6.2)),
]

# ---- lights: (name, kind, position, colour, intensity, range, on at start). Kinds draw their
# fixture: chandelier, lamp (the lamp model), sconce, oil (an oil lamp), tube, bulb, candle, moon
# (a light only, outside a window). ----
LIGHTS = [
    # Left on while the slam that lights it is not built; the slam switches it off at start.
    ("HallChandelier",   "chandelier", (0, 5.0, 11.0),       WARM, 2.6, 14, True),
    ("HallTableLamp",    "oil",        (-6.3, 2.42, 16.8),   AMBER, 1.6, 7, True),   # its foot on the console
    ("PorchLight",       "sconce",     (1.9, 4.6, -0.4),     WARM, 1.8, 9, True),    # on the wall beside the door
    ("LivingCeilingLight", "chandelier", (-15.5, 5.0, 8.0),  WARM, 2.2, 15, True),
    ("LivingFan",        "fan",        (-15.5, 5.6, 8.0),    WARM, 0, 0, False),
    # Lit while the notes' behaviour that lights it is not built.
    ("DiningChandelier", "chandelier", (-15.5, 5.0, 28.0),   AMBER, 2.2, 13, True),
    # Over the kitchen table, under the nursery: its zone keeps its light below the nursery's
    # floor. Long and soft, so it stays among the few lamps each kitchen wall takes on low quality.
    ("KitchenBulb",      "bulb",       (2.5, 4.8, 27.0),     WARM, 1.6, 17, True),
    # The stove's firebox: the bulb does not reach the kitchen's north-east corner; low and
    # short, it stops below the nursery's floor.
    ("StoveGlow",        "light",      (7.5, 0.9, 34.2),     [1.0, 0.45, 0.18], 1.2, 5.5, True),
    ("PantryBulb",       "bulb",       (20.0, 4.8, 30.0),    WARM, 1.6, 9, True),
    # At the desk's east end, out of the line from the door to the seal; it reaches the seal.
    ("StudyDeskLamp",    "lamp",       (17.2, 2.0, 9.7),     WARM, 2.4, 15, True),
    # Lit: nobody sees the nook before the bookcase opens, and opening it lights the lamp.
    ("NookLamp",         "oil",        (17.2, 2.02, 22.6),   AMBER, 1.5, 8, True),
    ("StairFootBulb",    "bulb",       (40.2, CELLAR + 4.8, 30.0), WARM, 1.6, 11, True),
    # A bare bulb over the middle of the cellar flight, so its treads read on the way down.
    ("CellarStairBulb",  "bulb",       (30.5, 2.3, 30.0),    WARM, 1.1, 8, True),
    # Lit but hidden: the tube scare shows them one by one (TUBE_SCARE).
    ("TubeLight1",       "tube",       (40.2, CELLAR + 5.5, 20.0), TUBE, 2.0, 9, True),
    ("TubeLight2",       "tube",       (40.2, CELLAR + 5.5, 15.0), TUBE, 2.0, 9, True),
    ("TubeLight3",       "tube",       (40.2, CELLAR + 5.5, 10.0), TUBE, 2.0, 9, True),
    ("StorageBulbWest",  "bulb",       (33.0, CELLAR + 5.0, 5.6), WARM, 1.5, 11, True),   # over the loop's north-west corner
    ("StorageBulbEast",  "bulb",       (48.2, CELLAR + 5.0, -3.8), WARM, 1.5, 11, True),  # and its south-east corner
    ("FuseRoomGlow",     "light",      (39.5, CELLAR + 1.0, -10.5), AMBER, 1.0, 8, True),
    ("PullCordBulb",     "bulb",       (34.0, CELLAR + 5.4, -10.0), WARM, 2.0, 10, False),
    # The upper floor's lamps light it alone (no light comes up through its floor), so they are
    # a little brighter than the ground floor's.
    # Lit while the top step's behaviour that lights it is not built.
    ("LandingSconce",    "sconce",     (-4.0, UPPER + 4.0, 0.3), AMBER, 2.4, 14, True),   # reaches up the corridor
    # Left burning by her bed: the one warm light on the upper floor, over note 5.
    # Halfway up the corridor, between Vesna's and Mira's doors: the floor reads, the far end not.
    ("CorridorSconce",   "sconce",     (-2.15, UPPER + 4.2, 19.5), AMBER, 2.4, 12, True),
    # Past Vesna's door: the landing's sconce stops at the corridor's west wall, and nothing else
    # lights the corridor's first stretch of floor.
    ("CorridorSconceSouth", "sconce",  (-2.15, UPPER + 4.0, 10.5), AMBER, 2.4, 11, True),
    ("VesnaRadioLamp",   "lamp",       (-12.5, UPPER + 1.6, 6.3), AMBER, 1.8, 13, True),
    # Lit while the corridor's behaviour that starts it with the nursery door is not built.
    ("NurseryMobileLight", "light",    (12.0, UPPER + 3.4, 31.2), [0.6, 0.7, 1.0], 1.2, 8, True),
    # A sconce beside the wall safe, so its keypad reads in the dark room.
    ("SafeSconce",       "sconce",     (21.6, UPPER + 4.3, 0.35), AMBER, 1.8, 9, True),
    ("MasterLamp",       "lamp",       (18.5, UPPER + 1.6, 11.6), WARM, 1.8, 9, False),
    # A candle by the album and the birdcage, so the key shows behind its bars.
    ("VesnaCandle",      "candle",     (-7.2, UPPER + 2.0, 14.3), AMBER, 1.4, 8, True),
    ("BathroomCandle",   "candle",     (7.1, UPPER + 2.2, 23.5), AMBER, 1.5, 9, True),   # on the sink's edge
    # The candle circle: lit by the time the attic door lets the player up (the finale's light).
    ("AtticCandle1",     "candle",     (-15.0, ATTIC, 7.0),  AMBER, 1.1, 7, True),
    ("AtticCandle2",     "candle",     (-13.5, ATTIC, 9.6),  AMBER, 1.1, 7, True),
    ("AtticCandle3",     "candle",     (-10.5, ATTIC, 9.6),  AMBER, 1.1, 7, True),
    ("AtticCandle4",     "candle",     (-9.0, ATTIC, 7.0),   AMBER, 1.1, 7, True),
    ("AtticCandle5",     "candle",     (-10.5, ATTIC, 4.4),  AMBER, 1.1, 7, True),
    ("AtticCandle6",     "candle",     (-13.5, ATTIC, 4.4),  AMBER, 1.1, 7, True),
    # Moonlight: cold lights outside the windows, and over the garden.
    ("MoonLivingBay",    "moon",       (-27.0, 5.0, 9.0),    MOON, 1.6, 12, True),
    ("MoonHallWindow",   "moon",       (-5.5, 5.5, -3.0),    MOON, 1.0, 9, True),
    ("MoonStudyWindow",  "moon",       (15.5, 5.5, -3.0),    MOON, 1.2, 11, True),
    ("MoonKitchen",      "moon",       (2.0, 5.0, 39.0),     MOON, 1.4, 10, True),
    ("MoonDining",       "moon",       (-15.5, 5.0, 39.0),   MOON, 1.2, 11, True),
    ("MoonMira",         "moon",       (-9.5, UPPER + 5.0, 39.0), MOON, 1.8, 13, True),
    ("MoonNursery",      "moon",       (9.5, UPPER + 5.0, 39.0), MOON, 1.2, 10, True),
    ("MoonLanding",      "moon",       (0, UPPER + 5.0, -3.0), MOON, 1.0, 8, True),
    ("MoonMaster",       "moon",       (27.0, UPPER + 5.0, 6.5), MOON, 1.6, 13, True),
    ("MoonAttic",        "moon",       (3.0, ATTIC + 3.5, 7.0), MOON, 1.8, 14, True),
    ("MoonAtticDormer",  "moon",       (-17.0, ATTIC + 4.0, -1.5), MOON, 2.0, 12, True),
    ("MoonNook",         "moon",       (27.0, 5.0, 21.0),    MOON, 1.0, 8, True),
    ("MoonLinen",        "moon",       (0, UPPER + 5.5, 38.0), MOON, 1.0, 8, True),
    # A grey thread of moonlight down the coal chute: the heap and what stands by it, barely.
    ("MoonCoalChute",    "moon",       (59.5, CELLAR + 6.5, 1.0), MOON, 0.9, 10, True),
    ("MoonGardenNorth",  "moon",       (0, 16.0, -12.0),     MOON, 3.0, 32, True),
    ("MoonGardenSouth",  "moon",       (0, 16.0, -30.0),     MOON, 2.8, 32, True),
    ("MoonGardenWell",   "moon",       (14.0, 12.0, -28.0),  MOON, 1.0, 18, True),
    # Under the walnut's crown on the house side, short of the ground: the leaves' undersides.
    ("MoonGardenCrown",  "moon",       (0, 8.4, -13.0),      MOON, 1.6, 9.5, True),
    # A faint ember-warm glow deep in the walnut's hollow, on its cheeks and sill: the hollow's
    # glow, which goes when the lantern is taken.
    ("HollowGlow",       "light",      (0, 2.3, -20.2),      AMBER, 0.7, 1.6, True),
]

# Lamps that throw no shadow: the one shadow of a frame goes to the lamp that shines brightest
# at the eye, and the kitchen's bulb, right over the table, would lay the table on the pale
# tiles as a black block, with nothing else there to lighten it.
NO_SHADOWS = {"KitchenBulb"}

# ---- the parts of the house a lamp keeps to: (low corner, high corner) world boxes. A renderer
# (or a piece of a long one) whose box has its centre outside its lamp's zone takes no light
# from it, so light stops at floors. A lamp inside a room keeps to that room's storey; one
# outside the house to the storey at its height (the windows it shines through). A storey's
# walls reach its ceiling's top (0.5 over its 6), and each zone parts its storey from the next
# where the floor above begins: the ground floor's ceiling (6..6.25) is the ground floor's, the
# upper floor's slab (6.25..6.5) the upper floor's. The cellar
# lies east of the house's wall at x 24.2 (only its stair shaft rises beside the pantry). ----
ZONES = {
    "cellar": ((24.1, CELLAR - 1.0, -13.5), (61.5, GROUND + 6.45, 35.5)),  # with the shaft up to the pantry
    "ground": ((-24.25, GROUND - 0.26, -0.25), (24.15, GROUND + 6.24, 36.25)),
    "upper": ((-24.25, UPPER - 0.24, -0.25), (24.15, UPPER + 6.24, 36.25)),
    "attic": ((-24.25, ATTIC - 0.24, -0.5), (0.1, ATTIC + 7.0, 14.1)),
    # The corridor's own sconces: a renderer takes its few brightest lamps, and from behind
    # the corridor's west wall they took the places of Vesna's own lamps on her east wall.
    "corridor": ((-2.55, UPPER - 0.24, 3.0), (4.25, UPPER + 6.24, 36.25)),  # and the stair rail
}
STOREY_ZONES = [(CELLAR, "cellar"), (GROUND, "ground"), (UPPER, "upper"), (ATTIC, "attic")]
# Lamps whose zone is not found so: the bulb over the cellar flight hangs in the stair shaft,
# above the cellar's ceiling height; the corridor's sconces keep to the corridor; the garden's
# lamps keep none (no plane parts the front rooms from the garden: the window reveals lie in
# both).
LIGHT_ZONES = {"CellarStairBulb": "cellar", "CorridorSconce": "corridor", "CorridorSconceSouth": "corridor",
               "PorchLight": None, "MoonGardenNorth": None, "MoonGardenSouth": None, "MoonGardenWell": None,
               "MoonGardenCrown": None, "HollowGlow": None}

# ---- things collected into the bag and used at their place of use (Rotate3DObj): name, model
# (or a box size), where it lies, yaw, place of use, sound when collected, sound when used,
# what its use shows (gsObj: the static twin of H4) ----
COLLECTIBLES = [
    ("Horse", "models/toy_horse.glb", (-18.2, 1.22, 28.0), 90, "MiraNook", "sounds/item_pickup.ogg", None,
     ["HorseTwin"]),
    ("Cleaver", "models/cleaver.glb", (3.0, 1.9, 19.2), 20, "CellarBoards", "sounds/item_pickup.ogg",
     "sounds/wood_break.ogg", []),
    ("TVFuse", (0.35, 0.14, 0.14), (39.8, CELLAR + 2.07, -11.0), 0, "TVBack", "sounds/item_pickup.ogg",
     "sounds/switch_on.ogg", []),
    # Inside the birdcage, behind its bars, until the clue board lets it out.
    ("BrassKey", "models/key.glb", (-4.0, UPPER + 2.05, 14.0), 30, "MasterDoor/Hinge/Leaf/Keyhole",
     "sounds/item_pickup.ogg", "sounds/key_unlock.ogg", ["MasterDoor/Hinge/Leaf/KeyTwin"]),
]

# Places of use that are not part of a door: name, centre, sphere radius.
PLACES_OF_USE = [
    ("MiraNook", (20.0, 1.3, 25.0), 0.9),
    ("TVBack", (-14.9, 2.3, 12.0), 0.7),
]

# The cellar door's boards (the cleaver's place of use), in front of the door on the pantry side.
BOARDS = ("CellarBoards", (23.72, 2.3, 30.0), -90)

# Drawers (InspectItems on the drawer controller): name, model or box, position, yaw, what lies inside.
DRAWERS = [
    # The hall writing desk: the study door's unlock trigger will slide it open; note 3 inside.
    ("HallDesk", None, (-2.0, 0, 17.1), 180, None),
    ("StudyChest", "chest", (22.9, 0, 4.0), -90, None),
]

# Wardrobes and cupboards: name, position, yaw, behaviour (InspectItem: a plain toggle;
# InspectItems: can be locked), what stands inside.
WARDROBES = [
    ("KitchenCupboard", (10.95, 0, 21.0), -90, "InspectItem", None),
    ("MasterWardrobe", (20.5, UPPER, 12.0), 180, "InspectItem", None),
    ("NurseryWardrobe", (15.55, UPPER, 30.0), -90, "InspectItem", None),
    # Locked until Mira's rush (MIRA_RUSH) unlocks it; the moon disc inside.
    ("MirasWardrobe", (-8.0, UPPER, 24.95), 0, "InspectItems", "MoonDisc"),
]

# Look targets: tagged, inspectable with nothing to do yet (an empty inspect list) so no tap
# lingers (H1).
LOOK_TARGETS = ["PianoKeys", "ClockFace"]
# Look targets that sound when inspected (ObjAudioManager): the piano's note, the clock's chime.
LOOK_SOUNDS = {"PianoKeys": ("sounds/piano_note.ogg", 1.0), "ClockFace": ("sounds/bell.ogg", 0.7)}

# The red threads across the stair foot, one per room piece. Their blocking boxes stay off
# until the dollhouse puzzle is built (it removes them one by one).
THREADS = [("Thread%d" % (i + 1), 16.0 - RUN * (i + 0.5), RISE * (i + 1) + 1.2) for i in range(6)]

# The invisible porch blocker outside the main door (hidden by the slam).
PORCH_BLOCKER = ((0, 2.3, -0.6), (3.2, 4.6, 0.4))

# Where the player starts: 2 units inside the main door, facing north.
SPAWN = (0, 0, 2.0, 0)


# ---- the notes: name, which text (tools/scenes/note_texts.py), where it lies (a drawer's name
# for one lying in a drawer), yaw, shown at start ----
NOTES = [
    ("Note1", "note1", (-6.3, 2.03, 15.6), -80, True),             # the hall console
    ("Note2", "note2", (-11.0, 3.03, 1.0), 10, True),              # on the piano
    ("Note3", "note3", "HallDesk", 160, True),                     # the hall writing desk's drawer
    ("Note4", "note4", (16.4, 2.03, 9.3), 0, True),                # the study desk
    ("Note5", "note5", (-13.1, UPPER + 1.63, 6.6), 0, True),       # Vesna's bedside
    ("Note6", "note6", (8.2, UPPER + 2.23, 35.0), 0, True),        # the nursery
    ("Drawing", "Drawing", (21.0, 0.03, 25.0), -100, False),       # the nook, once the horse is home
]
# Note 3's ball: where it rests, where reading the note sets it (by the hall's west wall, in the
# lane between the dollhouse table and the console), and the laugh volume it rolls into beside
# the stair foot.
BALL_REST = (-6.5, 0.25, 6.0)
BALL_START = (-6.5, 0.3, 13.0)
LAUGH_VOLUME = ((2.6, 1.9, 13.0), (2.0, 3.8, 4.0))

# ---- the tube-light scare, 4 units past the cellar inner door: the lights from far to near,
# the witch's two stands under the first two, where she waits beyond them ----
TUBE_SCARE = {"volume": (40.2, CELLAR + 1.9, 21.0), "size": (3.0, 3.8, 1.0), "door": "CellarInnerDoor",
              "lights": ["TubeLight3", "TubeLight2", "TubeLight1"],
              "stands": [(40.2, CELLAR, 10.0), (40.2, CELLAR, 15.0)], "witch": (40.2, CELLAR, 9.4)}

# ---- the finale: a strip across the west side of the candle circle, the figure's spot 2.5
# behind it near the stair top, the figure first in the circle ----
FINALE = {"volume": (-16.5, ATTIC + 1.9, 7.0), "size": (1.0, 3.8, 8.6), "spot": (-19.0, ATTIC, 7.0),
          "figure": (-12.0, ATTIC, 7.0)}

# ---- the landing: Mira at the corridor's far end, facing south down it; the volume over the
# landing with the hall stair's top step, and the corridor's first 6 units ----
LANDING = {"mira": (0, UPPER, 32.4), "at": (0, UPPER + 1.9, 0),
           "boxes": [((0, 0, 2.1), (14.0, 3.8, 4.2)), ((0, 0, 6.0), (5.0, 3.8, 6.0))]}

# ---- Mira's rush: she sings on her window seat; the volume at her doorway ----
MIRA_RUSH = {"mira": (-9.5, UPPER + 1.2, 35.0), "yaw": 0, "volume": (-3.6, UPPER + 1.9, 28.0),
             "size": (1.0, 3.8, 3.0), "wardrobe": "MirasWardrobe"}

# ---- the cloth figure on the hall stairs: its parent at the stair foot, turned up the flight
# (the walk rises 5.2 and runs 11 along the parent's +z); the volume across the hall, armed by
# the lantern ----
STAIR_GHOST = {"foot": (5.4, 0, 16.6), "yaw": 180, "volume": (0, 1.9, 11.0), "size": (6.0, 3.8, 2.0)}

# ---- the jumpscares: name, centre, size (or the figure that carries it), sound, the face on
# the camera (None: the nursery's memory flash), fatal, active at start ----
J1_POINT = (12.0, UPPER + 3.0, 31.0)
JUMPSCARES = [
    ("J1", (4.0, UPPER + 1.9, 29.0), (2.0, 3.8, 3.0), "sounds/lullaby_chime.ogg", None, False, True),
    # The corridor's north band, in front of the nursery's and Mira's doors; woken with Vesna.
    ("J2", (0, UPPER + 1.9, 28.0), (5.0, 3.8, 3.0), "sounds/scream_1.ogg", "VesnaFace", False, False),
    ("J3", "CellarKeeper", (1.6, 4.6, 1.6), "sounds/lunge_shriek.ogg", "KeeperFace", True, False),
    ("J4", "TreeDemon", (1.6, 4.0, 1.6), "sounds/lunge_shriek.ogg", "DemonFace", True, False),
]
