#!/usr/bin/env python3
"""Writes the templates of the armory and shop screens into content/templates/.

The screens are long, regular trees of rectangles, texts, pictures and buttons; building them here
keeps their layout in one readable place. Edit this script and run it again rather than editing the
JSON by hand. Run from anywhere: python3 scripts/make_shop_screens.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
GOLD = [1, 0.82, 0.22, 1]
WHITE = [1, 1, 1, 1]
GREY = [0.6, 0.62, 0.68, 1]
PANEL = [0.09, 0.1, 0.14, 0.92]
GREEN = [0.2, 0.72, 0.35, 1]
PURPLE = [0.5, 0.3, 0.85, 1]
DARK = [0.25, 0.26, 0.3, 1]

BULLETS, TRAILS, HATS, GLASSES, TOPS, BOTTOMS = 19, 4, 9, 4, 8, 4


def rect(pos=(0, 0), size=(100, 100), anchor=None, stretch=False):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    elif anchor:
        r.update({"anchorMin": list(anchor), "anchorMax": list(anchor)})
    return r


def node(name, comps=None, children=None, active=True, **kw):
    n = {"name": name, "components": comps or []}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(kw)
    return n


def text(name, value, pos, size, font=48, color=WHITE, active=True, align=None):
    t = {"type": "Text", "text": value, "fontSize": font, "color": color, "raycastTarget": False}
    if align is not None:
        t["alignment"] = align
    return node(name, [rect(pos, size), t], active=active)


def image(name, pos, size, color=WHITE, sprite=None, active=True, children=None, extra=None):
    i = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        i["sprite"] = {"sprite": sprite}
    return node(name, [rect(pos, size), i] + (extra or []), children, active)


def button(name, label, pos, size, calls, color=GREEN, active=True, font=52, children=None):
    return node(name, [rect(pos, size), {"type": "Image", "color": color},
                       {"type": "Button", "onClick": calls}],
                [text("Label", label, (0, 0), size, font)] + (children or []), active)


def call(target, op, arg=None, component=None):
    ref = {"ref": target}
    if component:
        ref["component"] = component
    c = {"target": ref, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def backdrop(alpha=0.94):
    """Covers the level, all but the top strip where the coin counter stays in sight."""
    return node("Backdrop", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -130],
                              "anchoredPosition": [0, -65]},
                             {"type": "Image", "color": [0.03, 0.03, 0.08, alpha]}])


CLICK = {"type": "ButtonSound", "buttonPressClip": {"clip": "audio/button_click.wav"}}
PRESS_ANIMATOR = {"type": "Animator", "controller": {"controller": "animation/button.json"}}
PRESS = [{"type": "ButtonPressAnimHandler"}, {"type": "ButtonPressLook"}]


def with_button_feedback(obj):
    """Every button of the screens clicks and gives under the finger when pressed."""
    comps = obj.get("components", [])
    types = [c.get("type") for c in comps]
    if "Button" in types:
        if "ButtonSound" not in types:
            comps.append(dict(CLICK))
        if "Animator" not in types:
            comps.append(dict(PRESS_ANIMATOR))
        comps.extend(dict(c) for c in PRESS if c["type"] not in types)
    for child in obj.get("children", []):
        with_button_feedback(child)
    return obj


def dump(path, obj):
    with_button_feedback(obj)
    full = os.path.join(ROOT, "templates", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def items(kind, count):
    return [{"asset": "data/items/%s/%d" % (kind, i)} for i in range(1, count + 1)]


def icon_variants(kind, count, item_type, size=(220, 220)):
    """Icon pictures tagged with their item, for screens that show one picked item."""
    return [image("%s%d" % (kind, i), (0, 0), size, sprite="textures/items/%s_%d.png" % (kind, i),
                  extra=[{"type": "SkinIdentifier", "id": i, "itemType": item_type}])
            for i in range(1, count + 1)]


# --- the gun armory ---

CATEGORIES = [("Pistol", "pistol", 0), ("Sniper", "sniper_rifle", 1), ("Assault", "assault_rifle", 2)]


# Reference pixels of the armory per metre of the gun the shooter holds.
GUN_DISPLAY_PIXELS_PER_METRE = 850


def hand_guns():
    """The shooter's gun models by name (Gun1 … Gun21): the armory shows the same meshes."""
    with open(os.path.join(ROOT, "templates", "looks", "Guns.json")) as f:
        return {g["name"]: g for g in json.load(f)["children"]}


