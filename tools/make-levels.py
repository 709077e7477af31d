#!/usr/bin/env python3
"""Writes the ten regular levels, assets/levels/Level1.json to Level10.json.

Each level is its table entry below: the arena's look (palette and props),
the mountain's size and hardness, the outer blocks and where they stand,
the enemies and their waits, the starting cubes and the coins. The props
around the arena and the flat details on the floor are strewn from the
level's own seed, away from everything the play needs, so that running
this again writes the same files.

    tools/make-levels.py            # writes the levels
    tools/make-levels.py --check    # exits 1 when a file differs from what it would write
"""
import json
import math
import random
import sys
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"

# Where the extra mountain pieces go (relative to the mountain), in pairs.
PIECE_SPOTS = [(3.9, -1.9), (-3.9, -1.9), (3.7, -0.4), (-3.7, -0.4), (5.4, -1.0), (-5.4, -1.0)]

# Prop sets: the props strewn outside the arena (with their share) and the
# flat details on its floor.
PROPS = {
    "meadow": ({"Pine": 4, "Bush": 3, "Rock": 2}, ["GrassTuft", "Flowers", "GrassTuft"]),
    "tundra": ({"Rock": 4, "Pine": 3, "SnowDrift": 2}, ["Pebbles", "SnowPatch", "GrassTuft"]),
    "glacier": ({"IceCrystal": 3, "SnowDrift": 3, "Rock": 2, "Pine": 1}, ["IceSheet", "SnowPatch", "Pebbles"]),
    "badlands": ({"Rock": 6, "Bush": 2}, ["Pebbles", "Pebbles", "GrassTuft"]),
    "grove": ({"Pine": 6, "Bush": 2, "Rock": 1}, ["Flowers", "GrassTuft", "Pebbles"]),
    "crystal": ({"IceCrystal": 6, "Rock": 2}, ["IceSheet", "Pebbles"]),
}

def brute(x, z, walk, run, pause, wait=None):
    """An enemy at (x, z): its speeds, its pause between cubes, and how it
    sets out: "opens" (ends the opening), "late" (8 to 12 s after play) or a
    delay in seconds."""
    return {"at": (x, z), "walk": walk, "run": run, "pause": pause, "wait": wait}

