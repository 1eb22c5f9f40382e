#!/usr/bin/env python3
"""Writes the game's meshes into content/meshes/ as glTF 2.0 binaries (.glb).

Low-poly, flat-shaded parts in the game's axes (x right, y up, z forward, metres):
  character limbs  head, torso (with belt), hips, upper_arm, forearm, hand, thigh, shin (with shoe)
  guns             pistol, sniper_rifle, assault_rifle (muzzle toward +z, origin at the hand)
  bullet           the round with its casing, in a unit box (its object's scale sizes it)
  clothes          the shooter's tops (top, top_collar, top_hood, top_pads: over the torso, origin at
                   the torso's) and bottoms (trousers, shorts: over the hips and the standing legs,
                   origin 0.45 m above the ground, where his Bottoms holder sits)
Each limb's origin is its ragdoll body's origin, so a limb mesh sits on its body at scale 1.

Every character limb also gets a far version in content/meshes/far/ (same name): the same shape and
colours with fewer sides and rings and without the face's small details, about a third of the
triangles. The renderer draws it where the limb is only a few pixels tall (a horde down the street).

The renderer multiplies the material colour into the vertex colours: surfaces that wear the
material (a shirt, trousers, skin, a gun's finish) are white here, details (eyes, hair, belt, shoes,
dark metal) carry their own colour and keep it under any tint.

glTF is right-handed: the writer mirrors x and turns every triangle round, so the engine's loader,
which mirrors back, gets the shapes as built here. Standard library only; the same bytes every run.
Run from anywhere: python3 scripts/make_meshes.py
"""
import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")

