#!/usr/bin/env python3
# Writes the seventeen in-app particle themes (assets/themes/<Name>/: the prefab and its SVG art)
# and the theme panel's prefabs (assets/prefabs/CategoryTab, ThemeOption, ThemePanel, CaptionEditor).
# Usage: tools/make_themes.py   (then look at `zorvane themes -o sheet.png`)
import collections
import json
import math
import os
import subprocess

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.join(REPO, "assets", "themes")
CATALOGUE = os.path.join(REPO, "src", "zorvane", "themes", "ThemeCatalogue.hpp")

# The one list of the in-app themes, in the panel's order: the prefab's folder, the name the host
# opens it by, ParticlesThemeController's opener and border field, the panel icon, the category
# tab, and the end splash's colours (picked from the art: its main colour, a deep shade of it).
Theme = collections.namedtuple("Theme", "folder host opener field icon tab top bottom")
THEMES = [
    Theme("LovelyRain", "Lovely Rain", "OpenLoveRain", "loveRain", "heart.svg", "Love", 0xE0457B, 0x3A0D24),
    Theme("Love", "Love", "OpenLoveCouple", "loveCouple", "couple.svg", "Love", 0xD7263D, 0x35060F),
    Theme(
        "Gokulashtami",
        "Gokulashtami",
        "OpenFestivalJanmashtami",
        "festivalJanmashtami",
        "pot.svg",
        "Festival",
        0x1E88E5,
        0x0B1F4A,
    ),
    Theme("Eid", "Eid", "OpenFestivalEid", "festivalEid", "moon.svg", "Festival", 0x2E9E6A, 0x0A2E22),
    Theme(
        "Mahadev", "Mahadev", "OpenreligiousMahadev", "religiousMahadev", "trishul.svg", "Religious", 0x3949AB, 0x0E1233
    ),
    Theme("Jesus", "Jesus", "OpenreligiousEsu", "religiousEsu", "cross.svg", "Religious", 0xC9A227, 0x2B2208),
    Theme(
        "StarBirthday",
        "Star Birthday",
        "OpenBirthdayStarBaloon",
        "birthdayStarBaloon",
        "bunch.svg",
        "Birthday",
        0xF4B400,
        0x2D1B4E,
    ),
    Theme(
        "NeonBirthday", "Neon Birthday", "OpenBirthdayNeon", "birthdayNeon", "cake.svg", "Birthday", 0xFF2E97, 0x12062B
    ),
    Theme(
        "BirthdayRibbon",
        "Birthday Ribbon",
        "OpenBirthdayRibbon",
        "birthdayRibbon",
        "gift.svg",
        "Birthday",
        0xE53935,
        0x3B0B12,
    ),
    Theme(
        "CandyBirthday",
        "Candy Birthday",
        "OpenBirthdayCandy",
        "birthdayCandy",
        "lolly_pink.svg",
        "Birthday",
        0xF48FB1,
        0x4A1E3A,
    ),
    Theme("DottedBorder", "Dotted Border", "OpenBorderDot", "borderDot", "corner.svg", "Border", 0x26A69A, 0x0A2B28),
    Theme(
        "HeartlyBorder", "Heartly Border", "OpenBorderHeart", "borderHeart", "heart.svg", "Border", 0xEC407A, 0x3D0A1F
    ),
    Theme("TajMahal", "Taj Mahal", "OpenPlacesTajmahal", "placesTajmahal", "taj.svg", "Places", 0xF6D7A7, 0x5A3A1A),
    Theme(
        "EiffelTower", "Eiffel Tower", "OpenPlacesEiffel", "placesEiffel", "eiffel.svg", "Places", 0x8E9AAF, 0x1F2430
    ),
    Theme("Baby", "Baby", "OpenCelebrationBaby", "celebrationBaby", "teddy.svg", "Celebration", 0x81D4FA, 0x1A3A5C),
    Theme(
        "BabyBalloons",
        "Baby Balloons",
        "OpenCelebrationBabyBaloon",
        "celebrationBabyBaloon",
        "bunch.svg",
        "Celebration",
        0xFFB74D,
        0x4E2A0E,
    ),
    Theme("GirlyFashion", "Girly Fashion", "OpenFashionGirl", "fashionGirl", "bag.svg", "Fashion", 0xCE93D8, 0x3A1240),
]
CAPTIONED = set()  # the folders whose prefab has a caption, as write() finds them


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def obj(name, pos=None, comps=None, children=None, active=None, rot=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos) + ([0] if len(pos) == 2 else [])
    if rot is not None:
        o["rotation"] = {"z": rot}
    if scale is not None:
        o["scale"] = list(scale)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def image(sprite, size, color=None, aspect=False):
    f = {"sprite": sprite, "size": list(size)}
    if color:
        f["color"] = color
    if aspect:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def comp(t, **fields):
    c = {"type": t}
    if fields:
        c["fields"] = fields
    return c


def particles(sprite=None, **f):
    fields = dict(f)
    if sprite:
        fields["sprite"] = sprite
    return [{"type": "ParticleSystem", "fields": fields}, {"type": "ParticleSpeedController"}]


def beat_scale(scale=1.1, bias=10):
    return comp(
        "AudioSyncScale",
        bias=bias,
        timeStep=0.3,
        timeToBeat=0.1,
        restSmoothTime=4,
        restScale=[1, 1, 1],
        beatScale=[scale, scale, 1],
    )


def luminance(hex_colour):
    # WCAG's relative luminance of "#RRGGBB..".
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(int(hex_colour[i : i + 2], 16)) for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def outline_for(color):
    # The band around the glyphs that stands out most from their colour, whatever art is behind.
    text = luminance(color)
    dark, light = "#140A1AFF", "#FFFFFFFF"
    return dark if (text + 0.05) / (luminance(dark) + 0.05) >= (1.05 / (text + 0.05)) else light


def caption(text, pos, size=(600, 90), fontSize=52, color="#FFFFFFFF", font="Noto Sans"):
    # Room for two lines of a typed caption (Devanagari and emoji stand taller than Latin).
    size, fontSize = (max(size[0], 460), max(size[1], 150)), min(fontSize, 46)
    return obj(
        "Text",
        pos,
        [
            {
                "type": "RichText",
                "fields": {
                    "text": text,
                    "font": font,
                    "fontSize": fontSize,
                    "size": list(size),
                    "color": color,
                    "outlineColor": outline_for(color),
                    "outlineWidth": 3.5,
                },
            }
        ],
    )


def write(name, children, svgs):
    folder = os.path.join(ROOT, name)
    os.makedirs(folder, exist_ok=True)
    for fname, text in svgs.items():
        open(os.path.join(folder, fname), "w").write(text)
    if any(c["name"] == "Text" for c in children):
        CAPTIONED.add(name)
    prefab = obj(name, comps=[{"type": "ParticleText"}], children=children)
    path = os.path.join(folder, name + ".json")
    open(path, "w").write(json.dumps(prefab))
    subprocess.run(["python3", os.path.join(REPO, "tools", "format_scene.py"), path], check=True)


# Shared small shapes.
HEART = (
    "M32 58 C14 44 4 33 4 21 C4 11 12 5 20 5 C25.5 5 29.5 8 32 13 "
    "C34.5 8 38.5 5 44 5 C52 5 60 11 60 21 C60 33 50 44 32 58 Z"
)


def heart_at(x, y, s, fill, extra=""):
    return f'<path transform="translate({x} {y}) scale({s}) translate(-32 -32)" d="{HEART}" fill="{fill}" {extra}/>'


