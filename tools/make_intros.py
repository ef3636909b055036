#!/usr/bin/env python3
# Writes the five intro prefabs and their SVG art into assets/intros/<Name>/.
# The art is drawn here in code, and the keyframes of the paths the animations follow (the heart
# being drawn, the plane's flight, the confetti burst, the drifting feathers) are computed here.
# Usage: tools/make_intros.py [ASSET_FOLDER]   (default: assets next to this script)
import json
import math
import os
import random
import subprocess
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
W, H = 720, 1280  # the screen in canvas units; every intro covers it
LENGTH = 4.0  # seconds each intro plays
FADE_OUT = 3.3  # when everything starts fading so the photo is in view at LENGTH

SERIF = "Noto Serif Display, Noto Serif Devanagari"
SANS = "Noto Sans Display, Noto Sans Devanagari"


def svg(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n'
    )


def obj(name, components=None, children=None, position=None, active=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(position[0], 1), round(position[1], 1), 0]
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(sprite, size, color=None):
    fields = {"sprite": sprite, "size": list(size)}
    if color:
        fields["color"] = color
    return {"type": "Image", "fields": fields}


def label(text, font, size, box, color):
    return {
        "type": "RichText",
        "fields": {"text": text, "font": font, "fontSize": size, "size": list(box), "color": color},
    }


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[round(t, 3), round(v, 3)] for t, v in keys]}


def backdrop(path, t_out=FADE_OUT, t_out_end=LENGTH - 0.2):
    # Opaque from the first frame: a video with an intro opens on the intro, not the photo.
    return curve(path, "alpha", [(0, 1), (t_out, 1), (t_out_end, 0)])


def fade(path, t_in, t_in_end, peak=1.0, t_out=FADE_OUT, t_out_end=LENGTH - 0.2):
    return curve(path, "alpha", [(0, 0), (t_in, 0), (t_in_end, peak), (t_out, peak), (t_out_end, 0)])


def controller(curves, events):
    return {
        "type": "Animator",
        "fields": {
            "controller": {
                "defaultState": "Play",
                "states": [
                    {
                        "name": "Play",
                        "clip": {"length": LENGTH, "curves": curves, "events": sorted(events, key=lambda e: e["time"])},
                    }
                ],
            }
        },
    }


def event(time, operation, text=None):
    e = {"time": time, "operation": operation}
    if text is not None:
        e["text"] = text
    return e


def text_holder(lines):
    # The preview's text behaviour and the edit scene's both sit on the holder; each scene
    # calls only its own.
    return obj("BG", children=[obj("TextAround", [{"type": "IntroText"}, {"type": "IntroTextNew"}], lines)])


class Intro:
    def __init__(self, name):
        self.name = name
        self.folder = os.path.join(ASSETS, "intros", name)
        os.makedirs(self.folder, exist_ok=True)

    def art(self, file, text):
        with open(os.path.join(self.folder, file), "w") as f:
            f.write(text)

    def prefab(self, root):
        path = os.path.join(self.folder, self.name + ".json")
        with open(path, "w") as f:
            json.dump(root, f)
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "format_scene.py"), path], check=True)


