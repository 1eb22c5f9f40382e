#!/usr/bin/env python3
"""Writes the world looks into content/templates/world/: City, Desert and Snow.

A world look is one object a level places once ({"template": "world/City", "name": "World"}): an
Environment (sky, patterned endless ground, fog) and the scenery along the edges of the play area,
built of the renderer's primitive meshes. Scenery has no colliders: it frames the level and never
changes play. The play area is about x = -8...8 along +z; scenery stands outside it, from behind the
shooter to where the fog closes. A fixed seed makes the same files on every run.
Run from anywhere: python3 scripts/make_worlds.py
"""
import json
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "world")


def r3(v):
    return [round(x, 3) for x in v]


def part(name, mesh, position, scale, color, rotation=None):
    o = {"name": name, "position": r3(position), "scale": r3(scale)}
    if rotation:
        o["rotation"] = r3(rotation)
    o["components"] = [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": r3(color) + [1]}}]
    return o


def group(name, position, children, rotation=None):
    o = {"name": name, "position": r3(position)}
    if rotation:
        o["rotation"] = r3(rotation)
    o["children"] = children
    return o


def shade(c, k):
    return [min(1.0, x * k) for x in c]


def sides():
    return (-1, 1)


# ----- city: a street between blocks of flats, lamps on the pavement --------------------------------
def city(rng):
    facades = [[0.78, 0.42, 0.32], [0.90, 0.78, 0.58], [0.55, 0.63, 0.74], [0.93, 0.88, 0.80],
               [0.66, 0.72, 0.60], [0.85, 0.60, 0.45]]
    glass = [0.22, 0.33, 0.48]
    objects = []
    for side in sides():
        z = -14.0
        n = 0
        while z < 150:
            width = rng.uniform(6, 10)
            height = rng.uniform(7, 22) if z > 0 else rng.uniform(6, 10)
            depth = rng.uniform(6, 9)
            color = rng.choice(facades)
            x = side * (10 + depth / 2 + rng.uniform(0, 1.5))
            cz = z + width / 2
            inner = x - side * depth / 2  # the face toward the street
            children = [part("Block", "box", [0, height / 2, 0], [depth, height, width], color),
                        part("Roof", "box", [0, height + 0.25, 0], [depth + 0.4, 0.5, width + 0.4],
                             shade(color, 0.7))]
            # Rows of windows on the street face, as one dark band per floor.
            floors = min(int(height // 3), 4)
            for f in range(floors):
                children.append(part("Windows%d" % f, "box", [-side * (depth / 2 + 0.02), 1.8 + f * 3, 0],
                                     [0.06, 1.2, width * 0.8], glass))
            children.append(part("Door", "box", [-side * (depth / 2 + 0.03), 1.1, 0], [0.08, 2.2, 1.4],
                                 shade(color, 0.5)))
            objects.append(group("Building%s%d" % ("L" if side < 0 else "R", n), [x, 0, cz], children))
            z += width + rng.uniform(0.5, 2.5)
            n += 1
        for i, lz in enumerate(range(-6, 140, 14)):
            lamp = [part("Post", "cylinder", [0, 2.2, 0], [0.14, 2.2, 0.14], [0.22, 0.24, 0.27]),
                    part("Arm", "box", [-side * 0.6, 4.35, 0], [1.3, 0.1, 0.12], [0.22, 0.24, 0.27]),
                    part("Lamp", "box", [-side * 1.1, 4.25, 0], [0.45, 0.14, 0.3], [1.0, 0.93, 0.7])]
            objects.append(group("Lamp%s%d" % ("L" if side < 0 else "R", i), [side * 8.6, 0, lz], lamp))
    # Far towers close the street's end before the fog does.
    for i in range(6):
        h = rng.uniform(30, 60)
        objects.append(part("Tower%d" % i, "box", [rng.uniform(-30, 30), h / 2, rng.uniform(150, 175)],
                            [rng.uniform(10, 18), h, 10], rng.choice(facades)))
    env = {"type": "Environment", "skyColor": [0.24, 0.52, 0.92, 1], "horizonColor": [0.86, 0.90, 0.96, 1],
           "groundColor": [0.30, 0.31, 0.34, 1], "groundDetailColor": [0.74, 0.72, 0.68, 1],
           "groundPattern": "pavement", "groundWidth": 9, "fogDistance": 150}
    return {"name": "City", "components": [env], "children": objects}


# ----- desert: dunes, red rocks and cacti, mesas on the horizon -------------------------------------
def desert(rng):
    sand = [0.93, 0.78, 0.52]
    rock = [0.74, 0.40, 0.26]
    cactus = [0.30, 0.55, 0.28]
    objects = []
    for side in sides():
        for i, z in enumerate(range(-12, 150, 9)):
            x = side * rng.uniform(11, 20)
            w = rng.uniform(8, 16)
            objects.append(part("Dune%s%d" % ("L" if side < 0 else "R", i), "sphere", [x, -0.3, z + rng.uniform(-3, 3)],
                                [w, rng.uniform(1.5, 4), w * rng.uniform(0.8, 1.4)], shade(sand, rng.uniform(0.92, 1.04))))
        for i, z in enumerate(range(-4, 140, 17)):
            x = side * rng.uniform(9, 13)
            h = rng.uniform(1.8, 3.2)
            c = [part("Trunk", "capsule", [0, h / 2, 0], [0.45, h / 2, 0.45], cactus),
                 part("ArmA", "capsule", [0.45, h * 0.6, 0], [0.3, 0.45, 0.3], cactus),
                 part("ArmB", "capsule", [-0.42, h * 0.45, 0], [0.28, 0.38, 0.28], shade(cactus, 0.9))]
            objects.append(group("Cactus%s%d" % ("L" if side < 0 else "R", i), [x, 0, z + 5], c, [0, rng.uniform(0, 360), 0]))
        for i, z in enumerate(range(4, 150, 23)):
            x = side * rng.uniform(12, 18)
            s = rng.uniform(1.5, 4)
            objects.append(part("Rock%s%d" % ("L" if side < 0 else "R", i), "box", [x, s * 0.35, z],
                                [s * 1.4, s, s * 1.1], shade(rock, rng.uniform(0.85, 1.1)),
                                [rng.uniform(-10, 10), rng.uniform(0, 90), rng.uniform(-8, 8)]))
    for i in range(5):
        h = rng.uniform(14, 28)
        x = rng.choice([-1, 1]) * rng.uniform(15, 60)
        objects.append(part("Mesa%d" % i, "cylinder", [x, h / 2, rng.uniform(120, 170)], [rng.uniform(18, 30), h / 2, 16],
                            shade(rock, 1.05)))
    env = {"type": "Environment", "skyColor": [0.30, 0.60, 0.92, 1], "horizonColor": [0.98, 0.86, 0.68, 1],
           "groundColor": [0.95, 0.80, 0.55, 1], "groundDetailColor": [0.80, 0.60, 0.38, 1],
           "groundPattern": "sand", "groundWidth": 6, "fogDistance": 145}
    return {"name": "Desert", "components": [env], "children": objects}


# ----- snow: pine woods, drifts and log cabins ------------------------------------------------------
def snow(rng):
    pine = [0.13, 0.36, 0.26]
    white = [0.94, 0.97, 1.0]
    wood = [0.50, 0.32, 0.20]
    objects = []
    for side in sides():
        for i, z in enumerate(range(-12, 150, 6)):
            x = side * rng.uniform(10, 22)
            h = rng.uniform(4, 9)
            tree = [part("Trunk", "cylinder", [0, 0.6, 0], [0.35, 0.6, 0.35], wood),
                    part("Low", "sphere", [0, h * 0.35, 0], [h * 0.5, h * 0.45, h * 0.5], pine),
                    part("High", "sphere", [0, h * 0.68, 0], [h * 0.32, h * 0.4, h * 0.32], shade(pine, 1.15)),
                    part("Cap", "sphere", [0, h * 0.86, 0], [h * 0.16, h * 0.16, h * 0.16], white)]
            objects.append(group("Pine%s%d" % ("L" if side < 0 else "R", i), [x, 0, z + rng.uniform(-2, 2)], tree))
        for i, z in enumerate(range(-8, 150, 13)):
            x = side * rng.uniform(9, 14)
            w = rng.uniform(3, 7)
            objects.append(part("Drift%s%d" % ("L" if side < 0 else "R", i), "sphere", [x, -0.2, z],
                                [w, rng.uniform(0.8, 1.8), w * 1.3], white))
        for i, z in enumerate(range(18, 140, 45)):
            x = side * rng.uniform(12, 15)
            cabin = [part("Walls", "box", [0, 1.5, 0], [5, 3, 4], wood),
                     part("Roof", "box", [0, 3.3, 0], [5.6, 0.7, 4.8], white),
                     part("Window", "box", [-side * 2.52, 1.7, 0], [0.06, 0.9, 1.2], [1.0, 0.85, 0.5])]
            objects.append(group("Cabin%s%d" % ("L" if side < 0 else "R", i), [x, 0, z], cabin))
    for i in range(5):
        h = rng.uniform(25, 45)
        x = rng.choice([-1, 1]) * rng.uniform(10, 60)
        objects.append(part("Mountain%d" % i, "sphere", [x, 0, rng.uniform(140, 175)], [rng.uniform(40, 70), h, 30],
                            [0.86, 0.90, 0.97]))
    env = {"type": "Environment", "skyColor": [0.45, 0.62, 0.85, 1], "horizonColor": [0.88, 0.92, 0.97, 1],
           "groundColor": [0.93, 0.96, 1.0, 1], "groundDetailColor": [0.70, 0.78, 0.90, 1],
           "groundPattern": "snow", "groundWidth": 6, "fogDistance": 140}
    return {"name": "Snow", "components": [env], "children": objects}


def write(name, root):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        # One object per line keeps the files readable and their diffs small.
        children = root.pop("children")
        head = json.dumps(root)[:-1]
        f.write(head + ', "children": [\n')
        f.write(",\n".join("  " + json.dumps(c) for c in children))
        f.write("\n]}\n")


def main():
    write("City", city(random.Random(11)))
    write("Desert", desert(random.Random(12)))
    write("Snow", snow(random.Random(13)))


if __name__ == "__main__":
    main()