def star_path(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


SPARKLE = svg(
    64,
    64,
    '<circle cx="32" cy="32" r="30" fill="url(#g)"/><path d="M32 2 C34 24 40 30 62 32 C40 34 34 40 32 62 C30 40 24'
    ' 34 2 32 C24 30 30 24 32 2 Z" fill="#FFFFFF"/>',
    '<radialGradient id="g"><stop offset="0" stop-color="#FFFFFF" stop-opacity="0.7"/><stop offset="1"'
    ' stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>',
)


def band(c1, c2, a1=0.0, a2=0.9, h=300, flip=False):
    """A vertical gradient band, transparent toward the photo."""
    s1, s2 = (
        f'<stop offset="0" stop-color="{c1}" stop-opacity="{a1}"/>',
        f'<stop offset="1" stop-color="{c2}" stop-opacity="{a2}"/>',
    )
    y1, y2 = (1, 0) if flip else (0, 1)
    return svg(
        720,
        h,
        f'<rect width="720" height="{h}" fill="url(#b)"/>',
        f'<linearGradient id="b" x1="0" y1="{y1}" x2="0" y2="{y2}">{s1}{s2}</linearGradient>',
    )


def strips(name, thickness, draw, comps=None, sprite_prefix=None):
    """A frame cut into four edge strips (top, bottom, left, right), so the transparent middle
    costs nothing to draw. `draw(x0, y0)` returns the frame's shapes shifted by (-x0, -y0)."""
    t = thickness
    parts = [
        ("Top", 0, 0, 720, t),
        ("Bottom", 0, 1280 - t, 720, t),
        ("Left", 0, t, t, 1280 - 2 * t),
        ("Right", 720 - t, t, t, 1280 - 2 * t),
    ]
    svgs, children = {}, []
    for label, x0, y0, w, h in parts:
        fname = f"{sprite_prefix or name.lower()}_{label.lower()}.svg"
        svgs[fname] = svg(w, h, f'<g transform="translate({-x0} {-y0})">{draw()}</g>')
        cx, cy = x0 + w / 2 - 360, 640 - (y0 + h / 2)
        children.append(obj(label, (cx, cy), [image(f"{fname}@{w}x{h}", (w, h))] + [dict(c) for c in (comps or [])]))
    return svgs, children


def lovely_rain():
    """1. Lovely Rain: a pink cloud at the top raining hearts, a heart-strewn ground at the bottom."""
    cloud = svg(
        720,
        230,
        '<g fill="url(#c)"><circle cx="120" cy="130" r="80"/><circle cx="240" cy="104" r="90"/><circle cx="370"'
        ' cy="112" r="98"/>'
        '<circle cx="500" cy="100" r="86"/><circle cx="620" cy="130" r="80"/><rect x="60" y="110" width="620"'
        ' height="90" rx="45"/></g>'
        + heart_at(250, 95, 0.7, "#FFFFFF", 'fill-opacity="0.55"')
        + heart_at(470, 90, 0.55, "#FFFFFF", 'fill-opacity="0.5"'),
        '<linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF2F6"/><stop offset="1"'
        ' stop-color="#FF9CBB"/></linearGradient>',
    )
    ground = svg(
        720,
        200,
        '<path d="M0 90 Q180 40 360 80 T720 70 V200 H0 Z" fill="url(#g)"/>'
        + heart_at(90, 120, 0.9, "#E8436F")
        + heart_at(190, 140, 0.6, "#FF7FA3")
        + heart_at(560, 125, 0.8, "#E8436F")
        + heart_at(650, 150, 0.55, "#FF9CBB")
        + heart_at(380, 150, 0.5, "#FFC2D4"),
        '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF8FB1"'
        ' stop-opacity="0.85"/><stop offset="1" stop-color="#B0204F" stop-opacity="0.95"/></linearGradient>',
    )
    heart = svg(
        64,
        64,
        f'<path d="{HEART}" fill="url(#f)"/><ellipse cx="20" cy="18" rx="6" ry="3.5" fill="#FFFFFF"'
        f' fill-opacity="0.6" transform="rotate(-30 20 18)"/>',
        '<radialGradient id="f" cx="0.4" cy="0.35" r="0.75"><stop offset="0" stop-color="#FFE3EC"/><stop'
        ' offset="0.55" stop-color="#FF6F98"/><stop offset="1" stop-color="#D62B5B"/></radialGradient>',
    )
    drop = svg(
        32,
        64,
        '<path d="M16 2 C22 22 30 34 30 46 A14 14 0 0 1 2 46 C2 34 10 22 16 2 Z" fill="#FFFFFF" fill-opacity="0.8"/>',
    )
    write(
        "LovelyRain",
        [
            obj(
                "Rain",
                (0, 520),
                particles(
                    "heart.svg@64x64",
                    emissionRate=6,
                    maxParticles=100,
                    startLifetimeMin=6,
                    startLifetimeMax=7,
                    startSpeedMin=150,
                    startSpeedMax=230,
                    startSizeMin=18,
                    startSizeMax=40,
                    shape="Edge",
                    shapeScale=[640, 1, 1],
                    shapeAngle=6,
                    startRotationMin=-25,
                    startRotationMax=25,
                    startColorMin=[1, 0.8, 0.87, 1],
                    startColorMax=[1, 1, 1, 1],
                    gravity=[0, -20, 0],
                ),
                rot=180,
            ),
            obj(
                "Drops",
                (0, 500),
                particles(
                    "drop.svg@32x64",
                    emissionRate=14,
                    maxParticles=140,
                    startLifetimeMin=3,
                    startLifetimeMax=4,
                    startSpeedMin=320,
                    startSpeedMax=420,
                    startSizeMin=14,
                    startSizeMax=22,
                    shape="Edge",
                    shapeScale=[660, 1, 1],
                    shapeAngle=2,
                    startColorMin=[1, 0.75, 0.85, 0.6],
                    startColorMax=[1, 1, 1, 0.9],
                ),
                rot=180,
            ),
            obj(
                "Cloud",
                (0, 530),
                [image("cloud.svg@720x230", (720, 230)), comp("BackForthMove", valueofX=24, speed=0.6)],
            ),
            obj("Ground", (0, -540), [image("ground.svg@720x200", (720, 200))]),
            caption("Lovely Rain", (0, -430), size=(440, 90), fontSize=56, color="#FFFFFFFF", font="Noto Serif"),
        ],
        {"cloud.svg": cloud, "ground.svg": ground, "heart.svg": heart, "drop.svg": drop},
    )


def love():
    """2. Love: a couple's silhouette at sunset with hearts floating up, a beating heart above."""
    couple = svg(
        360,
        300,
        # man (left) and woman (right) holding hands, one silhouette colour
        '<g fill="#3A1030">'
        '<circle cx="120" cy="62" r="28"/><path d="M88 100 Q120 88 152 100 L160 190 L150 300 H128 L122 210 L116 300'
        ' H94 L86 190 Z"/>'
        '<circle cx="236" cy="70" r="25"/><path d="M220 96 Q238 88 254 96 L262 150 L300 290 H176 L212 150 Z"/>'
        '<path d="M152 110 Q185 150 222 110 L226 122 Q185 168 150 124 Z"/>'
        '<path d="M212 60 Q236 20 262 64 Q270 110 258 140 L252 96 Q236 86 222 96 Z"/></g>'
        + heart_at(180, 30, 0.55, "#FF4F7B"),
    )
    sunset = svg(
        720,
        300,
        '<rect width="720" height="300" fill="url(#s)"/><circle cx="360" cy="170" r="110" fill="#FFB36B"'
        ' fill-opacity="0.75"/>',
        '<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF7A8A" stop-opacity="0"/>'
        '<stop offset="0.5" stop-color="#FF6F7F" stop-opacity="0.75"/><stop offset="1" stop-color="#6B1E4A"'
        ' stop-opacity="0.95"/></linearGradient>',
    )
    big = svg(
        160,
        160,
        f'<g transform="scale(2.5)"><path d="{HEART}" fill="url(#h)"/></g>',
        '<radialGradient id="h" cx="0.4" cy="0.35" r="0.8"><stop offset="0" stop-color="#FF9DB6"/><stop offset="1"'
        ' stop-color="#D0103A"/></radialGradient>',
    )
    write(
        "Love",
        [
            obj("Sunset", (0, -490), [image("sunset.svg@720x300", (720, 300))]),
            obj(
                "Hearts",
                (0, -660),
                particles(
                    "heart.svg@64x64",
                    emissionRate=7,
                    maxParticles=90,
                    startLifetimeMin=7,
                    startLifetimeMax=9,
                    startSpeedMin=70,
                    startSpeedMax=130,
                    startSizeMin=18,
                    startSizeMax=48,
                    shape="Edge",
                    shapeScale=[700, 1, 1],
                    shapeAngle=12,
                    startRotationMin=-20,
                    startRotationMax=20,
                    startColorMin=[1, 0.55, 0.7, 0.85],
                    startColorMax=[1, 1, 1, 1],
                ),
            ),
            obj("Couple", (0, -490), [image("couple.svg@360x300", (360, 300))]),
            obj(
                "BeatHeart",
                (0, 540),
                [beat_scale(1.15)],
                children=[obj("Heart", comps=[image("big_heart.svg@160x160", (150, 150)), comp("ZoomInZoomOut")])],
            ),
            caption("Forever Us", (0, 420), fontSize=50, color="#FFE3ECFF", font="Noto Serif"),
        ],
        {
            "couple.svg": couple,
            "sunset.svg": sunset,
            "big_heart.svg": big,
            "heart.svg": open(os.path.join(ROOT, "LovelyRain", "heart.svg")).read(),
        },
    )


def gokulashtami():
    """3. Gokulashtami: a flute and peacock feather at the bottom, a butter pot, feathers swaying above."""
    feather = svg(
        120,
        360,
        '<path d="M60 360 Q58 200 60 40" stroke="#6B8E23" stroke-width="4" fill="none"/>'
        '<ellipse cx="60" cy="110" rx="52" ry="100" fill="#2E8B57"/><ellipse cx="60" cy="100" rx="34" ry="62"'
        ' fill="#1FA3A3"/>'
        '<ellipse cx="60" cy="96" rx="22" ry="34" fill="#D4A017"/><ellipse cx="60" cy="92" rx="14" ry="20"'
        ' fill="#1B3A8C"/>'
        '<ellipse cx="60" cy="90" rx="7" ry="10" fill="#0B1A4A"/>',
    )
    flute = svg(
        600,
        200,
        '<g transform="rotate(-12 300 100)"><rect x="30" y="88" width="540" height="26" rx="13" fill="url(#b)"/>'
        '<g fill="#5A3A12"><circle cx="170" cy="101" r="5"/><circle cx="215" cy="101" r="5"/><circle cx="260"'
        ' cy="101" r="5"/><circle cx="305" cy="101" r="5"/><circle cx="350" cy="101" r="5"/><circle cx="460" cy="101"'
        ' r="6"/></g>'
        '<rect x="110" y="86" width="10" height="30" fill="#C0392B"/><rect x="400" y="86" width="10" height="30"'
        ' fill="#C0392B"/>'
        '<path d="M115 114 Q105 150 92 178 M115 114 Q120 152 118 186" stroke="#E74C3C" stroke-width="5" fill="none"/>'
        '<circle cx="92" cy="180" r="8" fill="#F1C40F"/><circle cx="118" cy="188" r="8" fill="#F1C40F"/></g>',
        '<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F3D28A"/><stop offset="1"'
        ' stop-color="#B8862B"/></linearGradient>',
    )
    pot = svg(
        200,
        200,
        '<path d="M52 70 Q20 110 40 160 Q70 196 100 196 Q130 196 160 160 Q180 110 148 70 Z" fill="url(#p)"/>'
        '<rect x="54" y="56" width="92" height="20" rx="8" fill="#8E3B12"/>'
        '<path d="M48 118 H152" stroke="#F1C40F" stroke-width="8"/><g fill="#C0392B"><circle cx="70" cy="118" r="5"/>'
        '<circle cx="100" cy="118" r="5"/><circle cx="130" cy="118" r="5"/></g>'
        '<path d="M58 58 Q60 22 100 18 Q142 22 142 58 Q120 46 100 52 Q80 46 58 58 Z" fill="#FFF8E7"/>'
        '<path d="M142 58 Q150 76 144 96 Q138 80 132 62 Z" fill="#FFF8E7"/>',
        '<radialGradient id="p" cx="0.35" cy="0.35" r="0.8"><stop offset="0" stop-color="#E07B39"/><stop offset="1"'
        ' stop-color="#8E3B12"/></radialGradient>',
    )
    night_band = svg(
        720,
        260,
        '<rect width="720" height="260" fill="url(#y)"/>',
        '<linearGradient id="y" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1B3A8C" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#0B1A4A" stop-opacity="0.9"/></linearGradient>',
    )
    write(
        "Gokulashtami",
        [
            obj("Night", (0, -510), [image("band.svg@720x260", (720, 260))]),
            obj(
                "Petals",
                (0, 660),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=10,
                    maxParticles=120,
                    startLifetimeMin=6,
                    startLifetimeMax=8,
                    startSpeedMin=60,
                    startSpeedMax=110,
                    startSizeMin=10,
                    startSizeMax=26,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=20,
                    startColorMin=[1, 0.7, 0.1, 0.9],
                    startColorMax=[1, 0.95, 0.6, 1],
                ),
                rot=180,
            ),
            obj(
                "FeatherLeftHook",
                (-300, 660),
                [comp("PendulumLeft", angle=10, speed=1.2)],
                children=[obj("Feather", (0, -170), [image("feather.svg@120x360", (110, 330))], rot=-15)],
            ),
            obj(
                "FeatherRightHook",
                (300, 660),
                [comp("PendulumRight", angle=10, speed=1.2)],
                children=[obj("Feather", (0, -170), [image("feather.svg@120x360", (110, 330))], rot=15)],
            ),
            obj("Flute", (-70, -520), [image("flute.svg@600x200", (600, 200)), beat_scale(1.06)]),
            obj(
                "Pot", (250, -500), [image("pot.svg@200x200", (190, 190)), comp("BackForthMove", valueofY=8, speed=1.5)]
            ),
            caption("Happy Janmashtami", (0, 450), fontSize=50, color="#FFD54AFF", font="Noto Serif"),
        ],
        {"feather.svg": feather, "flute.svg": flute, "pot.svg": pot, "band.svg": night_band, "sparkle.svg": SPARKLE},
    )