# Classic: an ivory title card in a gold frame; the title rises in, a flourish draws out under it.
def classic():
    it = Intro("ClassicTheme")
    gold = "#B8913F"
    it.art(
        "card.svg",
        svg(
            W,
            H,
            f"""<rect width="{W}" height="{H}" fill="url(#paper)"/>
<g stroke="#E4D3AE" stroke-width="1" opacity="0.5">"""
            + "".join(f'<line x1="0" y1="{y}" x2="{W}" y2="{y + 14}"/>' for y in range(18, H, 36))
            + "</g>",
            '<radialGradient id="paper" cx="50%" cy="45%" r="75%"><stop offset="0" stop-color="#FFFBF1"/>'
            '<stop offset="0.7" stop-color="#F4EAD3"/><stop offset="1" stop-color="#E2CFA6"/></radialGradient>',
        ),
    )
    corner = (
        '<path d="M0 90 C0 40 40 0 90 0" fill="none"/><path d="M18 90 C18 50 50 18 90 18" fill="none"/>'
        '<circle cx="32" cy="32" r="7"/>'
    )
    corners = "".join(
        f'<g transform="{t}">{corner}</g>'
        for t in (
            "translate(20 20)",
            "translate(620 20) scale(-1 1)",
            "translate(20 1080) scale(1 -1)",
            "translate(620 1080) scale(-1 -1)",
        )
    )
    it.art(
        "frame.svg",
        svg(
            640,
            1100,
            f"""<g stroke="{gold}" fill="{gold}" stroke-width="3">
<rect x="10" y="10" width="620" height="1080" fill="none" stroke-width="4"/>
<rect x="30" y="30" width="580" height="1040" fill="none" stroke-width="1.5"/>{corners}</g>""",
        ),
    )
    it.art(
        "ornament.svg",
        svg(
            320,
            80,
            f"""<g fill="none" stroke="{gold}" stroke-width="3" stroke-linecap="round">
<path d="M160 40 C130 10 100 70 60 40 C40 25 20 40 8 40"/>"""
            f"""<path d="M160 40 C190 10 220 70 260 40 C280 25 300 40 312 40"/>
</g><path d="M160 22 L176 40 L160 58 L144 40 Z" fill="{gold}"/>""",
        ),
    )
    it.art(
        "underline.svg",
        svg(
            380,
            40,
            f"""<g stroke="{gold}" stroke-width="2.5" stroke-linecap="round">
<line x1="10" y1="20" x2="170" y2="20"/><line x1="210" y1="20" x2="370" y2="20"/></g>
<circle cx="190" cy="20" r="7" fill="{gold}"/><circle cx="160" cy="20" r="3" fill="{gold}"/>
<circle cx="220" cy="20" r="3" fill="{gold}"/>""",
        ),
    )
    lines = [
        obj("Text", [label("Our Story", SERIF, 44, (580, 100), "#1E2A44")], position=(0, 70)),
        obj("Text1", [label("Summer 2026", SERIF, 32, (540, 96), "#7A5A22")], position=(0, -40)),
    ]
    children = [
        obj("Card", [image("card.svg", (W, H))]),
        obj("Frame", [image("frame.svg", (640, 1100))]),
        obj("Ornament", [image("ornament.svg", (320, 80))], position=(0, 200)),
        text_holder(lines),
        obj("Style1", [image("underline.svg", (380, 40))], position=(0, -125), active=False),
    ]
    curves = [
        backdrop("Card"),
        fade("Frame", 0.2, 0.9),
        curve("Frame", "scale.x", [(0.2, 1.08), (1.0, 1)]),
        curve("Frame", "scale.y", [(0.2, 1.08), (1.0, 1)]),
        fade("Ornament", 0.6, 1.2),
        curve("Ornament", "scale.x", [(0.6, 0.1), (1.2, 1)]),
        fade("BG/TextAround/Text", 0.8, 1.6),
        curve("BG/TextAround/Text", "position.y", [(0.8, 40), (1.6, 70)]),
        fade("BG/TextAround/Text1", 1.3, 2.0),
        fade("Style1", 1.9, 2.4),
        curve("Style1", "scale.x", [(1.9, 0.2), (2.4, 1)]),
    ]
    events = [event(1.9, "EnableStyle1Text", "underline"), event(LENGTH, "ClosingTheme")]
    it.prefab(
        obj(it.name, [controller(curves, events), {"type": "AnimationEvents", "fields": {"style": "Style1"}}], children)
    )


def heart_point(t):
    return (16 * math.sin(t) ** 3, 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))