LEVELS = [
    # 1: the meadow. Few, slow enemies, a full start: a first win for anyone.
    dict(palette="Meadow", props="meadow", pieces=6, reduction=21, start=7,
         blocks=[(3.8, -1.5), (-3.8, -1.5), (5.2, -5.5), (-5.2, -5.5), (3.0, -9.0), (-3.0, -9.0)], health=18,
         enemies=[brute(-1.0, -12, 1.8, 2.6, 5.0, "opens"), brute(1.5, -14.5, 1.8, 2.6, 5.0, "late")],
         coins=[(0, -4.5), (5.6, -2.5), (-5.6, -2.5), (0, -10.5)], tips=True),
    # 2: the tundra. A third enemy, and eight blocks to choose from.
    dict(palette="Tundra", props="tundra", pieces=6, reduction=21, start=6,
         blocks=[(4.2, -0.8), (-4.2, -0.8), (2.6, -4.2), (-2.6, -4.2), (5.5, -6.5), (-5.5, -6.5), (2.8, -10.2),
                 (-2.8, -10.2)], health=16,
         enemies=[brute(-1.2, -12, 2.2, 3.0, 4.6, "opens"), brute(1.6, -14.5, 2.2, 3.0, 4.6, "late"),
                  brute(0.2, -15.5, 2.2, 3.0, 4.6, 6)],
         coins=[(0, -2.5), (6.0, -3.5), (-6.0, -3.5), (0, -7.5), (0, -12.5)]),
    # 3: the glacier. The outer blocks stand behind the wall zone, beside the mountain and behind it.
    dict(palette="Glacier", props="glacier", pieces=6, reduction=22, start=6,
         blocks=[(5.6, 3.2), (-5.6, 3.2), (5.8, 9.8), (-5.8, 9.8), (4.4, 0.2), (-4.4, 0.2)], health=16,
         enemies=[brute(-1.2, -12, 2.4, 3.0, 4.6, "opens"), brute(1.6, -14.5, 2.4, 3.0, 4.6, "late"),
                  brute(-0.4, -15.4, 2.4, 3.0, 4.6, 4)],
         coins=[(6.2, 6.4), (-6.2, 6.4), (0, -3.0), (0, -8.0)]),
    # 4: the canyon. Coins lie out in the open towards the enemies: worth it, if the wall can wait.
    dict(palette="Canyon", props="badlands", pieces=8, reduction=21, start=6,
         blocks=[(4.0, -1.0), (-4.0, -1.0), (5.6, -4.4), (-5.6, -4.4), (2.9, -7.0), (-2.9, -7.0)], health=16,
         enemies=[brute(-1.2, -12, 2.4, 3.2, 4.8, "opens"), brute(1.6, -14.5, 2.4, 3.2, 4.8, "late"),
                  brute(0.2, -15.5, 2.4, 3.2, 4.8, 5)],
         coins=[(0, -5.0), (-1.6, -8.6), (1.6, -8.6), (0, -10.4), (-5.6, -10.4), (5.6, -10.4), (-6.0, -13.6),
                (6.0, -13.6), (0, -13.0)]),
    # 5: the aurora field. Crevasses cut off the far blocks: the way round is through the middle.
    dict(palette="Aurora", props="crystal", pieces=8, reduction=22, start=7,
         blocks=[(3.8, -1.2), (-3.8, -1.2), (5.4, -6.6), (-5.4, -6.6), (3.6, -8.8), (-3.6, -8.8), (5.6, -10.8),
                 (-5.6, -10.8)], health=16,
         gaps=[(4.9, -3.8, 4.2, 1.2), (-4.9, -3.8, 4.2, 1.2)],
         enemies=[brute(-1.2, -12, 2.4, 3.2, 5.4, "opens"), brute(1.6, -14.5, 2.4, 3.2, 5.4, "late"),
                  brute(0.2, -15.5, 2.4, 3.2, 5.4, 5)],
         coins=[(5.0, -5.2), (-5.0, -5.2), (0, -6.0), (0, -10.0)]),
    # 6: the night meadow. Only two cubes to start with, but the enemies come in waves, far apart.
    dict(palette="Dusk", props="grove", pieces=8, reduction=23, start=4,
         blocks=[(3.4, -0.6), (-3.4, -0.6), (5.4, -3.6), (-5.4, -3.6), (3.0, -6.6), (-3.0, -6.6), (5.6, -9.6),
                 (-5.6, -9.6)], health=14,
         enemies=[brute(-1.2, -12, 2.2, 3.0, 6.0, "opens"), brute(1.6, -14.5, 2.6, 3.4, 6.0, "late"),
                  brute(0.2, -15.5, 2.6, 3.4, 6.0, 30), brute(-1.8, -15.4, 2.6, 3.4, 6.0, 48)],
         coins=[(0, -3.0), (6.2, -6.4), (-6.2, -6.4), (0, -9.0)]),
    # 7: the moss hollow. The outer blocks lie in one heap at the far end, among the enemies.
    dict(palette="Moss", props="grove", pieces=10, reduction=22, start=7,
         blocks=[(-4.6, -9.4), (-3.2, -10.6), (-5.2, -11.4), (-3.6, -12.8), (-5.6, -13.6), (-4.4, -14.8),
                 (4.6, -10.6), (5.4, -12.6)], health=12,
         enemies=[brute(1.2, -12, 2.4, 3.2, 5.4, "opens"), brute(2.2, -14.5, 2.4, 3.2, 5.4, "late"),
                  brute(0.4, -15.5, 2.4, 3.2, 5.4, 6)],
         coins=[(-6.2, -6.0), (-2.0, -13.6), (6.2, -8.0), (0, -4.0)]),
    # 8: the ash field. A mountain of ten hard pieces: the enemies must be held off for long.
    dict(palette="Ash", props="badlands", pieces=10, reduction=22, start=7,
         blocks=[(3.6, -0.8), (-3.6, -0.8), (5.4, -3.8), (-5.4, -3.8), (3.0, -6.4), (-3.0, -6.4), (5.6, -8.8),
                 (-5.6, -8.8), (3.4, -11.2), (-3.4, -11.2)], health=24,
         enemies=[brute(-1.2, -12, 2.4, 3.2, 5.6, "opens"), brute(1.6, -14.5, 2.4, 3.2, 5.6, "late"),
                  brute(0.2, -15.5, 2.4, 3.2, 5.6, 8)],
         coins=[(0, -2.6), (6.2, -1.8), (-6.2, -1.8), (0, -9.4)]),
    # 9: the rose quarry. Four quick enemies; soft blocks everywhere to keep up with them.
    dict(palette="Rose", props="crystal", pieces=10, reduction=22, start=8,
         blocks=[(4.4, 0.4), (-4.4, 0.4), (2.8, -2.6), (-2.8, -2.6), (5.4, -4.4), (-5.4, -4.4), (3.0, -7.2),
                 (-3.0, -7.2), (5.6, -9.8), (-5.6, -9.8), (5.8, 3.4), (-5.8, 3.4)], health=10,
         enemies=[brute(-1.2, -12, 2.8, 3.6, 7.0, "opens"), brute(1.6, -14.5, 2.8, 3.6, 7.0, "late"),
                  brute(0.2, -15.5, 2.8, 3.6, 7.0, 10), brute(-1.8, -15.4, 2.8, 3.6, 7.0, 18)],
         coins=[(0, -1.4), (6.4, -1.6), (-6.4, -1.6), (0, -5.2), (0, -9.6)]),
    # 10: the frozen night. Everything at once: ten hard pieces, four fast enemies, few cubes to start
    # with, blocks behind the zone, across a crevasse and in a far heap.
    dict(palette="Frost", props="glacier", pieces=10, reduction=24, start=8,
         blocks=[(5.6, 3.2), (-5.6, 3.2), (3.6, -0.8), (-3.6, -0.8), (5.4, -7.2), (-5.4, -7.2), (-4.2, -11.6),
                 (-5.6, -12.8), (4.2, -11.6), (5.6, -12.8)], health=16,
         gaps=[(4.9, -4.4, 4.2, 1.2), (-4.9, -4.4, 4.2, 1.2)],
         enemies=[brute(-1.2, -12, 2.6, 3.4, 8.0, "opens"), brute(1.6, -14.5, 2.6, 3.4, 8.0, "late"),
                  brute(0.2, -15.5, 2.6, 3.4, 8.0, 12), brute(-1.8, -15.4, 2.6, 3.4, 8.0, 20)],
         coins=[(0, -3.0), (6.2, 6.4), (-6.2, 6.4), (0, -8.0), (0, -13.0)]),
]

