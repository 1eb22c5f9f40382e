#!/usr/bin/env python3
"""Writes the game's item and gun data and their pictures, and the look variants of the shooter.

- content/data/items/<kind>/<id>.json: one ShopListItemObj per cosmetic item (19 bullet skins, 4
  trails, 9 hats, 4 glasses, 8 tops, 4 bottoms), with names, icons and perks;
- content/data/shop_categories/<kind>.json: one ShopCategoryObj per inventory page;
- content/data/guns/<id>.json and content/data/gun_categories/<category>.json: the 21 guns and the
  three categories with their costs, unlock levels and perks;
- content/textures/items/<kind>_<id>.png: the item icons (coloured shapes, 64x64);
- content/templates/looks/<slot>.json: the variant objects of each look slot, one child per item, as
  the shooter's sockets, the bullet and the offer screens place them.

The same script always writes the same bytes. Run from anywhere: python3 scripts/make_items.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_screen_textures import box, coverage, disc, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

BULLET, TRAIL, HAT, GLASSES, TOP, BOTTOM = range(6)
KIND_NAMES = {BULLET: "bullets", TRAIL: "trails", HAT: "hats", GLASSES: "glasses", TOP: "tops", BOTTOM: "bottoms"}

# name, colour, perk (kind, percent) or None, mesh
BULLETS = [
    ("Classic", (0.85, 0.7, 0.3), None, "sphere"),
    ("Steel", (0.7, 0.72, 0.78), None, "sphere"),
    ("Hornet", (0.95, 0.8, 0.1), ("speed", 10), "capsule"),
    ("Ruby", (0.85, 0.1, 0.2), None, "sphere"),
    ("Crusher", (0.45, 0.3, 0.2), ("boss", 10), "box"),
    ("Emerald", (0.1, 0.75, 0.35), None, "sphere"),
    ("Lucky Clover", (0.3, 0.9, 0.3), ("coins", 10), "sphere"),
    ("Plasma", (0.3, 0.6, 1.0), None, "capsule"),
    ("Comet", (0.55, 0.85, 1.0), ("speed", 15), "capsule"),
    ("Amethyst", (0.6, 0.3, 0.85), None, "sphere"),
    ("Titan", (0.35, 0.35, 0.4), ("boss", 15), "box"),
    ("Gold Rush", (1.0, 0.8, 0.2), ("coins", 15), "sphere"),
    ("Ice", (0.8, 0.95, 1.0), None, "sphere"),
    ("Lightning", (1.0, 1.0, 0.45), ("speed", 20), "capsule"),
    ("Magma", (1.0, 0.4, 0.1), None, "sphere"),
    ("Hammer", (0.5, 0.2, 0.15), ("boss", 25), "box"),
    ("Shadow", (0.12, 0.1, 0.15), None, "capsule"),
    ("Midas", (1.0, 0.85, 0.35), ("coins", 20), "sphere"),
    ("Diamond", (0.85, 1.0, 1.0), ("coins", 25), "box"),
]
TRAILS = [
    ("Sunlight", (1.0, 0.95, 0.7)),
    ("Fire", (1.0, 0.45, 0.1)),
    ("Frost", (0.5, 0.85, 1.0)),
    ("Toxic", (0.4, 1.0, 0.3)),
]
# name, colour, parts: list of (mesh, position, scale) relative to the head socket
HATS = [
    ("Baseball Cap", (0.85, 0.15, 0.15), [("cylinder", [0, 0.08, 0], [0.5, 0.08, 0.5]), ("box", [0, 0.03, 0.26], [0.36, 0.03, 0.22])]),
    ("Beanie", (0.2, 0.35, 0.8), [("sphere", [0, 0.06, 0], [0.52, 0.34, 0.52])]),
    ("Cowboy Hat", (0.55, 0.35, 0.18), [("cylinder", [0, 0.04, 0], [0.9, 0.02, 0.9]), ("cylinder", [0, 0.16, 0], [0.42, 0.12, 0.42])]),
    ("Top Hat", (0.08, 0.08, 0.1), [("cylinder", [0, 0.04, 0], [0.7, 0.02, 0.7]), ("cylinder", [0, 0.26, 0], [0.4, 0.24, 0.4])]),
    ("Beret", (0.6, 0.1, 0.3), [("cylinder", [0.05, 0.08, 0], [0.56, 0.05, 0.56])]),
    ("Helmet", (0.3, 0.4, 0.25), [("sphere", [0, 0.04, 0], [0.62, 0.42, 0.62])]),
    ("Crown", (1.0, 0.8, 0.15), [("cylinder", [0, 0.12, 0], [0.46, 0.12, 0.46]), ("sphere", [0, 0.26, 0.2], [0.08, 0.08, 0.08])]),
    ("Bandana", (0.9, 0.4, 0.1), [("cylinder", [0, 0.0, 0], [0.56, 0.06, 0.56]), ("box", [0, -0.02, -0.3], [0.12, 0.16, 0.06])]),
    ("Fedora", (0.35, 0.3, 0.28), [("cylinder", [0, 0.04, 0], [0.72, 0.02, 0.72]), ("cylinder", [0, 0.15, 0], [0.44, 0.11, 0.44])]),
]
GLASSES_ITEMS = [
    ("Shades", (0.05, 0.05, 0.05), [("box", [-0.1, 0, 0], [0.16, 0.09, 0.03]), ("box", [0.1, 0, 0], [0.16, 0.09, 0.03]), ("box", [0, 0.02, 0], [0.06, 0.02, 0.02])]),
    ("Aviators", (0.85, 0.6, 0.2), [("sphere", [-0.1, 0, 0], [0.16, 0.12, 0.03]), ("sphere", [0.1, 0, 0], [0.16, 0.12, 0.03])]),
    ("Visor", (0.2, 0.9, 1.0), [("box", [0, 0, 0], [0.44, 0.08, 0.04])]),
    ("Nerd Glasses", (0.95, 0.95, 0.95), [("box", [-0.1, 0, 0], [0.15, 0.13, 0.03]), ("box", [0.1, 0, 0], [0.15, 0.13, 0.03])]),
]
TOPS = [
    ("Green Tee", (0.18, 0.72, 0.38)),
    ("Red Hoodie", (0.8, 0.15, 0.15)),
    ("Blue Jacket", (0.15, 0.3, 0.75)),
    ("Black Vest", (0.1, 0.1, 0.12)),
    ("Camo Shirt", (0.35, 0.42, 0.22)),
    ("Orange Jumpsuit", (1.0, 0.5, 0.05)),
    ("White Suit", (0.92, 0.92, 0.9)),
    ("Gold Armour", (1.0, 0.78, 0.2)),
]
BOTTOMS = [
    ("Jeans", (0.2, 0.28, 0.5)),
    ("Khakis", (0.7, 0.6, 0.4)),
    ("Black Trousers", (0.08, 0.08, 0.1)),
    ("Red Shorts", (0.8, 0.15, 0.15)),
]

# The shooter's holders of the worn tops and bottoms are scaled (characters/Player.json); their parts
# undo that scale, so that the clothes meshes (scripts/make_meshes.py) sit at the size they were built
# for, over his torso and legs.
TOPS_HOLDER_SCALE = (0.58, 0.62, 0.5)
BOTTOMS_HOLDER_SCALE = (0.75, 1.15, 0.55)
TOP_EXTRAS = {2: "meshes/top_hood.glb", 3: "meshes/top_collar.glb", 8: "meshes/top_pads.glb"}
# A round bullet is drawn as the generated round with its casing.
BULLET_MESHES = {"sphere": "meshes/bullet.glb"}


def unscaled(holder):
    return [round(1 / k, 5) for k in holder]


PERK_TEXT = {"speed": "+{}% BULLET SPEED", "boss": "+{}% BOSS DAMAGE", "coins": "+{}% COINS"}

GUN_CATEGORIES = [
    # file, title, type, step, perk words, unlock level, costs, gun names, size, colour
    ("pistol", "PISTOL", 0, 2, "COINS PER KILL", 0, [300, 600, 1000, 1500, 2200, 3000],
     ["Rookie", "Viper", "Cobra", "Falcon", "Phantom", "Warden", "Sovereign"], [0.08, 0.14, 0.4]),
    ("sniper_rifle", "SNIPER RIFLE", 1, 5, "COINS PER HEAD SHOT", 8, [500, 900, 1400, 2000, 2800, 3800],
     ["Longshot", "Hawkeye", "Needle", "Widow", "Ghost", "Eclipse", "Oracle"], [0.06, 0.11, 0.85]),
    ("assault_rifle", "ASSAULT RIFLE", 2, 3, "COINS PER KILL", 16, [700, 1200, 1800, 2600, 3500, 4600],
     ["Striker", "Havoc", "Tempest", "Raptor", "Onslaught", "Juggernaut", "Apex"], [0.1, 0.16, 0.62]),
]
# From dark steel to gold along a category's seven guns.
GUN_COLOURS = [(0.12, 0.12, 0.14), (0.3, 0.32, 0.36), (0.15, 0.3, 0.55), (0.2, 0.45, 0.25),
               (0.55, 0.15, 0.15), (0.4, 0.2, 0.55), (0.95, 0.75, 0.2)]


def dump(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def rgb(colour, alpha=1):
    return [round(c, 3) for c in colour] + [alpha]


def shape_of(kind, mesh="sphere"):
    """The icon's silhouette, u, v in 0..1, v down."""
    if kind == BULLET:
        if mesh == "box":
            return box(0.3, 0.2, 0.7, 0.8)
        return lambda u, v: ((u - 0.5) / 0.2) ** 2 + ((v - 0.5) / 0.36) ** 2 <= 1
    if kind == TRAIL:
        return lambda u, v: abs((v - 0.5) - 0.3 * (u - 0.5)) < 0.08 * (0.3 + u) and 0.1 < u < 0.9
    if kind == HAT:
        return lambda u, v: box(0.12, 0.62, 0.88, 0.72)(u, v) or disc(0.5, 0.62, 0.26)(u, v) and v <= 0.62
    if kind == GLASSES:
        return lambda u, v: disc(0.3, 0.5, 0.15)(u, v) or disc(0.7, 0.5, 0.15)(u, v) or box(0.4, 0.46, 0.6, 0.5)(u, v)
    if kind == TOP:
        return lambda u, v: box(0.28, 0.25, 0.72, 0.85)(u, v) or box(0.1, 0.25, 0.9, 0.45)(u, v)
    return lambda u, v: box(0.3, 0.15, 0.7, 0.35)(u, v) or box(0.3, 0.15, 0.47, 0.88)(u, v) or box(0.53, 0.15, 0.7, 0.88)(u, v)