# Neon heart: a glowing outline draws itself around from the top, then pulses behind the line.
def neon_heart():
    it = Intro("NeonHeartTheme")
    hw, hh, s, mid = 600, 560, 17.0, 2.5  # art size, units per heart unit, heart's vertical middle
    segments = 12

    def to_svg(p):
        return (hw / 2 + p[0] * s, hh / 2 - (p[1] + mid) * s)

    glow = (
        '<filter id="glow" x="-20%" y="-20%" width="140%" height="140%">' '<feGaussianBlur stdDeviation="9"/></filter>'
    )
    for k in range(segments):
        pts = [to_svg(heart_point(2 * math.pi * (k + i / 24) / segments)) for i in range(25)]
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
        it.art(
            f"seg{k:02d}.svg",
            svg(
                hw,
                hh,
                f"""<g fill="none" stroke-linecap="round" stroke-linejoin="round">
<path d="{d}" stroke="#FF2E93" stroke-width="22" opacity="0.8" filter="url(#glow)"/>
<path d="{d}" stroke="#FF5FB0" stroke-width="9"/><path d="{d}" stroke="#FFF0F8" stroke-width="3.5"/></g>""",
                glow,
            ),
        )
    whole = [to_svg(heart_point(2 * math.pi * i / 120)) for i in range(121)]
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in whole) + " Z"
    it.art(
        "glow.svg",
        svg(
            hw,
            hh,
            f'<path d="{d}" fill="#FF2E93" opacity="0.35" filter="url(#soft)"/>',
            '<filter id="soft" x="-30%" y="-30%" width="160%" height="160%">'
            '<feGaussianBlur stdDeviation="28"/></filter>',
        ),
    )
    it.art(
        "pen.svg",
        svg(
            48,
            48,
            '<circle cx="24" cy="24" r="20" fill="#FF5FB0" opacity="0.5" filter="url(#b)"/>'
            '<circle cx="24" cy="24" r="7" fill="#FFFFFF"/>',
            '<filter id="b"><feGaussianBlur stdDeviation="5"/></filter>',
        ),
    )
    rnd = random.Random(7)
    stars = "".join(
        f'<circle cx="{rnd.uniform(0, W):.0f}" cy="{rnd.uniform(0, H):.0f}" '
        f'r="{rnd.uniform(0.8, 2.2):.1f}" fill="#FFFFFF" opacity="{rnd.uniform(0.15, 0.6):.2f}"/>'
        for _ in range(90)
    )
    it.art(
        "night.svg",
        svg(
            W,
            H,
            f'<rect width="{W}" height="{H}" fill="url(#night)"/>{stars}',
            '<radialGradient id="night" cx="50%" cy="42%" r="70%"><stop offset="0" stop-color="#3A0F4F"/>'
            '<stop offset="0.6" stop-color="#160625"/><stop offset="1" stop-color="#06020C"/>'
            "</radialGradient>",
        ),
    )
    heart_y = 60
    start, step = 0.3, 0.1
    neon = [
        obj("IntroBG", [image("night.svg", (W, H))]),
        obj("Glow", [image("glow.svg", (hw, hh))], position=(0, heart_y)),
    ]
    neon += [
        obj(f"Seg{k:02d}", [image(f"seg{k:02d}.svg", (hw, hh))], position=(0, heart_y), active=False)
        for k in range(segments)
    ]
    neon.append(obj("Pen", [image("pen.svg", (48, 48))], position=(0, heart_y + (5 + mid) * s)))
    lines = [obj("Text", [label("Forever", SANS, 36, (440, 90), "#FFE6F4")], position=(0, heart_y + 10))]
    children = [obj("NeonTheme", children=neon), text_holder(lines)]
    close_at = LENGTH - 0.2
    curves = [
        curve("NeonTheme", "active", [(0, 1), (close_at, 1), (close_at, 0)]),
        backdrop("NeonTheme/IntroBG", t_out_end=close_at),
    ]
    for k in range(segments):
        t = start + k * step
        curves.append(curve(f"NeonTheme/Seg{k:02d}", "active", [(0, 0), (t, 0), (t, 1)]))
        curves.append(curve(f"NeonTheme/Seg{k:02d}", "alpha", [(0, 1), (FADE_OUT, 1), (close_at, 0)]))
    pen = [(start + k * step, heart_point(2 * math.pi * k / segments)) for k in range(segments + 1)]
    curves.append(curve("NeonTheme/Pen", "position.x", [(t, p[0] * s) for t, p in pen]))
    curves.append(curve("NeonTheme/Pen", "position.y", [(t, heart_y + (p[1] + mid) * s) for t, p in pen]))
    end_draw = start + segments * step
    curves.append(
        curve("NeonTheme/Pen", "alpha", [(0, 0), (start, 0), (start + 0.05, 1), (end_draw, 1), (end_draw + 0.2, 0)])
    )
    curves.append(
        curve(
            "NeonTheme/Glow",
            "alpha",
            [(0, 0), (end_draw, 0), (end_draw + 0.4, 1), (2.4, 0.55), (2.9, 1), (FADE_OUT, 0.6), (close_at, 0)],
        )
    )
    curves.append(curve("NeonTheme/Glow", "scale.x", [(end_draw, 0.9), (2.4, 1.06), (2.9, 0.98), (3.4, 1.06)]))
    curves.append(curve("NeonTheme/Glow", "scale.y", [(end_draw, 0.9), (2.4, 1.06), (2.9, 0.98), (3.4, 1.06)]))
    curves.append(
        curve(
            "BG/TextAround/Text",
            "alpha",
            [(0, 0), (1.6, 0), (1.65, 1), (1.7, 0.15), (1.8, 1), (1.86, 0.3), (1.98, 1), (FADE_OUT, 1), (close_at, 0)],
        )
    )
    # The first call arms the closing; the second, at the end, does the closing work.
    # The closing work finds "NeonTheme" and "IntroBG" still active, just before the curve hides them.
    events = [
        event(0.05, "ClosingNeonTheme"),
        event(close_at - 0.05, "ClosingNeonTheme"),
        event(LENGTH, "ClosingTheme"),
    ]
    it.prefab(obj(it.name, [controller(curves, events), {"type": "AnimationEvents"}], children))