def eid():
    """4. Eid: crescent and star, hanging lanterns, twinkling stars, a mosque skyline at the bottom."""
    moon = svg(
        220,
        220,
        '<circle cx="110" cy="110" r="100" fill="url(#g)"/>'
        '<path d="M120 30 A80 80 0 1 0 180 160 A64 64 0 1 1 120 30 Z" fill="#F6D365"/>'
        f'<path d="{star_path(160, 92, 22)}" fill="#FFF3C4"/>',
        '<radialGradient id="g"><stop offset="0.3" stop-color="#FFE9A8" stop-opacity="0.45"/><stop offset="1"'
        ' stop-color="#FFE9A8" stop-opacity="0"/></radialGradient>',
    )
    lantern = svg(
        100,
        230,
        '<path d="M50 0 V40" stroke="#D4AF37" stroke-width="3"/>'
        '<path d="M34 40 H66 L72 58 H28 Z" fill="#B8860B"/>'
        '<path d="M28 58 H72 Q90 110 72 170 H28 Q10 110 28 58 Z" fill="#1E6F5C" stroke="#D4AF37" stroke-width="4"/>'
        '<path d="M38 70 H62 Q74 112 62 160 H38 Q26 112 38 70 Z" fill="#FFD36B" fill-opacity="0.9"/>'
        '<path d="M50 74 V156 M36 112 H64" stroke="#B8860B" stroke-width="3"/>'
        '<path d="M28 170 H72 L60 190 H40 Z" fill="#B8860B"/><circle cx="50" cy="200" r="8" fill="#D4AF37"/>',
    )
    mosque = svg(
        720,
        300,
        '<g fill="#0F2A3D">'
        '<path d="M0 300 V200 H720 V300 Z"/>'
        '<path d="M270 200 Q270 110 360 80 Q450 110 450 200 Z"/><rect x="356" y="50" width="8" height="34"/>'
        '<path d="M160 200 Q160 150 205 132 Q250 150 250 200 Z"/><path d="M470 200 Q470 150 515 132 Q560 150 560 200'
        ' Z"/>'
        '<rect x="90" y="70" width="26" height="130"/><path d="M84 76 L103 30 L122 76 Z"/>'
        '<rect x="604" y="70" width="26" height="130"/><path d="M598 76 L617 30 L636 76 Z"/></g>'
        '<g fill="none" stroke="#D4AF37" stroke-width="3"><path d="M270 200 Q270 110 360 80 Q450 110 450 200"/>'
        '<path d="M160 200 Q160 150 205 132 Q250 150 250 200"/><path d="M470 200 Q470 150 515 132 Q560 150 560 200"/>'
        "</g>"
        '<path d="M352 36 A10 10 0 1 0 366 50 A8 8 0 1 1 352 36 Z" fill="#D4AF37"/>'
        '<g fill="#FFD36B"><rect x="340" y="160" width="14" height="24" rx="7"/><rect x="366" y="160" width="14"'
        ' height="24" rx="7"/>'
        '<rect x="196" y="170" width="12" height="20" rx="6"/><rect x="508" y="170" width="12" height="20" rx="6"/>'
        "</g>",
    )
    sky = band("#0B1C3A", "#0B1C3A", 0.9, 0.0, 320)

    def lantern_hook(name, x, y, length, left):
        return obj(
            name,
            (x, y),
            [comp("PendulumLeft" if left else "PendulumRight", angle=7, speed=1.3)],
            children=[obj("Lantern", (0, -length), [image("lantern.svg@100x230", (80, 184))])],
        )

    write(
        "Eid",
        [
            obj("Sky", (0, 480), [image("sky.svg@720x320", (720, 320))]),
            obj(
                "Stars",
                (0, 500),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=10,
                    maxParticles=80,
                    startLifetimeMin=1.5,
                    startLifetimeMax=3,
                    startSpeedMin=2,
                    startSpeedMax=8,
                    startSizeMin=8,
                    startSizeMax=22,
                    shape="Box",
                    shapeScale=[720, 280, 1],
                    shapeAngle=180,
                    startColorMin=[1, 0.85, 0.5, 0.9],
                    startColorMax=[1, 1, 1, 1],
                ),
            ),
            obj("Moon", (0, 520), [image("moon.svg@220x220", (220, 220)), beat_scale(1.08)]),
            lantern_hook("LanternHook1", 120, 640, 110, True),
            lantern_hook("LanternHook2", 220, 640, 170, False),
            lantern_hook("LanternHook3", 310, 640, 100, True),
            obj("Mosque", (0, -490), [image("mosque.svg@720x300", (720, 300))]),
            caption("Eid Mubarak", (0, -430), size=(440, 80), fontSize=50, color="#F6D365FF", font="Noto Serif"),
        ],
        {"moon.svg": moon, "lantern.svg": lantern, "mosque.svg": mosque, "sky.svg": sky, "sparkle.svg": SPARKLE},
    )


def mahadev():
    """5. Mahadev: a trident with a damru and a crescent, Kailash at the bottom, light drifting upward."""
    trishul = svg(
        200,
        460,
        '<rect x="94" y="120" width="12" height="340" rx="5" fill="url(#m)"/>'
        '<path d="M100 10 L114 60 L108 140 H92 L86 60 Z" fill="url(#m)"/>'
        '<path d="M40 40 Q36 120 92 140 H108 Q164 120 160 40 L150 50 Q150 112 108 124 H92 Q50 112 50 50 Z"'
        ' fill="url(#m)"/>'
        '<path d="M40 40 L30 20 L54 34 Z M160 40 L170 20 L146 34 Z" fill="url(#m)"/>'
        '<path d="M76 190 L124 190 L104 218 L124 246 H76 L96 218 Z" fill="#8B4513" stroke="#F4C430" stroke-width="3"/>'
        '<path d="M124 200 Q150 214 140 236" stroke="#F4C430" stroke-width="3" fill="none"/>'
        '<path d="M88 150 H112 M88 160 H112" stroke="#FF8C00" stroke-width="4"/>',
        '<linearGradient id="m" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#C9CED6"/><stop'
        ' offset="0.5" stop-color="#FFFFFF"/><stop offset="1" stop-color="#8E96A3"/></linearGradient>',
    )
    crescent = svg(
        160,
        160,
        '<circle cx="80" cy="80" r="76" fill="url(#g)"/><path d="M60 24 A58 58 0 1 0 136 104 A46 46 0 1 1 60 24 Z"'
        ' fill="#EAF2FF"/>',
        '<radialGradient id="g"><stop offset="0.3" stop-color="#BFD9FF" stop-opacity="0.5"/><stop offset="1"'
        ' stop-color="#BFD9FF" stop-opacity="0"/></radialGradient>',
    )
    kailash = svg(
        720,
        300,
        '<path d="M0 300 V190 L120 120 L200 170 L330 40 L420 130 L500 90 L720 210 V300 Z" fill="#1D2F5A"/>'
        '<path d="M330 40 L372 82 L352 78 L340 96 L318 74 L300 70 Z" fill="#F2F6FF"/><path d="M500 90 L530 106 L508'
        ' 110 L494 100 Z" fill="#F2F6FF"/>'
        '<path d="M0 300 V240 Q180 200 360 236 T720 232 V300 Z" fill="#13203F"/>',
    )
    glow = svg(
        200,
        200,
        '<circle cx="100" cy="100" r="98" fill="url(#g)"/>',
        '<radialGradient id="g"><stop offset="0" stop-color="#FFB347" stop-opacity="0.8"/><stop offset="1"'
        ' stop-color="#FFB347" stop-opacity="0"/></radialGradient>',
    )
    write(
        "Mahadev",
        [
            obj("Sky", (0, 490), [image("sky.svg@720x300", (720, 300))]),
            obj("Kailash", (0, -490), [image("kailash.svg@720x300", (720, 300))]),
            obj(
                "Light",
                (0, -640),
                particles(
                    None,
                    emissionRate=12,
                    maxParticles=120,
                    startLifetimeMin=5,
                    startLifetimeMax=8,
                    startSpeedMin=40,
                    startSpeedMax=90,
                    startSizeMin=10,
                    startSizeMax=30,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=15,
                    startColorMin=[1, 0.55, 0.1, 0.8],
                    startColorMax=[1, 0.95, 0.7, 0.9],
                ),
            ),
            obj("Glow", (-250, -330), [image("glow.svg@200x200", (260, 260)), comp("Blink")]),
            obj("Trishul", (-250, -400), [image("trishul.svg@200x460", (180, 414)), beat_scale(1.06)]),
            obj(
                "Crescent",
                (240, 530),
                [image("crescent.svg@160x160", (150, 150)), comp("PendulumLeft", angle=6, speed=0.8)],
            ),
            caption("Har Har Mahadev", (0, 450), size=(460, 80), fontSize=46, color="#FFB347FF", font="Noto Serif"),
        ],
        {
            "trishul.svg": trishul,
            "crescent.svg": crescent,
            "kailash.svg": kailash,
            "glow.svg": glow,
            "sky.svg": band("#1D2F5A", "#1D2F5A", 0.95, 0.0, 300),
        },
    )