def gun_model(hand):
    """A gun's display model: its hand mesh and material, turning slowly, a little tilted so its top
    shows. The model's own scale is uniform (the unlock animation grows it evenly) and sets the display
    size; the mesh below it keeps the hand gun's proportions."""
    mesh = next(c for c in hand["components"] if c["type"] == "MeshRenderer")
    size = GUN_DISPLAY_PIXELS_PER_METRE
    return node("Model", [{"type": "GunModelSpin", "degreesPerSecond": 40}],
                [node("Mesh", [dict(mesh)], scale=hand.get("scale", [1, 1, 1]))],
                rotation=[20, 90, 0], scale=[size, size, size])


def carousel(name, gtype):
    hands = hand_guns()
    pages = []
    for p in range(7):
        gun_id = p + 1 + 7 * gtype
        pages.append(node("Page%d" % (p + 1), [rect((500 + 1000 * p, 0), (1000, 600), anchor=(0, 0.5))],
                          [gun_model(hands["Gun%d" % gun_id])]))
    dots = [image("Dot%d" % (i + 1), (-180 + 60 * i, 0), (30, 30), sprite="textures/ui/circle.png") for i in range(7)]
    return node(name, [rect((0, 120), (1000, 700)), {"type": "Image", "color": [0, 0, 0, 0]},
                       {"type": "ScrollRect", "content": {"ref": name + "/Content"}, "elasticity": 0.1,
                        "onBeginDrag": [call(name, "DragBegin", component="ScrollRectSnap")],
                        "onDrag": [call(name, "OnDrag", component="ScrollRectSnap")],
                        "onEndDrag": [call(name, "DragEnd", component="ScrollRectSnap")]},
                       {"type": "ScrollRectSnap", "screens": 7, "snapForce": 100, "dragThreshold": 80,
                        "circles": [{"ref": "%s/Dots/Dot%d" % (name, i + 1)} for i in range(7)],
                        "selectedScreenColor": GOLD, "unselectedScreenColor": [1, 1, 1, 0.35],
                        "onScrollEnd": [call(name, "UpdateGunDisplayIndex", component="ScrollRectSnap")]}],
                [node("Content", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                   "anchoredPosition": [0, 40], "sizeDelta": [7000, 600]}], pages),
                 node("Dots", [rect((0, -320), (500, 40))], dots)])