def bezier(p, t):
    u = 1 - t
    return tuple(
        u**3 * p[0][i] + 3 * u * u * t * p[1][i] + 3 * u * t * t * p[2][i] + t**3 * p[3][i] for i in range(2)
    )


def smooth(x):
    return x * x * (3 - 2 * x)


# Travel: a map, and a plane flying a dotted route from one pin to the other. No text.
def travel():
    it = Intro("TravelTheme")
    rnd = random.Random(3)

    def blob(cx, cy, r, n=14):
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            rr = r * rnd.uniform(0.7, 1.25)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * rnd.uniform(0.7, 1.1)))
        d = f"M{pts[0][0]:.0f} {pts[0][1]:.0f} "
        for i in range(n):
            a, b = pts[i], pts[(i + 1) % n]
            d += f"Q{a[0]:.0f} {a[1]:.0f} {(a[0] + b[0]) / 2:.0f} {(a[1] + b[1]) / 2:.0f} "
        return d + "Z"

    lands = "".join(
        f'<path d="{blob(*c)}"/>'
        for c in ((150, 1010, 170), (590, 260, 190), (620, 900, 110), (90, 380, 120), (380, 620, 70))
    )
    grid = "".join(f'<line x1="{x}" y1="0" x2="{x}" y2="{H}"/>' for x in range(60, W, 120)) + "".join(
        f'<line x1="0" y1="{y}" x2="{W}" y2="{y}"/>' for y in range(80, H, 160)
    )
    hills = "".join(
        f'<path d="M{x} {y} l18 -30 l18 30 Z"/>'
        for x, y in ((110, 1000), (150, 1040), (560, 240), (600, 280), (640, 880))
    )
    waves = "".join(
        f'<path d="M{x} {y} q10 -8 20 0 t20 0"/>'
        for x, y in ((300, 200), (420, 1100), (200, 700), (520, 560), (330, 420))
    )
    compass = (
        '<g transform="translate(600 1150)"><circle r="56" fill="#F5ECD3" stroke="#8C6D3F" stroke-width="3"/>'
        '<path d="M0 -48 L10 0 L0 48 L-10 0 Z" fill="#8C6D3F"/><path d="M-48 0 L0 -8 L48 0 L0 8 Z" fill="#B5986A"/>'
        '<path d="M0 -48 L10 0 L-10 0 Z" fill="#C0392B"/>'
        '<text y="-62" text-anchor="middle" font-family="Noto Serif" font-size="22" fill="#8C6D3F">N</text></g>'
    )
    it.art(
        "map.svg",
        svg(
            W,
            H,
            f"""<rect width="{W}" height="{H}" fill="url(#sea)"/>
<g stroke="#FFFFFF" stroke-width="1.5" opacity="0.35" stroke-dasharray="6 8">{grid}</g>
<g fill="#EADBB0" stroke="#A88B57" stroke-width="4">{lands}</g>
<g fill="#C9B27F">{hills}</g><g fill="none" stroke="#5E8FA3" stroke-width="3" opacity="0.7">{waves}</g>{compass}
<rect x="14" y="14" width="{W - 28}" height="{H - 28}" fill="none" stroke="#8C6D3F" stroke-width="6"/>
<rect width="{W}" height="{H}" fill="url(#edge)"/>""",
            '<linearGradient id="sea" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#9FD0DC"/>'
            '<stop offset="1" stop-color="#6FAFC4"/></linearGradient>'
            '<radialGradient id="edge" cx="50%" cy="50%" r="75%"><stop offset="0.7" stop-color="#3B2A10"'
            ' stop-opacity="0"/>'
            '<stop offset="1" stop-color="#3B2A10" stop-opacity="0.45"/></radialGradient>',
        ),
    )
    it.art("dot.svg", svg(16, 16, '<circle cx="8" cy="8" r="6" fill="#3A2C1A"/>'))
    it.art(
        "pin.svg",
        svg(
            48,
            64,
            '<path d="M24 62 C10 40 4 30 4 22 A20 20 0 1 1 44 22 C44 30 38 40 24 62 Z" '
            'fill="#D6403A" stroke="#7A1E1A" stroke-width="2"/><circle cx="24" cy="22" r="7" fill="#FFF3E6"/>',
        ),
    )
    it.art(
        "plane.svg",
        svg(
            96,
            96,
            """<g transform="translate(48 48)" stroke="#2B3A4A" stroke-width="2" stroke-linejoin="round">
<path d="M-38 0 C-38 -5 -30 -6 -20 -6 L34 -6 C44 -6 46 0 46 0 C46 0 44 6 34 6 L-20 6 C-30 6 -38 5 -38 0 Z" """
            """fill="#FFFFFF"/>
<path d="M4 -6 L-10 -42 L0 -42 L22 -6 Z" fill="#E8EEF4"/><path d="M4 6 L-10 42 L0 42 L22 6 Z" fill="#E8EEF4"/>
<path d="M-30 -5 L-40 -18 L-34 -18 L-22 -5 Z" fill="#E8EEF4"/><path d="M-30 5 L-40 18 L-34 18 L-22 5 Z" fill="#E8EEF4"/>
<circle cx="30" cy="0" r="3" fill="#6FAFC4" stroke="none"/></g>""",
        ),
    )
    route = [(-220, -230), (-420, 170), (330, 20), (200, 440)]
    fly_from, fly_to = 0.5, 2.9
    dots = 22
    children = [obj("Map", [image("map.svg", (W, H))])]
    curves = [backdrop("Map")]
    for i in range(dots):
        u = (i + 1) / (dots + 1)
        x, y = bezier(route, u)
        children.append(obj(f"Dot{i:02d}", [image("dot.svg", (14, 14))], position=(x, y), active=False))
        # The dot appears as the plane passes over it.
        t = fly_from + (fly_to - fly_from) * inverse_smooth(u)
        curves.append(curve(f"Dot{i:02d}", "active", [(0, 0), (t, 0), (t, 1)]))
        curves.append(fade(f"Dot{i:02d}", t, t + 0.01))
    for name, (x, y), t in (("PinA", route[0], 0.2), ("PinB", route[3], fly_to - 0.1)):
        children.append(obj(name, [image("pin.svg", (48, 64))], position=(x, y + 30)))
        curves.append(fade(name, t, t + 0.15))
        curves.append(curve(name, "scale.y", [(t, 0.2), (t + 0.15, 1.25), (t + 0.3, 1)]))
        curves.append(curve(name, "position.y", [(t, y + 90), (t + 0.15, y + 30)]))
    children.append(obj("Plane", [image("plane.svg", (96, 96))], position=route[0]))
    xs, ys, rs, ss = [], [], [], []
    previous = None
    steps = 24
    for i in range(steps + 1):
        f = i / steps
        u = smooth(f)
        t = fly_from + (fly_to - fly_from) * f
        x, y = bezier(route, u)
        dx, dy = (a - b for a, b in zip(bezier(route, min(1, u + 0.01)), bezier(route, max(0, u - 0.01))))
        angle = math.degrees(math.atan2(dy, dx))
        if previous is not None:
            while angle - previous > 180:
                angle -= 360
            while angle - previous < -180:
                angle += 360
        previous = angle
        xs.append((t, x))
        ys.append((t, y))
        rs.append((t, angle))
        ss.append((t, 0.8 + 0.45 * math.sin(math.pi * f)))
    curves += [
        curve("Plane", "position.x", xs),
        curve("Plane", "position.y", ys),
        curve("Plane", "rotation.z", rs),
        curve("Plane", "scale.x", ss),
        curve("Plane", "scale.y", ss),
        fade("Plane", 0.3, 0.5),
    ]
    events = [event(LENGTH, "ClosingTheme")]
    it.prefab(obj(it.name, [controller(curves, events), {"type": "AnimationEvents"}], children))