def jesus():
    """6. Jesus: a cross in turning rays of light, doves in flight, soft light falling."""
    wedges = "".join(
        f'<path d="M360 360 L{360 + 380 * math.cos(math.radians(a - 5)):.0f}'
        f" {360 + 380 * math.sin(math.radians(a - 5)):.0f} L{360 + 380 * math.cos(math.radians(a + 5)):.0f}"
        f' {360 + 380 * math.sin(math.radians(a + 5)):.0f} Z"/>'
        for a in range(0, 360, 20)
    )
    rays = svg(
        720,
        720,
        f'<circle cx="360" cy="360" r="360" fill="url(#r)"/><g fill="url(#r)">{wedges}</g>',
        '<radialGradient id="r"><stop offset="0" stop-color="#FFF6D5" stop-opacity="0.9"/><stop offset="0.6"'
        ' stop-color="#FFE8A3" stop-opacity="0.25"/><stop offset="1" stop-color="#FFE8A3" stop-opacity="0"/>'
        "</radialGradient>",
    )
    cross = svg(
        140,
        220,
        '<path d="M56 0 H84 V52 H136 V80 H84 V220 H56 V80 H4 V52 H56 Z" fill="url(#c)" stroke="#FFFFFF"'
        ' stroke-width="3"/>',
        '<linearGradient id="c" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#FFF3C4"/><stop offset="1"'
        ' stop-color="#D4A017"/></linearGradient>',
    )
    dove = svg(
        140,
        100,
        '<path d="M20 60 Q50 40 80 52 Q100 30 136 14 Q118 50 96 62 Q110 70 120 84 Q92 80 78 72 Q50 84 20 60 Z"'
        ' fill="#FFFFFF"/>'
        '<path d="M54 52 Q40 10 70 2 Q70 30 82 50 Z" fill="#F2F2F2"/><circle cx="30" cy="56" r="2.5" fill="#333"/>'
        '<path d="M18 58 L8 60 L18 63 Z" fill="#F4A460"/>',
    )
    write(
        "Jesus",
        [
            obj("Sky", (0, 480), [image("sky.svg@720x320", (720, 320))]),
            obj("Rays", (0, 500), [image("rays.svg@500x500", (500, 500)), comp("RotateImage", speed=8)]),
            obj(
                "Light",
                (0, 660),
                particles(
                    None,
                    emissionRate=10,
                    maxParticles=120,
                    startLifetimeMin=7,
                    startLifetimeMax=9,
                    startSpeedMin=50,
                    startSpeedMax=100,
                    startSizeMin=8,
                    startSizeMax=22,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=15,
                    startColorMin=[1, 0.9, 0.6, 0.7],
                    startColorMax=[1, 1, 1, 0.9],
                ),
                rot=180,
            ),
            obj("Cross", (0, 500), [image("cross.svg@140x220", (130, 204)), beat_scale(1.06)]),
            obj(
                "Dove1",
                (-220, 420),
                [image("dove.svg@140x100", (120, 86)), comp("BackForthMove", valueofX=30, valueofY=20, speed=1.1)],
            ),
            obj(
                "Dove2",
                (220, 440),
                [image("dove.svg@140x100", (100, 72)), comp("BackForthMove", valueofX=-30, valueofY=16, speed=0.9)],
                scale=(-1, 1, 1),
            ),
            obj("Clouds", (0, -520), [image("clouds.svg@720x260", (720, 260))]),
            caption("God Bless", (0, -430), size=(440, 90), fontSize=54, color="#8A6A10FF", font="Noto Serif"),
        ],
        {
            "rays.svg": rays,
            "cross.svg": cross,
            "dove.svg": dove,
            "sky.svg": band("#8FB8E8", "#8FB8E8", 0.9, 0.0, 320),
            "clouds.svg": svg(
                720,
                260,
                '<g fill="#FFFFFF" fill-opacity="0.92"><circle cx="90" cy="150" r="90"/><circle cx="230" cy="110"'
                ' r="100"/><circle cx="380" cy="140" r="110"/><circle cx="520" cy="105" r="95"/><circle cx="650"'
                ' cy="150" r="90"/><rect y="150" width="720" height="110"/></g>',
            ),
        },
    )


def star_birthday():
    """7. Star Birthday: gold and pink star balloons rising, a bunch swaying at the top."""
    starb = svg(
        96,
        150,
        f'<path d="M48 104 Q40 124 52 150" stroke="#FFFFFF" stroke-width="2" fill="none" stroke-opacity="0.8"/>'
        f'<path d="{star_path(48, 54, 46, 0.5)}" fill="url(#s)" stroke="#FFFFFF" stroke-width="2"'
        f' stroke-linejoin="round"/>'
        f'<path d="M30 40 Q40 26 52 22" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" fill="none"'
        f' stroke-opacity="0.7"/>',
        '<linearGradient id="s" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop'
        ' offset="0.45" stop-color="#E6E6E6"/><stop offset="1" stop-color="#9A9A9A"/></linearGradient>',
    )
    bunch = svg(
        240,
        330,
        f'<path d="M120 330 L60 120 M120 330 L130 90 M120 330 L190 150" stroke="#FFFFFF" stroke-width="2"'
        f' stroke-opacity="0.8"/>'
        f'<path d="{star_path(60, 90, 55, 0.5)}" fill="#F7C948" stroke="#FFF6D5" stroke-width="3"/>'
        f'<path d="{star_path(190, 120, 48, 0.5)}" fill="#FF6FA8" stroke="#FFD6E8" stroke-width="3"/>'
        f'<path d="{star_path(130, 56, 52, 0.5)}" fill="#B794F6" stroke="#EDE1FF" stroke-width="3"/>',
    )
    write(
        "StarBirthday",
        [
            obj("Top", (0, 490), [image("band.svg@720x300", (720, 300))]),
            obj("Bottom", (0, -490), [image("bottom.svg@720x300", (720, 300))]),
            obj(
                "Balloons",
                (0, -700),
                particles(
                    "star_balloon.svg@96x150",
                    emissionRate=2.2,
                    maxParticles=50,
                    startLifetimeMin=9,
                    startLifetimeMax=11,
                    startSpeedMin=110,
                    startSpeedMax=160,
                    startSizeMin=70,
                    startSizeMax=120,
                    shape="Edge",
                    shapeScale=[700, 1, 1],
                    shapeAngle=8,
                    startRotationMin=-12,
                    startRotationMax=12,
                    startColorMin=[1, 0.78, 0.25, 1],
                    startColorMax=[1, 0.55, 0.8, 1],
                ),
            ),
            obj(
                "BunchHook",
                (240, 360),
                [comp("PendulumRight", angle=6, speed=1.1)],
                children=[obj("Bunch", (0, 130), [image("bunch.svg@240x330", (210, 290))])],
            ),
            obj(
                "Confetti",
                (0, 660),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=8,
                    maxParticles=80,
                    startLifetimeMin=5,
                    startLifetimeMax=7,
                    startSpeedMin=100,
                    startSpeedMax=180,
                    startSizeMin=10,
                    startSizeMax=22,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=15,
                    startColorMin=[1, 0.85, 0.3, 1],
                    startColorMax=[1, 1, 1, 1],
                ),
                rot=180,
            ),
            caption("Happy Birthday", (-70, 450), size=(480, 90), fontSize=56, color="#F7C948FF", font="Noto Serif"),
        ],
        {
            "star_balloon.svg": starb,
            "bunch.svg": bunch,
            "band.svg": band("#2B1B5A", "#2B1B5A", 0.95, 0.0),
            "bottom.svg": band("#2B1B5A", "#2B1B5A", 0.0, 0.9),
            "sparkle.svg": SPARKLE,
        },
    )


def neon_birthday():
    """8. Neon Birthday: a glowing neon sign and a neon frame that pulse with the beat; no caption."""
    neon_filter = (
        '<filter id="glow" x="-20%" y="-40%" width="140%" height="180%"><feGaussianBlur stdDeviation="6" result="b"/>'
        '<feMerge><feMergeNode in="b"/><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )
    sign = svg(
        660,
        300,
        '<g filter="url(#glow)" font-family="Noto Sans" font-weight="bold" text-anchor="middle" fill="none"'
        ' stroke-linejoin="round">'
        '<text x="330" y="120" font-size="104" font-style="italic" stroke="#FF4FD8" stroke-width="5">Happy</text>'
        '<text x="330" y="250" font-size="96" stroke="#3CF2FF" stroke-width="5">Birthday</text>'
        '<path d="M70 150 H590" stroke="#FFE14F" stroke-width="4" stroke-linecap="round"/></g>'
        '<g font-family="Noto Sans" font-weight="bold" text-anchor="middle" fill="none">'
        '<text x="330" y="120" font-size="104" font-style="italic" stroke="#FFE6FA" stroke-width="1.5">Happy</text>'
        '<text x="330" y="250" font-size="96" stroke="#E6FDFF" stroke-width="1.5">Birthday</text></g>',
        neon_filter,
    )

    def frame_shapes():
        return (
            '<g filter="url(#glow)" fill="none" stroke-width="7">'
            '<rect x="22" y="22" width="676" height="1236" rx="40" stroke="#FF4FD8"/>'
            '<rect x="44" y="44" width="632" height="1192" rx="28" stroke="#3CF2FF" stroke-dasharray="40 22"/></g>'
        )

    frame_svgs, frame_children = strips("Frame", 76, frame_shapes, comps=[comp("Blink")], sprite_prefix="frame")
    frame_svgs = {
        k: v.replace("<svg ", "<svg ", 1).replace("<g transform", "<defs>" + neon_filter + "</defs><g transform", 1)
        for k, v in frame_svgs.items()
    }
    write(
        "NeonBirthday",
        [
            obj("Dark", (0, 480), [image("band.svg@720x320", (720, 320))]),
            obj("Frame", (0, 0), children=frame_children),
            obj(
                "Sparks",
                (0, -660),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=10,
                    maxParticles=90,
                    startLifetimeMin=4,
                    startLifetimeMax=6,
                    startSpeedMin=80,
                    startSpeedMax=160,
                    startSizeMin=10,
                    startSizeMax=26,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=20,
                    startColorMin=[1, 0.3, 0.85, 1],
                    startColorMax=[0.25, 0.95, 1, 1],
                ),
            ),
            obj("Sign", (0, 480), [image("sign.svg@660x300", (620, 282)), beat_scale(1.08)]),
            obj("Cake", (0, -500), [image("cake.svg@240x220", (230, 210)), comp("ZoomInZoomOut")]),
        ],
        {
            **frame_svgs,
            "sign.svg": sign,
            "band.svg": band("#0A0A18", "#0A0A18", 0.95, 0.0, 320),
            "sparkle.svg": SPARKLE,
            "cake.svg": svg(
                240,
                220,
                '<g filter="url(#glow)" fill="none" stroke-width="5" stroke-linecap="round">'
                '<path d="M40 200 H200 V120 H40 Z" stroke="#FF4FD8"/><path d="M40 150 Q70 170 100 150 T160 150 T200'
                ' 150" stroke="#3CF2FF"/>'
                '<path d="M80 120 V80 M120 120 V70 M160 120 V80" stroke="#FFE14F"/>'
                '<path d="M80 66 Q72 56 80 44 Q88 56 80 66 Z M120 56 Q112 46 120 34 Q128 46 120 56 Z M160 66 Q152 56'
                ' 160 44 Q168 56 160 66 Z" stroke="#FF9F40"/></g>',
                neon_filter,
            ),
        },
    )