def write_icon(kind, item_id, colour, mesh="sphere"):
    inside = shape_of(kind, mesh)
    size = 64
    c = [int(round(x * 255)) for x in colour]

    def pixel(x, y):
        a = coverage(lambda px, py: inside(px / size, py / size), x, y)
        return (c[0], c[1], c[2], int(round(a * 255)))

    rel = "textures/items/%s_%d.png" % (KIND_NAMES[kind], item_id)
    write_png(os.path.join(ROOT, rel), size, size, pixel)
    return rel


def item_asset(kind, item_id, name, colour, perk=None, mesh="sphere"):
    record = {"type": "ShopListItemObj", "listItemName": name, "sprite": {"sprite": write_icon(kind, item_id, colour, mesh)},
              "listItemType": kind, "id": item_id}
    if perk:
        which, percent = perk
        record.update({"hasPerk": True, "perk": PERK_TEXT[which].format(percent), "percentage": percent,
                       "bulletSpeed": which == "speed", "bossDamage": which == "boss", "coinsPerLevel": which == "coins"})
    path = "data/items/%s/%d" % (KIND_NAMES[kind], item_id)
    dump(path + ".json", record)
    return {"asset": path}


def renderer(mesh, colour):
    return {"type": "MeshRenderer", "mesh": mesh, "material": {"color": rgb(colour)}}