def gun_canvas():
    slots, slot_nodes = [], []
    for i, (label, file, gtype) in enumerate(CATEGORIES):
        x = -340 + 340 * i
        slot_nodes.append(node(label + "Tab", [rect((x, 0), (320, 150)), {"type": "Image", "color": [0, 0, 0, 0]},
                                               {"type": "Button", "onClick": [call("/GunCanvas", "SelectCategory", i, "GunCanvas")]}], [
            image("Unselected", (0, 0), (320, 150), DARK),
            image("Selected", (0, 0), (320, 150), GOLD, active=False),
            image("Grey", (0, 0), (320, 150), [0.18, 0.18, 0.2, 1], active=False),
            text("Name", label.upper(), (0, 30), (320, 60), 40),
            image("Lock", (0, -30), (60, 60), sprite="textures/ui/lock.png", active=False),
            node("LevelDisplay", [rect((0, -35), (320, 60))], [text("LevelText", "1", (0, 0), (320, 60), 40, GOLD)])]))
        p = "Categories/%sTab/" % label
        slots.append({"gunCategoryObj": {"asset": "data/gun_categories/" + file}, "unselectedBG": {"ref": p + "Unselected"},
                      "selectedBG": {"ref": p + "Selected"}, "greyBG": {"ref": p + "Grey"}, "lockImg": {"ref": p + "Lock"},
                      "levelDisplay": {"ref": p + "LevelDisplay"}, "levelText": {"ref": p + "LevelDisplay/LevelText"}})
    stars = [image("Star%d" % (i + 1), (-240 + 80 * i, 0), (60, 60), GOLD, "textures/ui/circle.png") for i in range(7)]
    comp = {"type": "GunCanvas", "canvas": {"ref": "."}, "categoryText": {"ref": "Header/Category"},
            "stars": [{"ref": "Header/Stars/Star%d" % (i + 1)} for i in range(7)], "perkText": {"ref": "Header/Perk"},
            "pistolModels": {"ref": "PistolModels"}, "sniperRifleModels": {"ref": "SniperRifleModels"},
            "assaultRifleModels": {"ref": "AssaultRifleModels"},
            "pistolScrollRectSnap": {"ref": "PistolModels"}, "sniperRifleScrollRectSnap": {"ref": "SniperRifleModels"},
            "assaultRifleScrollRectSnap": {"ref": "AssaultRifleModels"},
            "gunSkins": [{"asset": "data/guns/%d" % i} for i in range(1, 22)],
            "gunSkinsGO": [{"ref": "%s/Content/Page%d/Model" % (m, p + 1)}
                           for m in ("PistolModels", "SniperRifleModels", "AssaultRifleModels") for p in range(7)],
            "skinNameText": {"ref": "Status/Name"}, "equippedText": {"ref": "Status/Equipped"},
            "lockImg": {"ref": "Status/Lock"}, "equipButton": {"ref": "Status/EquipButton"},
            "upgradeGreenButton": {"ref": "Upgrade/Green"}, "upgradeGreyButton": {"ref": "Upgrade/Grey"},
            "upgradeCostTextGreen": {"ref": "Upgrade/Green/Cost"}, "upgradeCostTextGrey": {"ref": "Upgrade/Grey/Cost"},
            "prevButton": {"ref": "PrevButton"}, "nextButton": {"ref": "NextButton"}, "gunCategorySlots": slots,
            "categoryScrollBar": {"ref": "Categories/Bar"}, "upgradeTutContent": {"ref": "Upgrade/Tutorial"},
            "unlockAnimSpeed": 4, "confetti": {"ref": "Confetti"}, "spinnyThing": {"ref": "SpinnyThing"},
            "rvUpgradeCanvas": {"template": "screens/GunRVUpgradeCanvas"}}
    me = "/GunCanvas"
    return {"name": "GunCanvas", "components": [{"type": "Canvas", "sortingOrder": 40}, comp], "children": [
        backdrop(),
        node("Header", [rect((0, 715), (1000, 260))], [
            text("Category", "PISTOL", (0, 70), (1000, 100), 84, GOLD),
            node("Stars", [rect((0, -10), (600, 60))], stars),
            text("Perk", "+2 COINS PER KILL", (0, -80), (1000, 60), 44)]),
        node("Categories", [rect((0, 520), (1040, 160))], slot_nodes + [
            node("Bar", [rect((0, -95), (1000, 14)), {"type": "Image", "color": [1, 1, 1, 0.15]},
                         {"type": "Scrollbar"}])]),
        image("SpinnyThing", (0, 160), (560, 560), [1, 0.85, 0.3, 0.35], "textures/ui/ring.png", active=False),
        carousel("PistolModels", 0), carousel("SniperRifleModels", 1), carousel("AssaultRifleModels", 2),
        button("PrevButton", "<", (-450, 160), (110, 160), [call(me, "PrevGun", component="GunCanvas")], DARK, font=80),
        button("NextButton", ">", (450, 160), (110, 160), [call(me, "NextGun", component="GunCanvas")], DARK, font=80),
        node("Status", [rect((0, -300), (1000, 120))], [
            text("Name", "", (0, 30), (1000, 80), 60),
            text("Equipped", "EQUIPPED", (0, -50), (600, 60), 44, GOLD, active=False),
            image("Lock", (0, 0), (100, 100), sprite="textures/ui/lock.png", active=False),
            button("EquipButton", "EQUIP", (0, -60), (360, 110), [call(me, "EquipGun", component="GunCanvas")], active=False)]),
        node("Upgrade", [rect((0, -520), (1000, 180))], [
            button("Green", "UPGRADE", (0, 0), (560, 170), [call(me, "TryUpgradeGun", component="GunCanvas")], GREEN,
                   children=[text("Cost", "300", (0, -50), (560, 60), 40, GOLD)]),
            button("Grey", "UPGRADE", (0, 0), (560, 170), [call(me, "TryUpgradeGun", component="GunCanvas")], DARK,
                   active=False, children=[text("Cost", "300", (0, -50), (560, 60), 40, GREY)]),
            image("Tutorial", (220, -90), (120, 120), sprite="textures/ui/pointer.png", active=False)]),
        button("CloseButton", "CLOSE", (0, -800), (420, 130), [call(me, "CloseCanvas", component="GunCanvas")], DARK),
        node("Confetti", [{"type": "ParticleSystem", "playOnAwake": False, "color": [1, 0.85, 0.3], "count": 40,
                           "lifetime": 1.2}], position=[0, 1.2, 5])]}