def birthday_ribbon():
    """9. Birthday Ribbon: curled streamers and bunting at the top, confetti falling, a gift at the bottom."""
    cols = ["#FF5C8A", "#FFC53D", "#4DD4AC", "#5B8DEF", "#B36BF2"]
    streamers = "".join(
        f'<path d="M{x} 0 q30 40 0 80 t0 80 t0 80" stroke="{cols[i % 5]}" stroke-width="9" fill="none"'
        f' stroke-linecap="round"/>'
        for i, x in enumerate([40, 150, 570, 680])
    )
    flags = "".join(
        f'<path d="M{120 + i * 60} {28 + 14 * (1 - ((i - 4) / 4) ** 2)} l60 {0} l-30 56 Z" fill="{cols[i % 5]}"/>'
        for i in range(8)
    )
    ribbons = svg(
        720, 280, f'<path d="M110 28 Q360 70 610 28" stroke="#FFFFFF" stroke-width="3" fill="none"/>{flags}{streamers}'
    )
    gift = svg(
        200,
        200,
        '<rect x="20" y="80" width="160" height="110" rx="8" fill="#5B8DEF"/><rect x="10" y="60" width="180"'
        ' height="34" rx="6" fill="#4A78D6"/>'
        '<rect x="88" y="60" width="24" height="130" fill="#FFC53D"/>'
        '<path d="M100 60 Q60 10 50 40 Q44 64 100 60 Q140 64 150 40 Q140 10 100 60 Z" fill="#FF5C8A"/>',
    )
    confetti = svg(24, 40, '<rect width="24" height="40" rx="3" fill="#FFFFFF"/>')
    write(
        "BirthdayRibbon",
        [
            obj(
                "Ribbons",
                (0, 500),
                [image("ribbons.svg@720x280", (720, 280)), comp("BackForthMove", valueofY=10, speed=1.4)],
            ),
            obj(
                "Confetti",
                (0, 650),
                particles(
                    "confetti.svg@24x40",
                    emissionRate=22,
                    maxParticles=220,
                    startLifetimeMin=5,
                    startLifetimeMax=7,
                    startSpeedMin=120,
                    startSpeedMax=220,
                    startSizeMin=12,
                    startSizeMax=22,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=25,
                    startRotationMin=0,
                    startRotationMax=360,
                    startColorMin=[1, 0.3, 0.55, 1],
                    startColorMax=[0.3, 0.85, 0.7, 1],
                ),
                rot=180,
            ),
            obj(
                "Dots",
                (0, 650),
                particles(
                    None,
                    emissionRate=12,
                    maxParticles=120,
                    startLifetimeMin=5,
                    startLifetimeMax=7,
                    startSpeedMin=100,
                    startSpeedMax=180,
                    startSizeMin=10,
                    startSizeMax=18,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=25,
                    startColorMin=[1, 0.77, 0.24, 1],
                    startColorMax=[0.36, 0.55, 0.94, 1],
                ),
                rot=180,
            ),
            obj("Bottom", (0, -510), [image("bottom.svg@720x260", (720, 260))]),
            obj("Gift", (-240, -500), [image("gift.svg@200x200", (180, 180)), beat_scale(1.1)]),
            caption("Happy Birthday", (0, -430), size=(440, 90), fontSize=54, color="#FFC53DFF", font="Noto Sans"),
        ],
        {
            "ribbons.svg": ribbons,
            "gift.svg": gift,
            "confetti.svg": confetti,
            "bottom.svg": band("#3A1450", "#3A1450", 0.0, 0.9, 260),
        },
    )


def candy_birthday():
    """10. Candy Birthday: swirl lollipops swaying at the corners, sweets falling, a row of candies below."""

    def lolly(c1, c2):
        swirl = "".join(
            f'<path d="M60 60 m0 -{r} a{r} {r} 0 0 1 0 {2 * r}" stroke="{c2}" stroke-width="9" fill="none"/>'
            for r in (14, 30, 46)
        )
        return svg(
            120,
            300,
            f'<rect x="55" y="100" width="10" height="200" rx="5" fill="#FFFFFF"/><circle cx="60" cy="60" r="56"'
            f' fill="{c1}"/>{swirl}'
            '<ellipse cx="40" cy="36" rx="14" ry="8" fill="#FFFFFF" fill-opacity="0.5" transform="rotate(-35 40 36)"/>'
            '<path d="M40 110 Q60 124 80 110 L72 132 Q60 124 48 132 Z" fill="#FF5C8A"/>',
        )

    sweet = svg(
        80,
        40,
        '<path d="M22 20 L2 4 V36 Z M58 20 L78 4 V36 Z" fill="#FFFFFF" fill-opacity="0.85"/><ellipse cx="40" cy="20"'
        ' rx="22" ry="16" fill="#FFFFFF"/>'
        '<path d="M26 12 Q40 28 54 12" stroke="#000000" stroke-opacity="0.18" stroke-width="4" fill="none"/>',
    )
    drops = "".join(
        f'<path d="M{x} 200 q0 -50 35 -50 q35 0 35 50 Z" fill="{c}"/>'
        for x, c in [
            (10, "#FF5C8A"),
            (120, "#FFC53D"),
            (230, "#4DD4AC"),
            (420, "#B36BF2"),
            (530, "#5B8DEF"),
            (640, "#FF8FB1"),
        ]
    )
    candies = svg(
        720,
        200,
        '<rect y="120" width="720" height="80" fill="#FFE3EC"/>'
        + "".join(
            f'<rect x="{x}" y="120" width="24" height="80" fill="#FF8FB1" transform="skewX(-20)"/>'
            for x in range(40, 780, 60)
        )
        + drops,
    )
    write(
        "CandyBirthday",
        [
            obj("Top", (0, 490), [image("band.svg@720x300", (720, 300))]),
            obj(
                "Sweets",
                (0, 660),
                particles(
                    "sweet.svg@80x40",
                    emissionRate=7,
                    maxParticles=80,
                    startLifetimeMin=6,
                    startLifetimeMax=8,
                    startSpeedMin=120,
                    startSpeedMax=200,
                    startSizeMin=24,
                    startSizeMax=40,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=10,
                    startRotationMin=0,
                    startRotationMax=360,
                    startColorMin=[1, 0.45, 0.65, 1],
                    startColorMax=[0.5, 0.85, 1, 1],
                ),
                rot=180,
            ),
            obj("Candies", (0, -540), [image("candies.svg@720x200", (720, 200))]),
            obj(
                "LollyLeftHook",
                (-280, -640),
                [comp("PendulumLeft", angle=5, speed=1.6)],
                children=[obj("Lolly", (0, 150), [image("lolly_pink.svg@120x300", (120, 300))])],
            ),
            obj(
                "LollyRightHook",
                (280, -640),
                [comp("PendulumRight", angle=5, speed=1.6)],
                children=[obj("Lolly", (0, 150), [image("lolly_blue.svg@120x300", (120, 300))])],
            ),
            caption("Sweet Birthday", (0, 450), size=(560, 90), fontSize=58, color="#D81B60FF", font="Noto Sans"),
        ],
        {
            "lolly_pink.svg": lolly("#FF8FB1", "#FFFFFF"),
            "lolly_blue.svg": lolly("#6EC6FF", "#FFF176"),
            "sweet.svg": sweet,
            "candies.svg": candies,
            "band.svg": band("#FFE3EC", "#FFE3EC", 0.95, 0.0),
        },
    )


def dotted_border():
    """11. Dotted Border: a frame of coloured dots whose second row blinks like marquee lights; no caption."""

    def dot_shapes(offset, colors, r):
        pts = []
        for x in range(30 + offset, 700, 44):
            pts += [(x, 24), (x, 1256)]
        for y in range(68 + offset, 1220, 44):
            pts += [(24, y), (696, y)]
        return "".join(
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colors[i % len(colors)]}"/>' for i, (x, y) in enumerate(pts)
        )

    dots_svgs, dots_children = strips(
        "Dots", 50, lambda: dot_shapes(0, ["#FF5C8A", "#FFC53D", "#4DD4AC", "#5B8DEF"], 10), sprite_prefix="dots"
    )
    lights_svgs, lights_children = strips(
        "Lights", 50, lambda: dot_shapes(22, ["#FFFFFF"], 6), comps=[comp("Blink")], sprite_prefix="lights"
    )
    corner = svg(64, 64, '<circle cx="32" cy="32" r="26" fill="#FFC53D" stroke="#FFFFFF" stroke-width="5"/>')
    write(
        "DottedBorder",
        [
            obj("Dots", (0, 0), children=dots_children),
            obj("Lights", (0, 0), children=lights_children),
            obj(
                "Glints",
                (0, 0),
                particles(
                    None,
                    emissionRate=14,
                    maxParticles=60,
                    startLifetimeMin=0.8,
                    startLifetimeMax=1.6,
                    startSpeedMin=0,
                    startSpeedMax=6,
                    startSizeMin=20,
                    startSizeMax=44,
                    shape="Box",
                    shapeScale=[700, 1260, 1],
                    shapeAngle=180,
                    startColorMin=[1, 0.9, 0.4, 0.8],
                    startColorMax=[1, 1, 1, 1],
                ),
            ),
            obj(
                "Corners",
                (0, 0),
                [beat_scale(1.03)],
                children=[
                    obj(f"Corner{i}", (x, y), [image("corner.svg@64x64", (64, 64))])
                    for i, (x, y) in enumerate([(-330, 610), (330, 610), (-330, -610), (330, -610)])
                ],
            ),
        ],
        {**dots_svgs, **lights_svgs, "corner.svg": corner},
    )