# Floor and land colours of the palettes that are new with these levels.
NEW_PALETTES = {
    "Canyon": ("#e59a62", "#8f4328"),
    "Dusk": ("#4f6fa8", "#22365e"),
    "Moss": ("#7fa35a", "#3f5f34"),
    "Ash": ("#9a958f", "#4a4442"),
    "Rose": ("#f2b8c6", "#b0607a"),
    "Frost": ("#bcd3f0", "#5d6f9a"),
}

FLEE_POINTS = [(-6.2, 9.5), (6.2, 9.5), (-6.3, -2), (6.3, -2), (0, -5), (-5.8, -13.5), (5.8, -13.5)]


def r2(v):
    return round(v, 2)


def level(number, spec):
    name = f"Level{number}"
    rng = random.Random(number * 7717)
    children = [{"template": "templates/arena/Ground.json", "name": "Ground"}]
    outer = f"materials/arena/{spec['palette']}Outer.json"
    for side, pos, scale in [("West", [-28.65, -0.4, -2], [42.5, 0.5, 110]), ("East", [28.65, -0.4, -2], [42.5, 0.5, 110]),
                             ("North", [0, -0.4, 32.4], [15, 0.5, 41]), ("South", [0, -0.4, -36.65], [15, 0.5, 40.5])]:
        children.append({"template": "templates/arena/Land.json", "name": "Land" + side, "position": pos, "scale": scale,
                         "components": [{"type": "MeshRenderer", "materials": [outer]}]})
    children.append({"template": "templates/arena/Floor.json", "name": "Floor",
                     "components": [{"type": "MeshRenderer",
                                     "materials": [f"materials/arena/{spec['palette']}Floor.json"]}]})
    children.append({"template": "templates/arena/Bounds.json", "name": "Bounds"})

    extra = spec["pieces"] - 4
    enemies = spec["enemies"]
    enemy_names = ["Brute" + "ABCD"[i] for i in range(len(enemies))]
    mountain = {"template": "templates/mountain/Mountain.json", "name": "Mountain", "position": [0, 0, 7.5],
                "components": [{"type": "LevelOutcome", "pieceCount": spec["pieces"],
                                "digDamageReduction": spec["reduction"],
                                "wallCubeParent": f"{name}/WallZone/Cubes", "rider": f"{name}/Mountain/Dino/Rider",
                                "barrier": f"{name}/Mountain/Barrier", "rideCamera": f"{name}/Mountain/camera03",
                                "victoryCamera": f"{name}/Mountain/camera04",
                                "victoryEffects": [f"{name}/Mountain/Dino/Confetti01",
                                                   f"{name}/Mountain/Dino/Confetti02"],
                                "progressTarget": f"{name}/Mountain/Door",
                                "enemies": [f"{name}/{e}" for e in enemy_names]}]}
    if extra:
        mountain["children"] = [{"template": "templates/arena/MountainPiece.json", "name": f"Piece{i}",
                                 "position": [PIECE_SPOTS[i][0], 0, PIECE_SPOTS[i][1]]} for i in range(extra)]
    children.append(mountain)
    blocks = spec["blocks"]
    pool = spec["start"] + 3 * (len(blocks) + spec["pieces"]) + 4
    children.append({"template": "templates/player/CubePool.json", "name": "CubePool",
                     "components": [{"type": "CubePool", "size": pool}]})
    children.append({"template": "templates/ice/WallZone.json", "name": "WallZone", "position": [0, 0, 2.5],
                     "components": [{"type": "WallZone", "startingCubes": spec["start"]}]})
    for i, (x, z) in enumerate(blocks):
        children.append({"template": "templates/ice/IceBlock.json", "name": f"IceBlock{i:02d}",
                         "position": [x, 0.55, z],
                         "components": [{"type": "FractureGeometry", "health": spec["health"], "pieceCount": 8,
                                         "sinkDelay": 1.5}]})
    for i, (x, z, w, d) in enumerate(spec.get("gaps", [])):
        children.append(crevasse(f"Crevasse{i}", x, z, w, d))
    children.append({"name": "EscapePoints", "children": [{"name": f"P{i}", "position": [x, 0.8, z]}
                                                          for i, (x, z) in enumerate(FLEE_POINTS)]})
    for e, ename in zip(enemies, enemy_names):
        monster = {"type": "Monster", "wall": f"{name}/WallZone",
                   "fleePoints": [f"{name}/EscapePoints/P{i}" for i in range(len(FLEE_POINTS))],
                   "walkSpeed": e["walk"], "attackPause": e["pause"], "runSpeed": e["run"]}
        if e["wait"] == "opens":
            monster["endsOpening"] = True
        elif e["wait"] == "late":
            monster["setsOutLate"] = True
        elif e["wait"]:
            monster["setOutDelay"] = e["wait"]
        children.append({"template": "templates/monsters/Brute.json", "name": ename,
                         "position": [e["at"][0], 0.8, e["at"][1]], "components": [monster]})
    for i, (x, z) in enumerate(spec["coins"]):
        children.append({"template": "templates/economy/Coin.json", "name": f"Coin{i}", "position": [x, 0.6, z]})
    if spec.get("tips"):
        children.append({"template": "templates/flow/TutorialTips.json", "name": "Tips"})
    children += decor(spec, rng)
    return {"name": name, "children": children}