def gun_unlock_canvas():
    return {"name": "GunUnlockCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 40},
        {"type": "GunUnlockCanvas", "canvas": {"ref": "."}, "gunCanvas": {"template": "screens/GunCanvas"},
         "titleText": {"ref": "Title"}, "sniperRifle": {"ref": "SniperRifle"}, "assaultRifle": {"ref": "AssaultRifle"},
         "sniperObj": {"asset": "data/gun_categories/sniper_rifle"}}], "children": [
        backdrop(),
        text("Caption", "NEW GUN UNLOCKED", (0, 600), (1000, 100), 64, WHITE),
        text("Title", "SNIPER RIFLE", (0, 460), (1000, 140), 100, GOLD),
        image("SniperRifle", (0, 80), (860, 430), sprite="textures/guns/gun_8.png"),
        image("AssaultRifle", (0, 80), (860, 430), sprite="textures/guns/gun_15.png", active=False),
        button("NextButton", "TRY IT", (0, -500), (520, 160), [call("/GunUnlockCanvas", "NextButton", component="GunUnlockCanvas")])]}


def gun_rv_upgrade_canvas():
    me = "/GunRVUpgradeCanvas"
    return {"name": "GunRVUpgradeCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 45}, {"type": "GunRVUpgradeCanvas", "noThanksButton": {"ref": "Panel/NoThanks"}}],
        "children": [backdrop(0.7), image("Panel", (0, 0), (900, 760), PANEL, children=[
            text("Title", "FREE UPGRADE", (0, 260), (860, 110), 80, GOLD),
            text("Body", "WATCH A VIDEO FOR THE NEXT UPGRADE", (0, 120), (860, 80), 38),
            button("WatchButton", "WATCH", (0, -80), (520, 160), [call(me, "UpgradeGun", component="GunRVUpgradeCanvas")], PURPLE),
            button("NoThanks", "NO THANKS", (0, -270), (400, 100), [call(me, "NoThanks", component="GunRVUpgradeCanvas")],
                   DARK, active=False, font=40)])]}


def not_enough_money_canvas():
    return {"name": "NotEnoughMoneyCanvas", "components": [{"type": "Canvas", "sortingOrder": 60}], "children": [
        backdrop(0.6), image("Panel", (0, 0), (820, 460), PANEL, children=[
            text("Title", "NOT ENOUGH COINS", (0, 110), (800, 100), 64, GOLD),
            text("Body", "WIN LEVELS TO EARN MORE", (0, 10), (800, 70), 40),
            button("OkButton", "OK", (0, -130), (320, 120), [call("/NotEnoughMoneyCanvas", "SetActive", False)])])]}


# --- the inventory ---