def heartly_border():
    """12. Heartly Border: a frame of hearts that beats with the music, small hearts rising; no caption."""

    def heart_shapes(step, s, colors, inset):
        pts = []
        for x in range(inset, 721 - inset, step):
            pts += [(x, inset), (x, 1280 - inset)]
        for y in range(inset + step, 1281 - inset - step, step):
            pts += [(inset, y), (720 - inset, y)]
        return "".join(heart_at(x, y, s, colors[i % len(colors)]) for i, (x, y) in enumerate(pts))

    hearts_svgs, hearts_children = strips(
        "Hearts", 56, lambda: heart_shapes(56, 0.78, ["#E8436F", "#FF8FB1", "#C2185B"], 28), sprite_prefix="hearts"
    )
    inner_svgs, inner_children = strips(
        "Inner", 102, lambda: heart_shapes(56, 0.36, ["#FFFFFF"], 74), comps=[comp("Blink")], sprite_prefix="inner"
    )
    write(
        "HeartlyBorder",
        [
            obj(
                "Rising",
                (0, -660),
                particles(
                    "heart.svg@64x64",
                    emissionRate=6,
                    maxParticles=70,
                    startLifetimeMin=8,
                    startLifetimeMax=10,
                    startSpeedMin=60,
                    startSpeedMax=120,
                    startSizeMin=14,
                    startSizeMax=30,
                    shape="Edge",
                    shapeScale=[680, 1, 1],
                    shapeAngle=10,
                    startColorMin=[1, 0.6, 0.75, 0.8],
                    startColorMax=[1, 1, 1, 1],
                ),
            ),
            obj("Frame", (0, 0), [beat_scale(1.025)], children=hearts_children),
            obj("Inner", (0, 0), children=inner_children),
        ],
        {**hearts_svgs, **inner_svgs, "heart.svg": open(os.path.join(ROOT, "LovelyRain", "heart.svg")).read()},
    )


def taj_mahal():
    """13. Taj Mahal: its silhouette at dusk over the reflecting pool, fireflies glowing."""
    taj = svg(
        720,
        380,
        '<rect width="720" height="380" fill="url(#d)"/>'
        '<g fill="#2A1838">'
        '<path d="M170 300 V200 H550 V300 Z"/>'
        '<path d="M280 200 Q270 120 360 70 Q450 120 440 200 Z"/><rect x="356" y="36" width="8" height="40"/><circle'
        ' cx="360" cy="34" r="6"/>'
        '<path d="M200 200 Q200 170 225 160 Q250 170 250 200 Z M470 200 Q470 170 495 160 Q520 170 520 200 Z"/>'
        '<rect x="108" y="110" width="16" height="190"/><path d="M102 114 Q116 80 130 114 Z"/>'
        '<rect x="596" y="110" width="16" height="190"/><path d="M590 114 Q604 80 618 114 Z"/>'
        '<rect x="60" y="300" width="600" height="14"/></g>'
        '<path d="M330 300 V240 Q360 206 390 240 V300 Z M214 300 V256 Q232 236 250 256 V300 Z M470 300 V256 Q488 236'
        ' 506 256 V300 Z" fill="#FFB56B" fill-opacity="0.55"/>'
        '<path d="M60 314 H660 V380 H60 Z" fill="#6A4C93" fill-opacity="0.55"/>'
        '<path d="M280 320 Q360 370 440 320" stroke="#2A1838" stroke-opacity="0.5" stroke-width="40" fill="none"/>',
        '<linearGradient id="d" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF8C61" stop-opacity="0"/>'
        '<stop offset="0.55" stop-color="#FF8C61" stop-opacity="0.85"/><stop offset="1" stop-color="#6A4C93"'
        ' stop-opacity="0.95"/></linearGradient>',
    )
    write(
        "TajMahal",
        [
            obj("Dusk", (0, 480), [image("dusk.svg@720x320", (720, 320))]),
            obj("Moon", (250, 540), [image("moon.svg@90x90", (80, 80)), comp("BackForthMove", valueofY=8, speed=0.5)]),
            obj("Taj", (0, -450), [image("taj.svg@720x380", (720, 380))]),
            obj(
                "Fireflies",
                (0, -300),
                particles(
                    None,
                    emissionRate=14,
                    maxParticles=90,
                    startLifetimeMin=2,
                    startLifetimeMax=4,
                    startSpeedMin=8,
                    startSpeedMax=30,
                    startSizeMin=10,
                    startSizeMax=24,
                    shape="Box",
                    shapeScale=[720, 360, 1],
                    shapeAngle=180,
                    startColorMin=[0.85, 1, 0.3, 0.9],
                    startColorMax=[1, 0.9, 0.4, 1],
                    gravity=[0, 4, 0],
                ),
            ),
            caption("Forever Yours", (0, 450), size=(520, 90), fontSize=52, color="#FFD7A8FF", font="Noto Serif"),
        ],
        {
            "taj.svg": taj,
            "dusk.svg": band("#3B2463", "#FF8C61", 0.95, 0.0, 320),
            "moon.svg": svg(
                90,
                90,
                '<circle cx="45" cy="45" r="44" fill="#FFE9C7" fill-opacity="0.35"/><circle cx="45" cy="45" r="30"'
                ' fill="#FFF3DF"/>',
            ),
        },
    )


def eiffel_tower():
    """14. Eiffel Tower: its silhouette with twinkling lights, a sweeping beacon and sparkles."""
    eiffel = svg(
        240,
        520,
        '<g fill="#1B1F3B">'
        '<path d="M116 0 H124 V40 H116 Z"/><path d="M108 40 H132 L140 150 H100 Z"/>'
        '<rect x="88" y="150" width="64" height="12"/><path d="M96 162 H144 L162 300 H78 Z"/>'
        '<rect x="64" y="300" width="112" height="14"/>'
        '<path d="M72 314 H168 L236 520 H186 Q120 400 54 520 H4 Z"/></g>'
        '<g stroke="#F7D774" stroke-width="2" fill="none" stroke-opacity="0.8">'
        '<path d="M104 60 L136 140 M136 60 L104 140 M100 180 L150 290 M140 180 L90 290 M80 330 L200 500 M160 330 L40'
        ' 500"/></g>'
        '<g fill="#FFE9A8"><circle cx="120" cy="44" r="5"/><circle cx="92" cy="156" r="4"/><circle cx="148" cy="156"'
        ' r="4"/><circle cx="70" cy="307" r="4"/><circle cx="170" cy="307" r="4"/></g>',
    )
    beam = svg(
        80,
        400,
        '<path d="M40 400 L0 0 H80 Z" fill="url(#l)"/>',
        '<linearGradient id="l" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#FFF6D5"'
        ' stop-opacity="0.7"/><stop offset="1" stop-color="#FFF6D5" stop-opacity="0"/></linearGradient>',
    )
    roofs = svg(
        720,
        220,
        '<path d="M0 220 V120 L40 100 L80 120 V90 H130 V130 L170 110 L210 130 V100 L260 80 L300 100 V140 H360 V110'
        ' L400 95 L440 110 V150 H720 V220 Z" fill="#2A2F5A"/>'
        '<g fill="#FFD36B"><rect x="20" y="140" width="10" height="14"/><rect x="100" y="110" width="10"'
        ' height="14"/><rect x="180" y="150" width="10" height="14"/><rect x="270" y="120" width="10" height="14"/>'
        '<rect x="400" y="130" width="10" height="14"/></g>',
    )
    write(
        "EiffelTower",
        [
            obj("Night", (0, 480), [image("night.svg@720x320", (720, 320))]),
            obj("Roofs", (0, -540), [image("roofs.svg@720x220", (720, 220))]),
            obj(
                "BeaconHook",
                (220, -130),
                [comp("PendulumLeft", angle=35, speed=0.7)],
                children=[obj("Beam", (0, 200), [image("beam.svg@80x400", (80, 400))])],
            ),
            obj("Tower", (220, -380), [image("eiffel.svg@240x520", (240, 520)), beat_scale(1.04)]),
            obj(
                "Sparkles",
                (220, -330),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=16,
                    maxParticles=70,
                    startLifetimeMin=0.6,
                    startLifetimeMax=1.4,
                    startSpeedMin=0,
                    startSpeedMax=10,
                    startSizeMin=10,
                    startSizeMax=28,
                    shape="Box",
                    shapeScale=[200, 460, 1],
                    shapeAngle=180,
                    startColorMin=[1, 0.85, 0.45, 1],
                    startColorMax=[1, 1, 1, 1],
                ),
            ),
            caption("Love in Paris", (-40, 450), size=(520, 90), fontSize=54, color="#F7D774FF", font="Noto Serif"),
        ],
        {
            "eiffel.svg": eiffel,
            "beam.svg": beam,
            "roofs.svg": roofs,
            "night.svg": band("#1B1F3B", "#1B1F3B", 0.95, 0.0, 320),
            "sparkle.svg": SPARKLE,
        },
    )