def variant(name, item_id, kind, parts, colour, extra=None):
    obj = {"name": name, "components": [{"type": "SkinIdentifier", "id": item_id, "itemType": kind}]}
    obj["children"] = [{"name": "Part%d" % (i + 1), "position": pos, "scale": scale, "components": [renderer(mesh, colour)]}
                       for i, (mesh, pos, scale) in enumerate(parts)]
    if extra:
        obj.update(extra)
    return obj


def look_template(name, children):
    dump("templates/looks/%s.json" % name, {"name": name, "children": children})


def main():
    categories = {}
    refs = {k: [] for k in KIND_NAMES}
    for i, (name, colour, perk, mesh) in enumerate(BULLETS, 1):
        refs[BULLET].append(item_asset(BULLET, i, name, colour, perk, mesh))
    for i, (name, colour) in enumerate(TRAILS, 1):
        refs[TRAIL].append(item_asset(TRAIL, i, name, colour))
    for i, (name, colour, _) in enumerate(HATS, 1):
        refs[HAT].append(item_asset(HAT, i, name, colour))
    for i, (name, colour, _) in enumerate(GLASSES_ITEMS, 1):
        refs[GLASSES].append(item_asset(GLASSES, i, name, colour))
    for i, (name, colour) in enumerate(TOPS, 1):
        refs[TOP].append(item_asset(TOP, i, name, colour))
    for i, (name, colour) in enumerate(BOTTOMS, 1):
        refs[BOTTOM].append(item_asset(BOTTOM, i, name, colour))

    # ShopCategoryObj.ItemType has no trail entry: Bullet 0, Hat 1, Glasses 2, Top 3, Bottom 4 (the trail
    # page is listed as a bullet page).
    for kind, title, item_type in [(BULLET, "BULLETS", 0), (TRAIL, "TRAILS", 0), (HAT, "HATS", 1),
                                   (GLASSES, "GLASSES", 2), (TOP, "TOPS", 3), (BOTTOM, "BOTTOMS", 4)]:
        dump("data/shop_categories/%s.json" % KIND_NAMES[kind],
             {"type": "ShopCategoryObj", "categoryName": title, "listItemsObjs": refs[kind], "itemType": item_type})

    for (file, title, gtype, step, words, unlock, costs, names, size) in GUN_CATEGORIES:
        guns = []
        for p, gun_name in enumerate(names):
            gun_id = p + 1 + 7 * gtype
            dump("data/guns/%d.json" % gun_id, {"type": "GunItemObj", "itemName": gun_name.upper(), "id": gun_id, "gunType": gtype})
            guns.append({"asset": "data/guns/%d" % gun_id})
        dump("data/gun_categories/%s.json" % file,
             {"type": "GunCategoryObj", "categoryName": title, "gunItemObjs": guns, "gunType": gtype,
              "perkUpgradeStep": step, "perkDescription": words, "unlockLevel": unlock, "upgradeCosts": costs})

    # --- look variants ---
    look_template("Hats", [variant(n, i, HAT, parts, c) for i, (n, c, parts) in enumerate(HATS, 1)])
    look_template("Glasses", [variant(n, i, GLASSES, parts, c) for i, (n, c, parts) in enumerate(GLASSES_ITEMS, 1)])
    tops = []
    for i, (n, c) in enumerate(TOPS, 1):
        parts = [("meshes/top.glb", [0, 0, 0], unscaled(TOPS_HOLDER_SCALE))]
        if i in TOP_EXTRAS:
            parts.append((TOP_EXTRAS[i], [0, 0, 0], unscaled(TOPS_HOLDER_SCALE)))
        tops.append(variant(n, i, TOP, parts, c))
    look_template("Tops", tops)
    look_template("Bottoms", [variant(n, i, BOTTOM, [("meshes/%s.glb" % ("shorts" if "Shorts" in n else "trousers"),
                                                      [0, 0, 0], unscaled(BOTTOMS_HOLDER_SCALE))], c)
                              for i, (n, c) in enumerate(BOTTOMS, 1)])
    bullets = []
    for i, (n, c, _, mesh) in enumerate(BULLETS, 1):
        bullets.append(variant(n, i, BULLET, [(BULLET_MESHES.get(mesh, mesh), [0, 0, 0], [1, 1, 1])], c))
    look_template("Bullets", bullets)
    trails = []
    for i, (n, c) in enumerate(TRAILS, 1):
        trails.append({"name": n, "components": [{"type": "SkinIdentifier", "id": i, "itemType": TRAIL},
                                                 {"type": "TrailRenderer", "time": 0.6, "width": 0.06, "color": rgb(c, 0.8)}]})
    look_template("Trails", trails)
    # Guns by position: child i is the gun with ID i + 1.
    guns = []
    for (file, title, gtype, step, words, unlock, costs, names, size) in GUN_CATEGORIES:
        for p, gun_name in enumerate(names):
            guns.append({"name": "Gun%d" % (p + 1 + 7 * gtype),
                         "components": [renderer("meshes/%s.glb" % file, GUN_COLOURS[p])]})
    look_template("Guns", guns)
    write_gun_pictures()