def crevasse(name, x, z, width, depth):
    """A crack in the floor that nobody crosses: a dark strip with a pale rim,
    walled in by an invisible box."""
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [width, 2, depth], "center": [0, 1, 0]}],
            "children": [
                {"name": "Rim", "position": [0, 0.01, 0],
                 "components": [{"type": "MeshRenderer", "shape": "Box", "size": [width + 0.3, 0.02, depth + 0.3],
                                 "castShadows": False, "materials": ["materials/arena/CrevasseRim.json"]}]},
                {"name": "Depth", "position": [0, 0.02, 0],
                 "components": [{"type": "MeshRenderer", "shape": "Box", "size": [width, 0.02, depth],
                                 "castShadows": False, "materials": ["materials/arena/Crevasse.json"]}]}]}


def decor(spec, rng):
    big, flat = PROPS[spec["props"]]
    names = [n for n, share in big.items() for _ in range(share)]
    out = []
    count = 0

    def add(template, x, z, scale):
        nonlocal count
        count += 1
        out.append({"template": f"templates/arena/{template}.json", "name": f"{template}{count:02d}",
                    "position": [r2(x), 0, r2(z)], "rotation": [0, rng.randrange(0, 360, 5), 0],
                    "scale": r2(scale)})

    # Around the arena: both sides, the far end behind the mountain and the near end.
    for _ in range(90):
        side = rng.random()
        if side < 0.7:
            x = rng.uniform(8.0, 13.0) * (1 if rng.random() < 0.5 else -1)
            z = rng.uniform(-22.0, 18.0)
        elif side < 0.85:
            x, z = rng.uniform(-7.0, 7.0), rng.uniform(12.6, 19.0)
        else:
            x, z = rng.uniform(-7.0, 7.0), rng.uniform(-23.0, -17.2)
        add(rng.choice(names), x, z, rng.uniform(0.8, 1.3))
    # On the floor, clear of the blocks, coins, crevasses, the zone and the mountain.
    keep_clear = [(x, z, 1.4) for x, z in spec["blocks"]] + [(x, z, 1.0) for x, z in spec["coins"]]
    placed = 0
    while placed < 18:
        x, z = rng.uniform(-6.6, 6.6), rng.uniform(-15.6, 11.0)
        if any(math.hypot(x - a, z - b) < r for a, b, r in keep_clear):
            continue
        if -3.4 < x < 3.4 and 0.2 < z < 4.8:
            continue
        if z > 4.4 and abs(x) < 6.2:
            continue
        if any(abs(x - gx) < gw / 2 + 0.6 and abs(z - gz) < gd / 2 + 0.6 for gx, gz, gw, gd in spec.get("gaps", [])):
            continue
        add(rng.choice(flat), x, z, rng.uniform(0.8, 1.25))
        keep_clear.append((x, z, 1.2))
        placed += 1
    return out


def write(path, data, check):
    text = json.dumps(data, indent=1) + "\n"
    if check:
        return path.exists() and path.read_text() == text
    path.write_text(text)
    return True


def main():
    check = "--check" in sys.argv
    ok = True
    for palette, (floor, land) in NEW_PALETTES.items():
        ok &= write(ASSETS / f"materials/arena/{palette}Floor.json", {"color": floor}, check)
        ok &= write(ASSETS / f"materials/arena/{palette}Outer.json", {"color": land}, check)
    ok &= write(ASSETS / "materials/arena/Crevasse.json", {"color": "#1b2a44", "unlit": True}, check)
    ok &= write(ASSETS / "materials/arena/CrevasseRim.json", {"color": "#e9f4ff"}, check)
    for i, spec in enumerate(LEVELS):
        ok &= write(ASSETS / f"levels/Level{i + 1}.json", level(i + 1, spec), check)
    if not ok:
        print("make-levels: the level files differ from their table; run tools/make-levels.py", file=sys.stderr)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