def baby():
    """15. Baby: a teddy bear and a rubber duck, a crib mobile of stars and a moon, stars drifting."""
    teddy = svg(
        220,
        240,
        '<g fill="#C8956D"><circle cx="50" cy="50" r="30"/><circle cx="170" cy="50" r="30"/><ellipse cx="110"'
        ' cy="170" rx="80" ry="66"/>'
        '<circle cx="110" cy="90" r="64"/><ellipse cx="40" cy="200" rx="30" ry="26"/><ellipse cx="180" cy="200"'
        ' rx="30" ry="26"/></g>'
        '<g fill="#F2D5B8"><circle cx="50" cy="50" r="15"/><circle cx="170" cy="50" r="15"/><ellipse cx="110"'
        ' cy="112" rx="30" ry="22"/><ellipse cx="110" cy="180" rx="44" ry="38"/></g>'
        '<circle cx="86" cy="80" r="7" fill="#3B2A20"/><circle cx="134" cy="80" r="7" fill="#3B2A20"/><ellipse'
        ' cx="110" cy="104" rx="10" ry="7" fill="#3B2A20"/>'
        '<path d="M100 118 Q110 126 120 118" stroke="#3B2A20" stroke-width="3" fill="none"/>'
        '<path d="M80 150 L110 160 L140 150 L134 172 L110 164 L86 172 Z" fill="#8EC5FC"/>',
    )
    duck = svg(
        180,
        150,
        '<path d="M20 90 Q20 140 90 142 Q160 140 166 90 Q140 100 120 84 Q110 60 80 70 Q40 80 20 90 Z" fill="#FFD93D"/>'
        '<circle cx="110" cy="52" r="36" fill="#FFD93D"/><path d="M140 52 Q170 50 176 62 Q160 72 138 66 Z"'
        ' fill="#FF8C42"/>'
        '<circle cx="118" cy="44" r="6" fill="#2B2B2B"/><path d="M60 100 Q90 120 120 100" stroke="#F4B400"'
        ' stroke-width="6" fill="none"/>',
    )
    mobile = svg(
        720,
        60,
        '<path d="M80 40 Q360 -10 640 40" stroke="#C9A7EB" stroke-width="8" fill="none" stroke-linecap="round"/>',
    )
    pastel_star = svg(
        64,
        64,
        f'<path d="{star_path(32, 34, 30, 0.48)}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3"'
        f' stroke-linejoin="round"/>',
    )

    def hang_star(c):
        return svg(
            80,
            200,
            f'<path d="M40 0 V130" stroke="#FFFFFF" stroke-width="2"/><path d="{star_path(40, 160, 36, 0.48)}"'
            f' fill="{c}" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>',
        )

    hang_moon = svg(
        100,
        220,
        '<path d="M50 0 V120" stroke="#FFFFFF" stroke-width="2"/><path d="M40 118 A52 52 0 1 0 92 190 A40 40 0 1 1'
        ' 40 118 Z" fill="#FFF1A8" stroke="#FFFFFF" stroke-width="3"/>',
    )

    def hook(name, x, sprite, size, length, left):
        return obj(
            name,
            (x, 590),
            [comp("PendulumLeft" if left else "PendulumRight", angle=9, speed=1.0)],
            children=[obj("Charm", (0, -length), [image(sprite, size)])],
        )

    write(
        "Baby",
        [
            obj("Sky", (0, 480), [image("band.svg@720x320", (720, 320))]),
            obj(
                "Stars",
                (0, 660),
                particles(
                    "star.svg@64x64",
                    emissionRate=6,
                    maxParticles=70,
                    startLifetimeMin=8,
                    startLifetimeMax=10,
                    startSpeedMin=50,
                    startSpeedMax=90,
                    startSizeMin=14,
                    startSizeMax=30,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=15,
                    startRotationMin=0,
                    startRotationMax=72,
                    startColorMin=[1, 0.8, 0.9, 0.9],
                    startColorMax=[0.75, 0.9, 1, 1],
                ),
                rot=180,
            ),
            obj("Mobile", (0, 600), [image("mobile.svg@720x60", (720, 60))]),
            hook("Charm1", -240, "hang_star_pink.svg@80x200", (64, 160), 80, True),
            hook("Charm2", -80, "hang_moon.svg@100x220", (80, 176), 90, False),
            hook("Charm3", 80, "hang_star_blue.svg@80x200", (64, 160), 80, True),
            hook("Charm4", 240, "hang_star_yellow.svg@80x200", (64, 160), 70, False),
            obj("Bottom", (0, -510), [image("bottom.svg@720x260", (720, 260))]),
            obj("Teddy", (-230, -510), [image("teddy.svg@220x240", (200, 218)), beat_scale(1.06)]),
            obj(
                "Duck",
                (250, -540),
                [image("duck.svg@180x150", (160, 133)), comp("BackForthMove", valueofY=10, speed=2)],
            ),
            caption("Little One", (0, -430), size=(320, 80), fontSize=44, color="#7E57C2FF", font="Noto Sans"),
        ],
        {
            "teddy.svg": teddy,
            "duck.svg": duck,
            "mobile.svg": mobile,
            "star.svg": pastel_star,
            "hang_star_pink.svg": hang_star("#FFB6D5"),
            "hang_star_blue.svg": hang_star("#A7D8FF"),
            "hang_star_yellow.svg": hang_star("#FFF1A8"),
            "hang_moon.svg": hang_moon,
            "band.svg": band("#B8A5E3", "#B8A5E3", 0.9, 0.0, 320),
            "bottom.svg": band("#FDE2F3", "#FDE2F3", 0.0, 0.95, 260),
        },
    )


def baby_balloons():
    """16. Baby Balloons: pastel balloons rising from the clouds, a bunch swaying at the top."""
    balloon = svg(
        90,
        150,
        '<path d="M45 112 Q38 130 50 150" stroke="#FFFFFF" stroke-width="2" fill="none"/>'
        '<ellipse cx="45" cy="56" rx="40" ry="52" fill="#FFFFFF"/><path d="M39 106 L51 106 L45 114 Z" fill="#FFFFFF"/>'
        '<ellipse cx="30" cy="36" rx="9" ry="15" fill="#FFFFFF" fill-opacity="0.9" transform="rotate(25 30 36)"/>'
        '<ellipse cx="45" cy="56" rx="40" ry="52" fill="none" stroke="#000000" stroke-opacity="0.08"'
        ' stroke-width="6"/>',
    )
    bunch = svg(
        260,
        340,
        '<path d="M130 340 L60 130 M130 340 L130 110 M130 340 L200 140 M130 340 L90 80 M130 340 L175 70"'
        ' stroke="#FFFFFF" stroke-width="2"/>'
        + "".join(
            f'<ellipse cx="{x}" cy="{y}" rx="40" ry="50" fill="{c}"/>'
            for x, y, c in [
                (60, 90, "#FFB6D5"),
                (200, 100, "#A7D8FF"),
                (130, 70, "#FFF1A8"),
                (90, 40, "#C9F2C7"),
                (175, 30, "#D7C4FF"),
            ]
        ),
    )
    clouds = svg(
        720,
        240,
        '<g fill="#FFFFFF"><circle cx="80" cy="160" r="80"/><circle cx="210" cy="130" r="90"/><circle cx="360"'
        ' cy="150" r="95"/><circle cx="500" cy="125" r="88"/><circle cx="640" cy="160" r="82"/><rect y="160"'
        ' width="720" height="80"/></g>',
    )
    write(
        "BabyBalloons",
        [
            obj("Sky", (0, 480), [image("band.svg@720x320", (720, 320))]),
            obj(
                "Balloons",
                (0, -700),
                particles(
                    "balloon.svg@90x150",
                    emissionRate=2.2,
                    maxParticles=50,
                    startLifetimeMin=10,
                    startLifetimeMax=12,
                    startSpeedMin=100,
                    startSpeedMax=150,
                    startSizeMin=70,
                    startSizeMax=120,
                    shape="Edge",
                    shapeScale=[700, 1, 1],
                    shapeAngle=6,
                    startRotationMin=-10,
                    startRotationMax=10,
                    startColorMin=[1, 0.72, 0.84, 1],
                    startColorMax=[0.65, 0.85, 1, 1],
                ),
            ),
            obj(
                "BunchHook",
                (250, 320),
                [comp("PendulumRight", angle=7, speed=1.0)],
                children=[obj("Bunch", (0, 170), [image("bunch.svg@260x340", (220, 288))])],
            ),
            obj(
                "Clouds",
                (0, -540),
                [image("clouds.svg@720x240", (720, 240)), comp("BackForthMove", valueofX=16, speed=0.6)],
            ),
            caption("Welcome Baby", (-60, 450), size=(480, 90), fontSize=52, color="#FF8FB8FF", font="Noto Sans"),
        ],
        {
            "balloon.svg": balloon,
            "bunch.svg": bunch,
            "clouds.svg": clouds,
            "band.svg": band("#DDEBFF", "#DDEBFF", 0.95, 0.0, 320),
        },
    )


def girly_fashion():
    """17. Girly Fashion: a handbag, a high heel and a lipstick, a string of pearls, glitter falling."""
    bag = svg(
        200,
        200,
        '<path d="M60 70 Q60 10 100 10 Q140 10 140 70" stroke="#D4AF37" stroke-width="8" fill="none"/>'
        '<path d="M24 70 H176 L190 190 H10 Z" fill="#FF5FA2"/><path d="M24 70 H176 L170 110 H30 Z" fill="#E0448A"/>'
        '<rect x="88" y="98" width="24" height="20" rx="4" fill="#D4AF37"/>',
    )
    heel = svg(
        220,
        160,
        '<path d="M10 120 Q10 60 60 70 Q110 84 150 40 Q176 14 200 30 Q214 44 206 70 L180 80 L170 150 H160 L160 88'
        ' Q110 110 60 130 H10 Z" fill="#C2185B"/>'
        '<path d="M150 40 Q176 14 200 30 Q214 44 206 70 L180 80 Z" fill="#8E0F45"/><path d="M20 120 H60"'
        ' stroke="#FFD1E6" stroke-width="4"/>',
    )
    lipstick = svg(
        80,
        200,
        '<rect x="14" y="110" width="52" height="90" rx="6" fill="#D4AF37"/><rect x="18" y="80" width="44"'
        ' height="34" fill="#F0D36E"/>'
        '<path d="M22 80 V30 L58 10 V80 Z" fill="#E0115F"/><path d="M22 80 V30 L34 24 V80 Z" fill="#FF5C95"/>',
    )
    pearls = svg(
        720,
        140,
        "".join(
            f'<circle cx="{x}" cy="{20 + 90 * (1 - ((x - 360) / 360) ** 2):.0f}" r="11" fill="url(#p)"/>'
            for x in range(10, 720, 26)
        ),
        '<radialGradient id="p" cx="0.35" cy="0.35"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1"'
        ' stop-color="#E8D5DA"/></radialGradient>',
    )
    write(
        "GirlyFashion",
        [
            obj("Top", (0, 490), [image("band.svg@720x300", (720, 300))]),
            obj("Pearls", (0, 560), [image("pearls.svg@720x140", (720, 140))]),
            obj(
                "Glitter",
                (0, 660),
                particles(
                    "sparkle.svg@64x64",
                    emissionRate=14,
                    maxParticles=140,
                    startLifetimeMin=6,
                    startLifetimeMax=8,
                    startSpeedMin=70,
                    startSpeedMax=140,
                    startSizeMin=8,
                    startSizeMax=22,
                    shape="Edge",
                    shapeScale=[720, 1, 1],
                    shapeAngle=20,
                    startColorMin=[1, 0.45, 0.75, 1],
                    startColorMax=[1, 0.9, 0.6, 1],
                ),
                rot=180,
            ),
            obj("Bottom", (0, -510), [image("bottom.svg@720x260", (720, 260))]),
            obj(
                "BagHook",
                (-230, -380),
                [comp("PendulumLeft", angle=8, speed=1.4)],
                children=[obj("Bag", (0, -100), [image("bag.svg@200x200", (180, 180))])],
            ),
            obj("Lipstick", (0, -530), [image("lipstick.svg@80x200", (70, 175)), beat_scale(1.1)]),
            obj("Heel", (220, -540), [image("heel.svg@220x160", (200, 145))]),
            caption("Fabulous", (0, 450), size=(480, 90), fontSize=58, color="#FF4F9AFF", font="Noto Serif"),
        ],
        {
            "bag.svg": bag,
            "heel.svg": heel,
            "lipstick.svg": lipstick,
            "pearls.svg": pearls,
            "sparkle.svg": SPARKLE,
            "band.svg": band("#FFD6E8", "#FFD6E8", 0.95, 0.0),
            "bottom.svg": band("#FFD6E8", "#FFD6E8", 0.0, 0.95, 260),
        },
    )