def item_cell():
    return {"name": "ItemCell", "components": [
        rect((0, 0), (280, 280)), {"type": "Image", "color": DARK},
        {"type": "Button", "onClick": [call(".", "OnItemClick", component="ShopListItem")]},
        {"type": "ShopListItem", "selectedBorder": {"ref": "Border"}, "selectedCheck": {"ref": "Check"},
         "lockImage": {"ref": "Lock"}, "icon": {"ref": "Icon"}, "itemName": {"ref": "Name"}, "perk": {"ref": "Perk"}}],
        "children": [
            image("Border", (0, 0), (280, 280), [1, 0.82, 0.22, 0.55], active=False),
            image("Icon", (0, 30), (170, 170)),
            text("Name", "", (0, -95), (270, 50), 30),
            text("Perk", "", (0, -128), (270, 30), 20, GOLD),
            image("Check", (105, 105), (50, 50), GREEN, "textures/ui/circle.png", active=False),
            image("Lock", (0, 30), (110, 110), [1, 1, 1, 0.9], "textures/ui/lock.png", active=False)]}


def category_page():
    return {"name": "CategoryPage", "components": [
        {"type": "RectTransform", "sizeDelta": [1000, 1200]},
        {"type": "CategoryListItemController", "subScroller": {"ref": "List"}, "categoryName": {"ref": "Title"},
         "itemPrefab": {"template": "screens/shop/ItemCell"}, "columns": 3, "cellSize": [280, 280], "spacing": [30, 30]}],
        "children": [text("Title", "", (0, 560), (1000, 70), 48, GOLD),
                     node("List", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -100],
                                    "anchoredPosition": [0, -50]},
                                   {"type": "ScrollRect", "content": {"ref": "List/Cells"}, "horizontal": False}],
                          [node("Cells", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}])])]}


def pages(owner, here, width=1000, y=-60, height=1200):
    """`here`: the pages' path from the template's root."""
    return node("Pages", [rect((0, y), (width, height)), {"type": "Image", "color": [0, 0, 0, 0]},
                          {"type": "ScrollRect", "content": {"ref": here + "/Content"}, "inertia": False},
                          {"type": "PageView", "pageWidth": width,
                           "onPageChanged": [call(owner, "OnPageUpdate", component="InventoryController")]}],
                [node("Content", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                   "sizeDelta": [width, 0]}])])


def bullet_skin_shop_canvas():
    inv = "/BulletSkinShopCanvas/Inventory"
    return {"name": "BulletSkinShopCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 40},
        {"type": "ShopDatabase", "shopCategoryObjs": [{"asset": "data/shop_categories/bullets"},
                                                      {"asset": "data/shop_categories/trails"}]},
        {"type": "BulletSkinShopCanvas", "currentSelectedIcon": {"ref": "Preview/Icon"},
         "currentSelectedName": {"ref": "Preview/Name"}, "perkText": {"ref": "Preview/Perk"},
         "inventoryController": {"ref": "Inventory"}}], "children": [
        backdrop(),
        node("Preview", [rect((0, 700), (1000, 360))], [
            image("Icon", (-300, 0), (260, 260)), text("Name", "", (150, 50), (600, 90), 64, WHITE),
            text("Perk", "", (150, -40), (600, 60), 40, GOLD)]),
        node("Inventory", [rect(stretch=True),
                           {"type": "InventoryController", "mainScroller": {"ref": "Inventory/Pages"},
                            "scrollSnapper": {"ref": "Inventory/Pages"}, "cateGoryListItemPrefab": {"template": "screens/shop/CategoryPage"},
                            "categoryText": {"ref": "Inventory/CategoryText"}}], [
            text("CategoryText", "BULLETS", (0, 470), (1000, 70), 52, WHITE),
            button("BulletsTab", "BULLETS", (-200, 390), (360, 90), [call(inv + "/Pages", "GoToPage", 0, "PageView")], DARK, font=40),
            button("TrailsTab", "TRAILS", (200, 390), (360, 90), [call(inv + "/Pages", "GoToPage", 1, "PageView")], DARK, font=40),
            pages(inv, "Inventory/Pages", y=-250, height=1180)]),
        button("CloseButton", "CLOSE", (0, -860), (420, 120),
               [call("/BulletSkinShopCanvas", "CloseShop", component="BulletSkinShopCanvas")], DARK)]}