def gun_shape(gtype):
    """Side views, barrel to the right; u, v in 0..1 of a 2:1 picture, v down."""
    if gtype == 0:
        return lambda u, v: box(0.2, 0.3, 0.85, 0.48)(u, v) or box(0.25, 0.48, 0.42, 0.85)(u, v)
    if gtype == 1:
        return lambda u, v: (box(0.02, 0.42, 0.98, 0.52)(u, v) or box(0.05, 0.52, 0.3, 0.75)(u, v)
                             or box(0.35, 0.3, 0.6, 0.42)(u, v))
    return lambda u, v: (box(0.08, 0.38, 0.92, 0.55)(u, v) or box(0.12, 0.55, 0.28, 0.8)(u, v)
                         or box(0.45, 0.55, 0.55, 0.85)(u, v))


def write_gun_pictures():
    """The armory's pictures of the 21 guns, coloured along each category."""
    width, height = 128, 64
    for (file, title, gtype, step, words, unlock, costs, names, size) in GUN_CATEGORIES:
        inside = gun_shape(gtype)
        for p in range(7):
            c = [int(round(x * 255)) for x in GUN_COLOURS[p]]
            c = [min(255, x + 60) for x in c]  # a little lighter than the model, to read on the dark screen

            def pixel(x, y, c=c):
                a = coverage(lambda px, py: inside(px / width, py / height), x, y)
                return (c[0], c[1], c[2], int(round(a * 255)))

            write_png(os.path.join(ROOT, "textures/guns/gun_%d.png" % (p + 1 + 7 * gtype)), width, height, pixel)


if __name__ == "__main__":
    main()