WHITE = (1.0, 1.0, 1.0)
EYE = (0.05, 0.04, 0.04)
BROW = (0.22, 0.14, 0.09)
HAIR = (0.38, 0.24, 0.15)
LIPS = (0.62, 0.3, 0.28)
BELT = (0.16, 0.12, 0.1)
BUCKLE = (1.0, 0.86, 0.42)
SHOE = (0.15, 0.13, 0.12)
SOLE = (0.55, 0.52, 0.5)
METAL = (0.3, 0.31, 0.33)
GRIP = (0.42, 0.4, 0.38)
LENS = (0.25, 0.55, 0.75)
COPPER = (1.0, 0.6, 0.38)
BRASS = (1.0, 0.88, 0.5)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalize(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


class Mesh:
    """Triangles with one colour each; every triangle is turned to face away from its reference."""

    def __init__(self):
        self.triangles = []  # (a, b, c, colour)

    def add(self, a, b, c, colour, inside):
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        face = cross(sub(b, a), sub(c, a))
        if dot(face, face) < 1e-18:
            return
        if dot(face, sub(centre, inside)) < 0:
            b, c = c, b
        self.triangles.append((a, b, c, colour))

    def extend(self, other):
        self.triangles.extend(other.triangles)


def axis_point(axis, t, cu, cv):
    """A point on a part's axis: `t` along it, (cu, cv) across it."""
    if axis == "y":
        return (cu, t, cv)
    if axis == "z":
        return (cu, cv, t)
    return (t, cu, cv)


def section(rx, rz, square, angle):
    """A point of a rounded section: `square` 2 is an ellipse, higher is a rounded box."""
    c, s = math.cos(angle), math.sin(angle)
    e = 2.0 / square
    return (rx * math.copysign(abs(c) ** e, c), rz * math.copysign(abs(s) ** e, s))


def loft(mesh, rings, segments=8, axis="y", square=2.0, colour=WHITE, shade=None, turn=0.0):
    """A closed tube through `rings` of (t, rx, rz[, cu, cv]), capped at both ends."""
    loops = []
    for ring in rings:
        t, rx, rz = ring[0], ring[1], ring[2]
        cu, cv = (ring[3], ring[4]) if len(ring) > 3 else (0.0, 0.0)
        loop = []
        for k in range(segments):
            u, v = section(rx, rz, square, 2 * math.pi * (k + turn) / segments)
            loop.append(axis_point(axis, t, cu + u, cv + v))
        loops.append((loop, axis_point(axis, t, cu, cv)))
    pick = shade or (lambda p: colour)
    for (a, ca), (b, cb) in zip(loops, loops[1:]):
        inside = tuple((ca[i] + cb[i]) / 2 for i in range(3))
        for k in range(segments):
            p0, p1, q0, q1 = a[k], a[(k + 1) % segments], b[k], b[(k + 1) % segments]
            mid = tuple((p0[i] + p1[i] + q0[i] + q1[i]) / 4 for i in range(3))
            col = pick(mid)
            mesh.add(p0, p1, q1, col, inside)
            mesh.add(p0, q1, q0, col, inside)
    for index, step in ((0, 1), (len(loops) - 1, -1)):
        loop, centre = loops[index]
        inside = loops[index + step][1]
        for k in range(segments):
            p0, p1 = loop[k], loop[(k + 1) % segments]
            mid = tuple((p0[i] + p1[i] + centre[i]) / 3 for i in range(3))
            mesh.add(centre, p0, p1, pick(mid), inside)


def ellipsoid(mesh, centre, radii, segments=10, rings=6, colour=WHITE, shade=None):
    pick = shade or (lambda p: colour)
    cx, cy, cz = centre
    rows = []
    for j in range(rings + 1):
        phi = math.pi * j / rings - math.pi / 2
        row = []
        for k in range(segments):
            theta = 2 * math.pi * k / segments
            row.append((cx + radii[0] * math.cos(phi) * math.sin(theta), cy + radii[1] * math.sin(phi),
                        cz + radii[2] * math.cos(phi) * math.cos(theta)))
        rows.append(row)
    for j in range(rings):
        for k in range(segments):
            p0, p1 = rows[j][k], rows[j][(k + 1) % segments]
            q0, q1 = rows[j + 1][k], rows[j + 1][(k + 1) % segments]
            mid = tuple((p0[i] + p1[i] + q0[i] + q1[i]) / 4 for i in range(3))
            col = pick(mid)
            mesh.add(p0, p1, q1, col, centre)
            mesh.add(p0, q1, q0, col, centre)


def box(mesh, centre, size, colour=WHITE, tilt=0.0):
    """A box, optionally tilted about x by `tilt` degrees (a grip, a magazine)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def corner(x, y, z):
        return (centre[0] + x, centre[1] + y * c - z * s, centre[2] + y * s + z * c)

    faces = [((-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1)), ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)),
             ((-1, -1, -1), (-1, 1, -1), (-1, 1, 1), (-1, -1, 1)), ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),
             ((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)), ((-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1))]
    for quad in faces:
        p = [corner(x * hx, y * hy, z * hz) for x, y, z in quad]
        mesh.add(p[0], p[1], p[2], colour, centre)
        mesh.add(p[0], p[2], p[3], colour, centre)


def cylinder_z(mesh, centre, radius, z0, z1, colour, segments=8):
    loft(mesh, [(z0, radius, radius, centre[0], centre[1]), (z1, radius, radius, centre[0], centre[1])],
         segments=segments, axis="z", colour=colour)


# ---- character limbs ----------------------------------------------------------------------------


def skull_colour(p):
    x, y, z = p
    # Hair over the crown and the back; the face and the ears stay skin.
    if y > 0.075 or (y > -0.02 and z < -0.02) or (y > 0.035 and z < 0.09 and abs(x) < 0.125):
        return HAIR
    return WHITE


def head():
    m = Mesh()
    ellipsoid(m, (0, 0.005, 0), (0.132, 0.148, 0.136), segments=12, rings=8, shade=skull_colour)
    for side in (-1, 1):
        ellipsoid(m, (side * 0.05, 0.02, 0.118), (0.021, 0.027, 0.014), segments=8, rings=4, colour=EYE)
        box(m, (side * 0.052, 0.066, 0.118), (0.05, 0.013, 0.02), colour=BROW)
        ellipsoid(m, (side * 0.131, 0.0, 0.0), (0.016, 0.03, 0.022), segments=6, rings=4)
    ellipsoid(m, (0, -0.012, 0.133), (0.018, 0.026, 0.02), segments=6, rings=4)
    box(m, (0, -0.062, 0.118), (0.05, 0.01, 0.016), colour=LIPS)
    loft(m, [(-0.165, 0.052, 0.05), (-0.09, 0.05, 0.048)], segments=8)
    return m


def torso():
    m = Mesh()

    def shirt(p):
        return BELT if p[1] < -0.128 else WHITE

    loft(m, [(-0.19, 0.148, 0.1), (-0.13, 0.15, 0.102), (-0.125, 0.152, 0.104), (0.0, 0.16, 0.11),
             (0.12, 0.18, 0.112), (0.165, 0.175, 0.102), (0.195, 0.1, 0.07)],
         segments=12, square=3.2, shade=shirt, turn=0.5)
    box(m, (0, -0.16, 0.104), (0.055, 0.045, 0.012), colour=BUCKLE)
    return m


def hips():
    m = Mesh()
    loft(m, [(-0.13, 0.13, 0.085), (-0.06, 0.158, 0.1), (0.08, 0.158, 0.1), (0.125, 0.148, 0.095)],
         segments=12, square=3.0, turn=0.5)
    return m


def limb(rings, segments=8):
    m = Mesh()
    loft(m, rings, segments=segments)
    return m


def upper_arm():
    return limb([(-0.15, 0.03, 0.03), (-0.125, 0.054, 0.054), (0.0, 0.062, 0.06), (0.11, 0.058, 0.056),
                 (0.15, 0.03, 0.03)])


def forearm():
    return limb([(-0.14, 0.028, 0.028), (-0.115, 0.048, 0.046), (0.0, 0.05, 0.048), (0.115, 0.044, 0.042),
                 (0.14, 0.026, 0.026)])


def hand():
    m = Mesh()
    loft(m, [(-0.055, 0.02, 0.014), (-0.035, 0.04, 0.022), (0.02, 0.042, 0.024), (0.05, 0.03, 0.018)],
         segments=8, square=3.0)
    ellipsoid(m, (0.036, -0.018, 0.012), (0.014, 0.026, 0.014), segments=6, rings=4)
    return m


def thigh():
    return limb([(-0.24, 0.04, 0.04), (-0.205, 0.066, 0.066), (0.0, 0.08, 0.08), (0.17, 0.086, 0.084),
                 (0.24, 0.05, 0.05)], segments=10)


def shin():
    m = Mesh()
    loft(m, [(-0.215, 0.046, 0.046), (-0.08, 0.056, 0.058), (0.05, 0.064, 0.066), (0.19, 0.062, 0.062),
             (0.235, 0.035, 0.035)], segments=10)
    # The shoe: a rounded block with the toe forward and a pale sole.
    loft(m, [(-0.085, 0.04, 0.03, 0, -0.245), (-0.06, 0.056, 0.036, 0, -0.245), (0.06, 0.056, 0.036, 0, -0.252),
             (0.115, 0.044, 0.024, 0, -0.262)],
         segments=10, axis="z", square=2.6, colour=SHOE,
         shade=lambda p: SOLE if p[1] < -0.268 else SHOE)
    return m


# ---- clothes ------------------------------------------------------------------------------------
# A little larger than the limbs they cover, so that no limb shows through; white, to wear the item's
# colour. The torso's belt stays visible below a top.


def top():
    m = Mesh()
    loft(m, [(-0.124, 0.16, 0.112), (-0.06, 0.164, 0.116), (0.0, 0.17, 0.12), (0.12, 0.19, 0.122),
             (0.165, 0.185, 0.112), (0.2, 0.106, 0.078)],
         segments=12, square=3.2, turn=0.5)
    # Short sleeves round the shoulders.
    for side in (-1, 1):
        ellipsoid(m, (side * 0.175, 0.15, 0.0), (0.07, 0.065, 0.075), segments=10, rings=6)
    return m


def top_collar():
    m = Mesh()
    loft(m, [(0.16, 0.125, 0.095), (0.19, 0.12, 0.09), (0.225, 0.105, 0.082)], segments=12, square=2.4)
    return m


def top_hood():
    m = Mesh()
    ellipsoid(m, (0, 0.2, -0.09), (0.13, 0.07, 0.06), segments=10, rings=6)
    return m


def top_pads():
    m = Mesh()
    for side in (-1, 1):
        ellipsoid(m, (side * 0.18, 0.18, 0.0), (0.09, 0.045, 0.095), segments=10, rings=6)
    box(m, (0, 0.02, 0.118), (0.26, 0.22, 0.02))  # the breast plate
    return m


# Heights in the trousers' frame: 0.45 m above the ground is 0.
HIP_Y = 1.0 - 0.45
LEG_X = 0.1


def waist(m):
    loft(m, [(HIP_Y - 0.14, 0.17, 0.108), (HIP_Y - 0.06, 0.172, 0.112), (HIP_Y + 0.08, 0.168, 0.11),
             (HIP_Y + 0.125, 0.16, 0.104)],
         segments=12, square=3.0, turn=0.5)


def leg(m, rings):
    for side in (-1, 1):
        loft(m, [(y - 0.45, r, r * 0.96, side * LEG_X, 0.0) for y, r in rings], segments=10)


def trousers():
    m = Mesh()
    waist(m)
    leg(m, [(0.1, 0.07), (0.2, 0.072), (0.5, 0.08), (0.7, 0.094), (0.9, 0.1), (0.97, 0.098)])
    return m


def shorts():
    m = Mesh()
    waist(m)
    leg(m, [(0.62, 0.098), (0.7, 0.1), (0.9, 0.104), (0.97, 0.1)])
    return m


# ---- guns ---------------------------------------------------------------------------------------


def pistol():
    m = Mesh()
    box(m, (0, 0.035, 0.02), (0.07, 0.06, 0.36))  # the slide, in the gun's finish
    box(m, (0, -0.005, 0.03), (0.062, 0.024, 0.3), colour=METAL)  # the frame
    box(m, (0, -0.085, -0.11), (0.058, 0.15, 0.075), colour=GRIP, tilt=-14)
    box(m, (0, -0.04, 0.05), (0.012, 0.05, 0.06), colour=METAL)  # trigger guard
    cylinder_z(m, (0, 0.035), 0.013, 0.2, 0.215, METAL)
    box(m, (0, 0.07, 0.18), (0.012, 0.014, 0.02), colour=METAL)
    box(m, (0, 0.07, -0.14), (0.04, 0.014, 0.02), colour=METAL)
    return m


def sniper_rifle():
    m = Mesh()
    box(m, (0, -0.005, -0.31), (0.05, 0.1, 0.22))  # stock
    box(m, (0, 0.02, -0.1), (0.056, 0.07, 0.26))  # receiver
    box(m, (0, 0.0, 0.12), (0.05, 0.05, 0.2))  # fore-end
    box(m, (0, -0.07, -0.16), (0.04, 0.09, 0.05), colour=GRIP, tilt=-18)
    cylinder_z(m, (0, 0.02), 0.012, 0.2, 0.43, METAL)
    cylinder_z(m, (0, 0.02), 0.019, 0.4, 0.44, METAL)  # muzzle brake
    cylinder_z(m, (0, 0.095), 0.024, -0.14, 0.1, METAL, segments=10)  # scope
    cylinder_z(m, (0, 0.095), 0.03, 0.06, 0.11, METAL, segments=10)
    cylinder_z(m, (0, 0.095), 0.022, 0.11, 0.112, LENS, segments=10)
    box(m, (0, 0.07, -0.06), (0.016, 0.03, 0.02), colour=METAL)
    box(m, (0, 0.07, 0.04), (0.016, 0.03, 0.02), colour=METAL)
    box(m, (0.04, 0.035, -0.06), (0.03, 0.012, 0.012), colour=METAL)  # bolt handle
    return m


def assault_rifle():
    m = Mesh()
    box(m, (0, -0.01, -0.25), (0.05, 0.09, 0.12))  # stock
    box(m, (0, 0.01, -0.17), (0.03, 0.03, 0.08), colour=METAL)
    box(m, (0, 0.015, -0.02), (0.06, 0.08, 0.22))  # receiver
    box(m, (0, 0.02, 0.16), (0.056, 0.056, 0.16), colour=GRIP)  # handguard
    box(m, (0, -0.1, 0.02), (0.04, 0.13, 0.06), colour=METAL, tilt=16)  # magazine
    box(m, (0, -0.08, -0.09), (0.04, 0.09, 0.045), colour=GRIP, tilt=-16)
    box(m, (0, 0.075, -0.02), (0.02, 0.03, 0.16), colour=METAL)  # carry handle
    cylinder_z(m, (0, 0.025), 0.011, 0.24, 0.31, METAL)
    box(m, (0, 0.07, 0.22), (0.012, 0.04, 0.012), colour=METAL)  # front sight
    return m


def bullet():
    """The round in a unit box, tip toward +z: a copper bullet seated in a brass casing."""
    m = Mesh()
    loft(m, [(0.05, 0.42, 0.42), (0.22, 0.4, 0.4), (0.36, 0.3, 0.3), (0.45, 0.17, 0.17), (0.5, 0.04, 0.04)],
         segments=10, axis="z", colour=COPPER)
    loft(m, [(-0.5, 0.48, 0.48), (-0.44, 0.48, 0.48), (-0.43, 0.4, 0.4), (-0.4, 0.46, 0.46),
             (0.06, 0.46, 0.46)],
         segments=10, axis="z", colour=BRASS)
    return m


# ---- far versions of the limbs ------------------------------------------------------------------
# Drawn a dozen pixels tall or less: the silhouette, the hair, the eyes and the belt still read there;
# ears, nose, lips and brows are below a pixel.


def head_far():
    m = Mesh()
    ellipsoid(m, (0, 0.005, 0), (0.132, 0.148, 0.136), segments=8, rings=5, shade=skull_colour)
    for side in (-1, 1):
        box(m, (side * 0.05, 0.02, 0.122), (0.04, 0.05, 0.02), colour=EYE)
    loft(m, [(-0.165, 0.052, 0.05), (-0.09, 0.05, 0.048)], segments=6)
    return m


def torso_far():
    m = Mesh()

    def shirt(p):
        return BELT if p[1] < -0.128 else WHITE

    loft(m, [(-0.19, 0.148, 0.1), (-0.13, 0.15, 0.102), (0.12, 0.18, 0.112), (0.195, 0.1, 0.07)],
         segments=8, square=3.2, shade=shirt, turn=0.5)
    box(m, (0, -0.16, 0.104), (0.055, 0.045, 0.012), colour=BUCKLE)
    return m


def hips_far():
    m = Mesh()
    loft(m, [(-0.13, 0.13, 0.085), (0.0, 0.158, 0.1), (0.125, 0.148, 0.095)], segments=8, square=3.0,
         turn=0.5)
    return m


def upper_arm_far():
    return limb([(-0.15, 0.04, 0.04), (0.0, 0.062, 0.06), (0.15, 0.038, 0.037)], segments=6)


def forearm_far():
    return limb([(-0.14, 0.036, 0.036), (0.0, 0.05, 0.048), (0.14, 0.034, 0.033)], segments=6)


def hand_far():
    m = Mesh()
    loft(m, [(-0.055, 0.03, 0.018), (0.05, 0.042, 0.024)], segments=6, square=3.0)
    return m


def thigh_far():
    return limb([(-0.24, 0.05, 0.05), (0.0, 0.08, 0.08), (0.24, 0.06, 0.06)], segments=6)


def shin_far():
    m = Mesh()
    loft(m, [(-0.215, 0.046, 0.046), (0.05, 0.064, 0.066), (0.235, 0.045, 0.045)], segments=6)
    loft(m, [(-0.085, 0.044, 0.032, 0, -0.245), (0.06, 0.056, 0.036, 0, -0.252),
             (0.115, 0.044, 0.024, 0, -0.262)],
         segments=6, axis="z", square=2.6, colour=SHOE,
         shade=lambda p: SOLE if p[1] < -0.268 else SHOE)
    return m


FAR_MESHES = {
    "head": head_far, "torso": torso_far, "hips": hips_far, "upper_arm": upper_arm_far,
    "forearm": forearm_far, "hand": hand_far, "thigh": thigh_far, "shin": shin_far,
}


MESHES = {
    "head": head, "torso": torso, "hips": hips, "upper_arm": upper_arm, "forearm": forearm, "hand": hand,
    "thigh": thigh, "shin": shin, "pistol": pistol, "sniper_rifle": sniper_rifle,
    "assault_rifle": assault_rifle, "bullet": bullet, "top": top, "top_collar": top_collar,
    "top_hood": top_hood, "top_pads": top_pads, "trousers": trousers, "shorts": shorts,
}


# ---- writing .glb -------------------------------------------------------------------------------


def q(v):
    """Rounds to a fixed grid so the bytes never depend on float noise."""
    return round(v, 5) + 0.0


def glb(mesh, name):
    positions, normals, colours = [], [], []
    for a, b, c, colour in mesh.triangles:
        n = normalize(cross(sub(b, a), sub(c, a)))
        # Mirrored into glTF's right-handed axes, corners turned round to keep the front outward.
        for p in (a, c, b):
            positions.append((q(-p[0]), q(p[1]), q(p[2])))
            normals.append((q(-n[0]), q(n[1]), q(n[2])))
            colours.append((q(colour[0]), q(colour[1]), q(colour[2]), 1.0))
    count = len(positions)
    assert count < 65536, name
    pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
    nor_bytes = b"".join(struct.pack("<3f", *n) for n in normals)
    col_bytes = b"".join(struct.pack("<4f", *c) for c in colours)
    idx_bytes = b"".join(struct.pack("<H", i) for i in range(count))
    idx_bytes += b"\0" * (-len(idx_bytes) % 4)
    views, offset = [], 0
    for data, target in ((pos_bytes, 34962), (nor_bytes, 34962), (col_bytes, 34962), (idx_bytes, 34963)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        offset += len(data)
    binary = pos_bytes + nor_bytes + col_bytes + idx_bytes
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "Torvex scripts/make_meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3, "mode": 4}]}],
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5123, "count": count, "type": "SCALAR"},
        ],
    }
    text = json.dumps(doc, sort_keys=True, separators=(",", ":")).encode("ascii")
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(binary), b"BIN\0") + binary)


def write(folder, name, mesh):
    data = glb(mesh, name)
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    with open(os.path.join(OUT, folder, name + ".glb"), "wb") as f:
        f.write(data)
    print("meshes/%s: %d triangles, %d bytes" % (os.path.join(folder, name + ".glb").lstrip("./"),
                                                 len(mesh.triangles), len(data)))


def main():
    for name, build in MESHES.items():
        write(".", name, build())
    for name, build in FAR_MESHES.items():
        write("far", name, build())


if __name__ == "__main__":
    main()