def equip_gear_canvas():
    tabs, images = [], []
    for i, label in enumerate(["HATS", "GLASSES", "TOPS", "BOTTOMS"]):
        x = -375 + 250 * i
        tabs.append(button(label.title() + "Tab", label, (x, 560), (240, 100),
                           [call("/EquipGearCanvas", "SelectedCategory", i, "EquipGearCanvas")], DARK, font=34,
                           children=[image("Selected", (0, -55), (240, 10), GOLD, active=i == 0)]))
        images.append({"ref": "%sTab/Selected" % label.title()})
    return {"name": "EquipGearCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 40},
        {"type": "ShopDatabase", "shopCategoryObjs": [{"asset": "data/shop_categories/%s" % k}
                                                      for k in ("hats", "glasses", "tops", "bottoms")]},
        {"type": "InventoryController", "mainScroller": {"ref": "Pages"}, "scrollSnapper": {"ref": "Pages"},
         "cateGoryListItemPrefab": {"template": "screens/shop/CategoryPage"}, "categoryText": {"ref": "CategoryText"}},
        {"type": "EquipGearCanvas", "perkText": {"ref": "Perk"}, "selectedCategoryImage": images,
         "bulletCategory": {"asset": "data/shop_categories/bullets"}}], "children": [
        image("Backdrop", (0, 0), (0, 0), [0.03, 0.03, 0.08, 0.55], extra=[]) | {"components": [
            rect(stretch=True), {"type": "Image", "color": [0.03, 0.03, 0.08, 0.55], "raycastTarget": False}]},
        text("Title", "LOOK", (0, 840), (1000, 110), 90, GOLD),
        text("Perk", "", (0, 740), (1000, 60), 40, WHITE),
        text("CategoryText", "", (0, 660), (1000, 60), 40, GREY),
        *tabs,
        pages("/EquipGearCanvas", "Pages", y=-330, height=1000),
        button("CloseButton", "CLOSE", (0, -880), (420, 110), [call("/EquipGearCanvas", "CloseCanvas", component="EquipGearCanvas")], DARK)]}


# --- the item offer after a win ---

def offer_slot(index, x, possible, rv_order, icons, cost, rv):
    me = "Slots/Slot%d" % (index + 1)
    return node("Slot%d" % (index + 1), [
        rect((x, 80), (320, 640)), {"type": "Image", "color": PANEL},
        {"type": "BuyItemSlot", "slotIndex": index, "possibleSkins": possible, "isRewardAd": rv, "cost": cost,
         "newRVOrderSkin": rv_order, "skinIconParent": {"ref": me + "/Icons"},
         "greenButton": {"ref": me + "/Buy"}, "purpleButton": {"ref": me + "/Equip"},
         "costDisplay": {"ref": me + "/Buy/Cost"}, "statusDisplay": {"ref": me + "/Equip/Status"},
         "adsDisplay": {"ref": me + "/Buy/Ads"} if rv else None,
         "costText": {"ref": me + "/Buy/Cost"}, "statusText": {"ref": me + "/Equip/Status"},
         "nameDisplay": {"ref": me + "/Name"}, "perkDisplay": {"ref": me + "/Perk"}}], [
        node("Icons", [rect((0, 130), (240, 240))], icons),
        text("Name", "", (0, -40), (310, 60), 34),
        text("Perk", "", (0, -90), (310, 40), 24, GOLD),
        button("Buy", "WATCH" if rv else "", (0, -220), (280, 140), [call("/" + me_root(), "OnClick", component=None) ] , PURPLE if rv else GREEN,
               children=([text("Cost", "", (0, 0), (280, 60), 46, GOLD, active=False), image("Ads", (100, 45), (50, 50), WHITE, "textures/ui/circle.png")]
                         if rv else [text("Cost", "", (0, 0), (280, 60), 46, GOLD)])),
        button("Equip", "", (0, -220), (280, 140), [], PURPLE, active=False,
               children=[text("Status", "", (0, 0), (280, 60), 42, WHITE, active=False)])])