def inverse_smooth(u):
    lo, hi = 0.0, 1.0
    for _ in range(40):
        m = (lo + hi) / 2
        if smooth(m) < u:
            lo = m
        else:
            hi = m
    return (lo + hi) / 2


# Confetti: a starburst flash and a burst of confetti over the title.
def confetti():
    it = Intro("ConfettiTheme")
    it.art(
        "backdrop.svg",
        svg(
            W,
            H,
            f'<rect width="{W}" height="{H}" fill="url(#bg)"/>',
            '<radialGradient id="bg" cx="50%" cy="48%" r="70%"><stop offset="0" stop-color="#6A2C91"/>'
            '<stop offset="0.55" stop-color="#3A1466"/><stop offset="1" stop-color="#140626"/>'
            "</radialGradient>",
        ),
    )
    rays = "".join(
        f'<path d="M350 350 L{350 + 340 * math.cos(a - 0.07):.0f} {350 + 340 * math.sin(a - 0.07):.0f} '
        f'L{350 + 340 * math.cos(a + 0.07):.0f} {350 + 340 * math.sin(a + 0.07):.0f} Z"/>'
        for a in (2 * math.pi * i / 18 for i in range(18))
    )
    it.art(
        "burst.svg",
        svg(
            700,
            700,
            f'<g fill="url(#ray)">{rays}</g>',
            '<radialGradient id="ray" cx="350" cy="350" r="340" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#FFE27A" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFE27A" stop-opacity="0"/></radialGradient>',
        ),
    )
    it.art(
        "sparkles.svg",
        svg(
            560,
            260,
            "".join(
                f'<path transform="translate({x} {y}) scale({k})" d="M0 -20 L5 -5 L20 0 L5 5 L0 20 L-5 5 L-20 0 L-5'
                f' -5 Z" '
                f'fill="#FFE27A"/>'
                for x, y, k in (
                    (40, 60, 1.2),
                    (520, 50, 1.0),
                    (80, 210, 0.8),
                    (490, 200, 1.3),
                    (280, 18, 0.7),
                    (20, 140, 0.6),
                    (545, 130, 0.7),
                )
            ),
        ),
    )
    shapes = {
        "rect": svg(24, 14, '<rect width="24" height="14" rx="2" fill="#FFFFFF"/>'),
        "circle": svg(16, 16, '<circle cx="8" cy="8" r="8" fill="#FFFFFF"/>'),
        "ribbon": svg(
            14,
            36,
            '<path d="M7 2 C14 8 0 14 7 20 C14 26 0 30 7 34" fill="none" stroke="#FFFFFF" '
            'stroke-width="5" stroke-linecap="round"/>',
        ),
        "star": svg(
            24, 24, '<path d="M12 1 L15 9 L23 9 L17 14 L19 22 L12 17 L5 22 L7 14 L1 9 L9 9 Z" fill="#FFFFFF"/>'
        ),
    }
    sizes = {"rect": (24, 14), "circle": (16, 16), "ribbon": (14, 36), "star": (24, 24)}
    for kind, art in shapes.items():
        it.art(f"{kind}.svg", art)
    colours = ["#FF4D6D", "#FFD23F", "#3BCEAC", "#5E8CFF", "#F77F00", "#FF99C8", "#FFFFFF"]
    lines = [
        obj("Text", [label("Hooray!", SANS, 56, (660, 100), "#FFFFFF")], position=(0, 50)),
        obj("Text1", [label("Happy Birthday", SANS, 32, (600, 96), "#FFE27A")], position=(0, -50)),
    ]
    rnd = random.Random(11)
    pieces = []
    curves = [
        backdrop("Backdrop"),
        fade("Burst", 0.35, 0.5, t_out=0.8, t_out_end=1.7),
        curve("Burst", "scale.x", [(0.35, 0.1), (0.9, 1.25)]),
        curve("Burst", "scale.y", [(0.35, 0.1), (0.9, 1.25)]),
        curve("Burst", "rotation.z", [(0.35, 0), (1.7, 25)]),
    ]
    for path, t0 in (("BG/TextAround/Text", 0.5), ("BG/TextAround/Text1", 0.8)):
        curves.append(fade(path, t0, t0 + 0.2))
        curves.append(curve(path, "scale.x", [(t0, 0.3), (t0 + 0.25, 1.12), (t0 + 0.4, 1)]))
        curves.append(curve(path, "scale.y", [(t0, 0.3), (t0 + 0.25, 1.12), (t0 + 0.4, 1)]))
    launch = 0.45
    for i in range(32):
        kind = list(shapes)[i % 4]
        name = f"P{i:02d}"
        angle = math.radians(rnd.uniform(20, 160))
        speed = rnd.uniform(650, 1150)
        vx, vy = speed * math.cos(angle), speed * math.sin(angle)
        spin = rnd.uniform(-720, 720)
        scale = rnd.uniform(0.8, 1.5)
        pieces.append(
            obj(
                name,
                [image(f"{kind}.svg", sizes[kind], colours[i % len(colours)])],
                position=(0, 0),
                scale=[round(scale, 2), round(scale, 2), 1],
            )
        )
        xs, ys, rs = [], [], []
        x = y = 0.0
        t = launch
        dt = 0.15
        while t <= LENGTH + 1e-6:
            xs.append((t, x))
            ys.append((t, y))
            rs.append((t, spin * (t - launch)))
            # Air drag slows the burst, gravity turns it into a fall.
            vx *= 0.82
            vy = vy * 0.82 - 1100 * dt
            x += vx * dt
            y += vy * dt
            t += dt
        curves += [
            curve(name, "position.x", xs),
            curve(name, "position.y", ys),
            curve(name, "rotation.z", rs),
            curve(name, "alpha", [(0, 0), (launch, 0), (launch + 0.01, 1), (2.9, 1), (3.6, 0)]),
        ]
    children = [
        obj("Backdrop", [image("backdrop.svg", (W, H))]),
        obj("Burst", [image("burst.svg", (700, 700))], position=(0, 0)),
        obj("Style1", [image("sparkles.svg", (560, 260))], position=(0, 10), active=False),
        text_holder(lines),
    ] + pieces
    curves.append(
        curve("Style1", "alpha", [(0, 0), (1.2, 0), (1.5, 1), (2.2, 0.5), (2.8, 1), (FADE_OUT, 1), (LENGTH - 0.2, 0)])
    )
    events = [event(1.2, "EnableStyle1Text", "sparkles"), event(LENGTH, "ClosingTheme")]
    it.prefab(
        obj(it.name, [controller(curves, events), {"type": "AnimationEvents", "fields": {"style": "Style1"}}], children)
    )