P = os.path.join(REPO, "assets", "prefabs")


def img(size, color=None, sprite=None):
    f = {"size": list(size)}
    if color:
        f["color"] = color
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def rich(text, size, fontSize, color="#FFFFFFFF"):
    return {"type": "RichText", "fields": {"text": text, "fontSize": fontSize, "size": list(size), "color": color}}


def button(target, component, operation, **arg):
    b = {"target": target, "component": component, "operation": operation}
    b.update(arg)
    return {"type": "Button", "fields": {"onClick": [b]}}


def save(path, o):
    open(path, "w").write(json.dumps(o))
    subprocess.run(["python3", os.path.join(REPO, "tools", "format_scene.py"), path], check=True)


def panel():
    """The theme panel: its category tabs and theme options, and the panel itself."""
    save(
        f"{P}/CategoryTab/CategoryTab.json",
        obj(
            "CategoryTab",
            comps=[img((78, 52), "#00000000"), {"type": "Button"}],
            children=[obj("Label", comps=[rich("Tab", (78, 40), 15), {"type": "ChangeTextColor"}])],
        ),
    )
    # A theme option: a tile with the theme's picture and name; the border marks the open theme.
    save(
        f"{P}/ThemeOption/ThemeOption.json",
        obj(
            "ThemeOption",
            comps=[img((150, 176), "#00000000"), {"type": "Button"}],
            children=[
                obj("Border", (0, 12), active=False, comps=[img((150, 150), "#FFD025FF")]),
                obj("Tile", (0, 12), comps=[img((140, 140), "#2A2A3AFF")]),
                obj("Icon", (0, 12), comps=[{"type": "Image", "fields": {"size": [104, 104], "preserveAspect": True}}]),
                obj("Label", (0, -78), comps=[rich("Theme", (150, 30), 17)]),
            ],
        ),
    )

    tabs = [
        ("None", "none"),
        ("Love", "love"),
        ("Festival", "festival"),
        ("Religious", "religious"),
        ("Birthday", "birthday"),
        ("Border", "border"),
        ("Places", "places"),
        ("Celebration", "celebration"),
        ("Fashion", "fashion"),
    ]
    cats = {stem: [t for t in THEMES if t.tab == label] for label, stem in tabs[1:]}
    tab_objs = []
    for i, (label, stem) in enumerate(tabs):
        o = {
            "prefab": "prefabs/CategoryTab/CategoryTab.json",
            "name": label,
            "position": [-320 + 80 * i, 0, 0],
            "overrides": {
                ".": {
                    "Button": {
                        "onClick": [
                            {
                                "target": ".",
                                "component": "ParticleCategoryController",
                                "operation": f"Select{stem[0].upper() + stem[1:]}Particle",
                            }
                        ]
                    }
                },
                "Label": {"RichText": {"text": label, **({"color": "#FFD025FF"} if stem == "love" else {})}},
            },
        }
        tab_objs.append(o)
    dot_objs = [
        obj(label, (-320 + 80 * i, 0), active=(stem == "love"), comps=[img((10, 10), "#FFD025FF")])
        for i, (label, stem) in enumerate(tabs)
    ]
    cat_objs, ptc, pcc = [], {"particlePanel": "ThemePanel"}, {}
    for label, stem in tabs[1:]:
        options = []
        n = len(cats[stem])
        for j, (folder, name, opener, field, icon, _, _, _) in enumerate(cats[stem]):
            options.append(
                {
                    "prefab": "prefabs/ThemeOption/ThemeOption.json",
                    "name": folder,
                    "position": [(j - (n - 1) / 2) * 170, 0, 0],
                    "overrides": {
                        ".": {
                            "Button": {
                                "onClick": [
                                    {"target": ".", "component": "ParticlesThemeController", "operation": opener}
                                ]
                            }
                        },
                        "Icon": {"Image": {"sprite": f"themes/{folder}/{icon}@104x104"}},
                        "Label": {"RichText": {"text": name}},
                    },
                }
            )
            ptc[field + "Border"] = f"ThemePanel/Categories/{label}/{folder}/Border"
        cat_objs.append(obj(label, active=(stem == "love"), children=options))
        pcc[stem + "Category"] = f"ThemePanel/Categories/{label}"
    for label, stem in tabs:
        pcc[stem + "Text"] = f"ThemePanel/Tabs/{label}/Label"
    for label, stem in tabs:
        pcc[stem + "Dot"] = f"ThemePanel/Dots/{label}"
    panel = obj(
        "ThemePanel",
        (0, -420),
        active=False,
        comps=[img((720, 440), "#101018FF")],
        children=[
            obj("Title", (0, 190), [rich("Themes", (300, 48), 28)]),
            obj(
                "Close",
                (-290, 190),
                [img((120, 48), "#2A2A3AFF"), button(".", "ParticlesThemeController", "ClosePanel")],
                children=[obj("Text", comps=[rich("Close", (110, 44), 22)])],
            ),
            obj(
                "Done",
                (290, 190),
                [img((120, 48), "#FFD025FF"), button(".", "ParticlesThemeController", "DoneClick")],
                children=[obj("Text", comps=[rich("Done", (110, 44), 22, "#101018FF")])],
            ),
            obj("Tabs", (0, 125), children=tab_objs),
            obj("Dots", (0, 96), children=dot_objs),
            obj("Categories", (0, -70), children=cat_objs),
        ],
    )
    root = obj(
        "ThemePanelUI",
        comps=[
            {"type": "Canvas", "fields": {"sortingOrder": 3}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 0}},
            {"type": "ParticlesThemeController", "fields": ptc},
            {"type": "ParticleCategoryController", "fields": pcc},
        ],
        children=[panel],
    )
    save(f"{P}/ThemePanel/ThemePanel.json", root)


def caption_editor():
    """The caption editor: the edit dialog with its input field, and the dialog for a theme without a caption."""

    def dialog(name, h, children):
        return obj(name, (0, 0), active=False, comps=[img((640, h), "#101018F0")], children=children)

    cap = obj(
        "CaptionEditor",
        comps=[
            {"type": "Canvas", "fields": {"sortingOrder": 4}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [720, 1280], "matchWidthOrHeight": 0}},
            {
                "type": "ParticleTextController",
                "fields": {
                    "noEditTextPanel": "NoEditTextPanel",
                    "editTextPanel": "EditTextPanel",
                    "inputField": "EditTextPanel/InputField",
                    "_FontAsset": "Noto Sans",
                },
            },
        ],
        children=[
            dialog(
                "EditTextPanel",
                300,
                [
                    obj("Title", (0, 100), [rich("Enter your caption", (600, 48), 28)]),
                    obj("InputField", (0, 20), [img((560, 64), "#2A2A3AFF"), {"type": "InputField"}]),
                    obj(
                        "Cancel",
                        (-140, -90),
                        [img((200, 60), "#2A2A3AFF"), button(".", "ParticleTextController", "clickedCancel")],
                        children=[obj("Text", comps=[rich("Cancel", (190, 50), 24)])],
                    ),
                    obj(
                        "Ok",
                        (140, -90),
                        [img((200, 60), "#FFD025FF"), button(".", "ParticleTextController", "clickedOk")],
                        children=[obj("Text", comps=[rich("OK", (190, 50), 24, "#101018FF")])],
                    ),
                ],
            ),
            dialog(
                "NoEditTextPanel",
                240,
                [
                    obj("Message", (0, 40), [rich("This theme has no caption", (600, 60), 28)]),
                    obj(
                        "Ok",
                        (0, -60),
                        [img((200, 60), "#FFD025FF"), button(".", "ParticleTextController", "NoEditclickedCancel")],
                        children=[obj("Text", comps=[rich("OK", (190, 50), 24, "#101018FF")])],
                    ),
                ],
            ),
        ],
    )
    save(f"{P}/CaptionEditor/CaptionEditor.json", cap)


CATALOGUE_HEAD = """// Written by tools/make_themes.py from its theme list; edit the list there, not this file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvane {

struct ThemeEntry {
    std::string_view hostName; // as the host sends it; compared exactly
    std::string_view folder;   // themes/<folder>/<folder>.json, and the theme object's name
    std::string_view opener;   // the ParticlesThemeController operation that opens it
    std::string_view field;    // ParticlesThemeController's field for its object; + "Border" for its border
    std::string_view tab;      // the theme panel's category tab listing it
    bool hasCaption;
    uint32_t splashTop, splashBottom; // the end splash's colours, 0xRRGGBB
};

// In the theme panel's order, one row a theme as the generator writes it.
// clang-format off
"""


def catalogue():
    """The catalogue the C++ side and its tests read (after the themes, which say which have a caption)."""
    rows = [
        f'    {{"{t.host}", "{t.folder}", "{t.opener}", "{t.field}", "{t.tab}", '
        f"{str(t.folder in CAPTIONED).lower()}, 0x{t.top:06X}, 0x{t.bottom:06X}}},\n"
        for t in THEMES
    ]
    with open(CATALOGUE, "w") as out:
        out.write(CATALOGUE_HEAD)
        out.write(f"inline constexpr std::array<ThemeEntry, {len(THEMES)}> kThemeCatalogue{{{{\n")
        out.write("".join(rows))
        out.write("}};\n// clang-format on\n\n} // namespace zorvane\n")


def main():
    lovely_rain()
    love()
    gokulashtami()
    eid()
    mahadev()
    jesus()
    star_birthday()
    neon_birthday()
    birthday_ribbon()
    candy_birthday()
    dotted_border()
    heartly_border()
    taj_mahal()
    eiffel_tower()
    baby()
    baby_balloons()
    girly_fashion()
    panel()
    caption_editor()
    catalogue()


if __name__ == "__main__":
    main()