def me_root():
    return ROOT_NAME[0]


ROOT_NAME = [""]


def buy_canvas(name, title, possibles, rv_orders, icons_for):
    """possibles: the items each of the three slots (500 coins, 900 coins, video) may offer."""
    ROOT_NAME[0] = name
    slots = []
    for i, (x, cost, rv) in enumerate([(-340, 500, False), (0, 900, False), (340, 0, True)]):
        slot = offer_slot(i, x, possibles[i], rv_orders[i], icons_for(), cost, rv)
        # The slot's buttons press the slot itself.
        path = "/%s/Slots/Slot%d" % (name, i + 1)
        for child in slot["children"]:
            if child["name"] in ("Buy", "Equip"):
                child["components"][2]["onClick"] = [call(path, "OnClick", component="BuyItemSlot")]
        comp = slot["components"][2]
        if comp.get("adsDisplay") is None:
            comp.pop("adsDisplay")
        slots.append(slot)
    return {"name": name, "components": [
        {"type": "Canvas", "sortingOrder": 35},
        {"type": "BuyItemCanvas", "slots": [{"ref": "Slots/Slot%d" % (i + 1)} for i in range(3)], "lowCost": 500, "highCost": 900}],
        "children": [backdrop(), text("Title", title, (0, 700), (1000, 120), 84, GOLD),
                     node("Slots", [rect((0, 0), (1080, 800))], slots),
                     button("ContinueButton", "CONTINUE", (0, -600), (480, 140),
                            [call("/" + name, "CloseCanvas", component="BuyItemCanvas")], DARK)]}


def gear_icons():
    out = []
    for kind, count, t in (("hats", HATS, 2), ("glasses", GLASSES, 3), ("tops", TOPS, 4), ("bottoms", BOTTOMS, 5)):
        out += icon_variants(kind, count, t)
    return out


# --- random skin unlock and gear drop ---

def random_skin_unlock_canvas():
    me = "/RandomSkinUnlockCanvas"
    return {"name": "RandomSkinUnlockCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 35},
        {"type": "RandomSkinUnlockCanvas", "bulletSkinObjs": items("bullets", BULLETS), "bulletSkinParent": {"ref": "Bullets"},
         "bulletNameDisplay": {"ref": "Name"}, "perkDisplay": {"ref": "Perk"}, "claimButton": {"ref": "ClaimButton"},
         "nothanksButton": {"ref": "NoThanks"}, "nextButton": {"ref": "NextButton"}, "claimedText": {"ref": "Claimed"}}],
        "children": [backdrop(), text("Title", "NEW BULLET SKIN", (0, 700), (1000, 120), 84, GOLD),
                     node("Bullets", [rect((0, 250), (400, 400))], icon_variants("bullets", BULLETS, 0, (400, 400))),
                     text("Name", "", (0, -30), (1000, 100), 70),
                     text("Perk", "", (0, -120), (1000, 60), 44, GOLD),
                     text("Claimed", "CLAIMED!", (0, -250), (1000, 90), 70, GREEN, active=False),
                     button("ClaimButton", "CLAIM", (0, -400), (520, 160), [call(me, "Claim", component="RandomSkinUnlockCanvas")], PURPLE),
                     button("NoThanks", "NO THANKS", (0, -600), (400, 100), [call(me, "NoThanks", component="RandomSkinUnlockCanvas")],
                            DARK, active=False, font=40),
                     button("NextButton", "NEXT", (0, -600), (480, 140), [call(me, "LoadNextLevel", component="RandomSkinUnlockCanvas")],
                            GREEN, active=False)]}