# Feather: soft pastel lines with feathers drifting down over them.
def feather():
    it = Intro("FeatherTheme")
    rnd = random.Random(5)
    bokeh = "".join(
        f'<circle cx="{rnd.uniform(0, W):.0f}" cy="{rnd.uniform(0, H):.0f}" r="{rnd.uniform(20, 80):.0f}" '
        f'fill="#FFFFFF" opacity="{rnd.uniform(0.08, 0.25):.2f}"/>'
        for _ in range(22)
    )
    it.art(
        "backdrop.svg",
        svg(
            W,
            H,
            f'<rect width="{W}" height="{H}" fill="url(#bg)"/>{bokeh}',
            '<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FAD7C4"/>'
            '<stop offset="0.5" stop-color="#F2D9E6"/><stop offset="1" stop-color="#DCD3F4"/>'
            "</linearGradient>",
        ),
    )
    barbs = "".join(
        f'<path d="M{45 + 1.5 * math.sin(y / 60):.1f} {y} q{side * 18} {-10} {side * (30 - abs(y - 130) / 8):.1f}'
        f' {-22}"/>'
        for y in range(40, 236, 9)
        for side in (-1, 1)
    )
    it.art(
        "feather.svg",
        svg(
            90,
            260,
            f"""<path d="M45 20 C80 50 84 150 56 236 L34 236 C6 150 10 50 45 20 Z" fill="url(#vane)"/>
<g fill="none" stroke="#D9CCE0" stroke-width="1.2">{barbs}</g>
<path d="M45 14 C50 90 48 180 44 258" fill="none" stroke="#B8A6BE" stroke-width="2.5" stroke-linecap="round"/>""",
            '<linearGradient id="vane" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="0.5" stop-color="#FBF6FF"/><stop offset="1" stop-color="#EDE3F2"/></linearGradient>',
        ),
    )
    lines = [
        obj("Text", [label("With Love", SERIF, 44, (620, 100), "#5A3E5D")], position=(0, 50)),
        obj("Text1", [label("Anna & Raj", SERIF, 32, (540, 96), "#7D6A80")], position=(0, -50)),
    ]
    children = [obj("Backdrop", [image("backdrop.svg", (W, H))]), text_holder(lines)]
    curves = [backdrop("Backdrop"), fade("BG/TextAround/Text", 0.6, 1.4), fade("BG/TextAround/Text1", 1.0, 1.8)]
    drifts = [
        (-200, 0.0, 1.0, 1.0),
        (160, 0.3, 0.8, 0.7),
        (-40, 0.6, 1.2, 0.9),
        (250, 0.9, 0.7, 1.1),
        (-280, 1.2, 0.9, 0.8),
        (60, 1.5, 1.1, 1.2),
        (-140, 1.8, 0.75, 0.6),
    ]
    tints = ["#FFFFFF", "#FFEAF2", "#F1EBFF", "#FFF6E6"]
    for i, (x0, t0, size, sway) in enumerate(drifts):
        name = f"F{i}"
        children.append(
            obj(name, [image("feather.svg", (90 * size, 260 * size), tints[i % len(tints)])], position=(x0, 760))
        )
        xs, ys, rs = [], [], []
        fall = 2.6
        for k in range(14):
            f = k / 13
            t = t0 + 0.3 + fall * f
            phase = 2 * math.pi * 1.3 * f + i
            xs.append((t, x0 + 70 * sway * math.sin(phase)))
            ys.append((t, 760 - 1500 * f))
            rs.append((t, 28 * math.cos(phase)))
        curves += [
            curve(name, "position.x", xs),
            curve(name, "position.y", ys),
            curve(name, "rotation.z", rs),
            curve(name, "alpha", [(0, 0), (t0 + 0.3, 0), (t0 + 0.6, 0.95), (FADE_OUT, 0.95), (LENGTH - 0.2, 0)]),
        ]
    events = [event(LENGTH, "ClosingTheme")]
    it.prefab(obj(it.name, [controller(curves, events), {"type": "AnimationEvents"}], children))


if __name__ == "__main__":
    classic()
    neon_heart()
    travel()
    confetti()
    feather()