def gear_drop():
    """A level's gear drop: the handler and its screen, hidden until the level flow opens it."""
    me = "/GearDrop/GearDropCanvas"
    screen = {"name": "GearDropCanvas", "active": False, "components": [
        {"type": "Canvas", "sortingOrder": 35},
        {"type": "GearDropCanvas", "icon": {"ref": "GearDropCanvas/Icon"}, "nextButton": {"ref": "GearDropCanvas/NextButton"},
         "claimedText": {"ref": "GearDropCanvas/Claimed"}, "claimButton": {"ref": "GearDropCanvas/ClaimButton"},
         "nothanksButton": {"ref": "GearDropCanvas/NoThanks"}, "winCanvas": {"template": "screens/WinCanvas"},
         "nameDisplay": {"ref": "GearDropCanvas/Name"}, "perkDisplay": {"ref": "GearDropCanvas/Perk"}}],
        "children": [backdrop(), text("Title", "GEAR DROP", (0, 700), (1000, 120), 84, GOLD),
                     image("Icon", (0, 250), (400, 400)), text("Name", "", (0, -30), (1000, 100), 70),
                     text("Perk", "", (0, -120), (1000, 60), 44, GOLD),
                     text("Claimed", "CLAIMED!", (0, -250), (1000, 90), 70, GREEN, active=False),
                     button("ClaimButton", "CLAIM", (0, -400), (520, 160), [call(me, "Claim", component="GearDropCanvas")], PURPLE),
                     button("NoThanks", "NO THANKS", (0, -600), (400, 100), [call(me, "NoThanks", component="GearDropCanvas")],
                            DARK, active=False, font=40),
                     button("NextButton", "NEXT", (0, -600), (480, 140), [call(me, "ShowWinCanvas", component="GearDropCanvas")],
                            GREEN, active=False)]}
    return {"name": "GearDrop", "components": [
        {"type": "GearDropHandler", "gearDropCanvas": {"ref": "GearDropCanvas"},
         "bulletSkinCategory": {"asset": "data/shop_categories/bullets"}}], "children": [screen]}


def look_manager():
    return {"name": "LookManager", "components": [
        {"type": "SkinManager"},
        {"type": "PerkManager", "bulletCategory": {"asset": "data/shop_categories/bullets"},
         "pistolCategory": {"asset": "data/gun_categories/pistol"},
         "sniperRifleCategory": {"asset": "data/gun_categories/sniper_rifle"},
         "assaultRifleCategory": {"asset": "data/gun_categories/assault_rifle"}}]}


def main():
    dump("screens/GunCanvas", gun_canvas())
    dump("screens/GunUnlockCanvas", gun_unlock_canvas())
    dump("screens/GunRVUpgradeCanvas", gun_rv_upgrade_canvas())
    dump("screens/NotEnoughMoneyCanvas", not_enough_money_canvas())
    dump("screens/shop/ItemCell", item_cell())
    dump("screens/shop/CategoryPage", category_page())
    dump("screens/BulletSkinShopCanvas", bullet_skin_shop_canvas())
    dump("screens/EquipGearCanvas", equip_gear_canvas())
    bullets = items("bullets", BULLETS)
    dump("screens/BuyBulletCanvas", buy_canvas("BuyBulletCanvas", "BULLET SHOP", [bullets] * 3,
                                               [{"asset": "data/items/bullets/%d" % i} for i in (8, 12, 14)],
                                               lambda: icon_variants("bullets", BULLETS, 0)))
    gear = items("hats", HATS) + items("glasses", GLASSES) + items("tops", TOPS) + items("bottoms", BOTTOMS)
    # The cheap slot always has a hat, the dear one the rest of the wardrobe, the video any of them.
    rest = items("glasses", GLASSES) + items("tops", TOPS) + items("bottoms", BOTTOMS)
    dump("screens/BuyGearCanvas", buy_canvas("BuyGearCanvas", "GEAR SHOP", [items("hats", HATS), rest, gear],
                                             [{"asset": "data/items/hats/3"}, {"asset": "data/items/glasses/2"},
                                              {"asset": "data/items/tops/8"}], gear_icons))
    dump("screens/RandomSkinUnlockCanvas", random_skin_unlock_canvas())
    dump("rewards/GearDrop", gear_drop())
    dump("shops/LookManager", look_manager())


if __name__ == "__main__":
    main()
