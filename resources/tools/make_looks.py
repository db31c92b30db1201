#!/usr/bin/env python3
"""Writes the SVG sources of every editor picture into resources/svg/.

One palette and a handful of shapes keep the pictures in one look; the build draws each
svg/<path>.svg to ":/resource/img/<path>.png". Run it after changing a shape and commit its
output:  python3 resources/tools/make_looks.py
With --check it writes nothing and fails when the tree's sources differ from what it would write.
"""
import filecmp
import math
import os
import sys
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "svg")

# Palette: charcoal panels, thin light outlines, one accent for what is on or chosen.
ACCENT = "#63E38C"
ACCENT_DEEP = "#2E8A52"
BG_DEEP = "#121417"
BG = "#181B1F"
PANEL = "#22272C"
PANEL_HI = "#2C3238"
PANEL_LO = "#1B1F23"
LINE = "#FFFFFF"
LINE_OP = 0.12
TEXT = "#D6DADE"
TEXT_DIM = "#7C848C"
ICON = "#8C949C"
ICON_HOVER = "#E2E6EA"
# What cannot be used: flatter and darker than its usable self, outline and mark barely there.
DISABLED_FACE = "#1A1D21"
DISABLED_MARK = "#454B51"
DISABLED_LINE_OP = 0.05
FONT = "DejaVu Sans Condensed, DejaVu Sans, sans-serif"

STATE_ICON = {"nor": ICON, "hover": ICON_HOVER, "pressed": ACCENT}

written = []


def write(path, w, h, body, defs="", shown=None):
    """shown: (width, height) the picture is drawn at, when the window shows it smaller than its
    w x h drawing; the build then rasterises it at that size, so nothing scales it at run time."""
    full = os.path.join(OUT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    sw, sh = shown or (w, h)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{sw}" height="{sh}" '
            f'viewBox="0 0 {w} {h}">\n')
    if defs:
        text += f"<defs>{defs}</defs>\n"
    text += body + "\n</svg>\n"
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(path)


def vgrad(gid, top, bottom, top_op=1.0, bottom_op=1.0):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}" stop-opacity="{top_op}"/>'
            f'<stop offset="1" stop-color="{bottom}" stop-opacity="{bottom_op}"/></linearGradient>')


def rgrad(gid, inner, outer, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>'
            f'</radialGradient>')


def rect(x, y, w, h, r=0, fill="none", stroke=None, sw=1, fill_op=1.0, stroke_op=1.0):
    s = (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" '
         f'fill-opacity="{fill_op}"')
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}" stroke-opacity="{stroke_op}"'
    return s + "/>"


def circle(cx, cy, r, fill="none", stroke=None, sw=1, fill_op=1.0, stroke_op=1.0):
    s = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" fill-opacity="{fill_op}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{sw}" stroke-opacity="{stroke_op}"'
    return s + "/>"


def path(d, stroke=None, sw=1.6, fill="none", op=1.0):
    s = f'<path d="{d}" fill="{fill}"'
    if stroke:
        s += (f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" '
              f'stroke-linejoin="round"')
    return s + f' opacity="{op}"/>'


def text(x, y, s, size, fill, weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}">{s}</text>')


def panel(w, h, r=10, inset=0.5, gid="pg", light=PANEL_HI, dark=PANEL, outline_op=LINE_OP):
    """A raised charcoal panel: soft top-to-bottom shade, a thin light outline."""
    defs = vgrad(gid, light, dark)
    body = rect(inset, inset, w - 2 * inset, h - 2 * inset, r, f"url(#{gid})", LINE, 1,
                stroke_op=outline_op)
    return defs, body


def well(x, y, w, h, r=6, fill=BG_DEEP, outline_op=0.10):
    """A sunken field: darker than its panel, a faint outline."""
    return rect(x, y, w, h, r, fill, LINE, 1, stroke_op=outline_op)


def pill_on(x, y, w, h, r):
    """What is on or chosen: an accent-tinted face with an accent outline."""
    return rect(x, y, w, h, r, ACCENT, ACCENT, 1, fill_op=0.22, stroke_op=0.9)


# ---------------------------------------------------------------- icons (drawn in a 24 x 24 box)
def icon_home(c):
    return path("M4 11.5 L12 4.5 L20 11.5 M6.5 9.5 V19.5 H17.5 V9.5 M10 19.5 V14 H14 V19.5", c, 1.8)


def icon_ctrl(c):
    # a footswitch seen from above
    return circle(12, 12, 8, stroke=c, sw=1.8) + circle(12, 12, 3.6, c)


def icon_exp(c):
    # an expression pedal seen from the side: base, tilted treadle, hinge at the heel
    return (rect(3, 18.5, 18, 3, 1.2, c)
            + f'<path d="M4.5 15.5 L19 8 L20.8 11.4 L6.6 17.6 Z" fill="{c}" fill-opacity="0.3" '
              f'stroke="{c}" stroke-width="1.6" stroke-linejoin="round"/>'
            + circle(5.6, 17, 1.7, c))


def icon_menu(c):
    return (path("M4 7 H20 M4 12 H20 M4 17 H20", c, 1.8) + circle(9, 7, 2.2, BG, c, 1.6)
            + circle(15, 12, 2.2, BG, c, 1.6) + circle(8, 17, 2.2, BG, c, 1.6))


def icon_folder(c):
    return path("M3 6.5 V18 H21 V8.5 H11.5 L9.5 6 H3.5 Z", c, 1.8)


def icon_refresh(c):
    return path("M19 12 A7 7 0 1 1 16.9 7 M17.5 3.5 V7.5 H13.5", c, 1.8)


def icon_save(c):
    # arrow down into the unit
    return path("M12 4 V14.5 M7.5 10 L12 14.5 L16.5 10 M5 16.5 V19.5 H19 V16.5", c, 2.0)


def icon_import(c):
    return path("M12 3.5 V13.5 M8 9.5 L12 13.5 L16 9.5 M4.5 14.5 V19.5 H19.5 V14.5", c, 1.8)


def icon_delete(c):
    return path("M5 7 H19 M9.5 7 V4.8 H14.5 V7 M7 7 L8 19.5 H16 L17 7 M10.5 10.5 V16.5 M13.5 10.5 V16.5",
                c, 1.7)


def icon_check(c):
    return path("M6 12.5 L10.3 16.5 L18 8", c, 2.2)


def icon_close(c):
    return path("M7 7 L17 17 M17 7 L7 17", c, 2.0)


def icon_minus(c):
    return path("M7 12 H17", c, 2.2)


def icon_plus(c):
    return path("M7 12 H17 M12 7 V17", c, 2.2)


def icon_list(c):
    return path("M5 6 H19 M5 10 H19 M5 14 H19 M5 18 H13", c, 1.8)


def icon_globe(c):
    return (circle(12, 12, 8, stroke=c, sw=1.7)
            + path("M4 12 H20 M12 4 C8 8 8 16 12 20 M12 4 C16 8 16 16 12 20", c, 1.5))


def place(icon, c, x, y, scale=1.0):
    return f'<g transform="translate({x},{y}) scale({scale})">{icon(c)}</g>'


# ---------------------------------------------------------------- window, title, navigation
def window():
    defs = (vgrad("wb", "#20252A", "#16191C") + vgrad("tb", "#23282D", "#1A1E22"))
    body = "\n".join([
        rect(0.5, 0.5, 319, 239, 20, "url(#wb)", LINE, 1, stroke_op=0.10),
        # title strip and navigation column, one step darker than the body
        f'<path d="M20.5 0.5 H299.5 A20 20 0 0 1 319.5 20.5 V56 H0.5 V20.5 A20 20 0 0 1 20.5 0.5 Z" '
        f'fill="url(#tb)"/>',
        rect(0.5, 56, 87.5, 163.5, 0, BG),
        f'<path d="M0.5 219.5 V219.5 A20 20 0 0 0 20.5 239.5 H88 V219.5 Z" fill="{BG}"/>',
        rect(0.5, 56, 319, 1, 0, LINE, fill_op=0.08),
        rect(88, 57, 1, 182.5, 0, LINE, fill_op=0.06),
        rect(0.5, 0.5, 319, 239, 20, "none", LINE, 1, stroke_op=0.10),
    ])
    write("mainBg", 320, 240, body, defs)


def title_buttons():
    for state, c, back in (("normal", ICON, False), ("hover", ICON_HOVER, True)):
        back_min = circle(20, 20, 15, LINE, fill_op=0.08) if back else ""
        back_close = circle(20, 20, 15, "#E35D63", fill_op=0.85) if back else ""
        write(f"title/btn_min_{state}", 40, 40, back_min + place(icon_minus, c, 8, 8, 1.0))
        write(f"title/btn_close_{state}", 40, 40,
              back_close + place(icon_close, "#FFFFFF" if back else c, 8, 8, 1.0))


def navigation():
    icons = {"home": (icon_home, "HOME", "home__nor"), "ctrl": (icon_ctrl, "CTRL", "ctrl_nor"),
             "exp": (icon_exp, "EXP", "exp_nor"), "menu": (icon_menu, "MENU", "menu_nor")}
    for key, (icon, label, nor_name) in icons.items():
        for state in ("nor", "hover", "pressed"):
            c = STATE_ICON[state]
            parts = []
            if state == "hover":
                parts.append(rect(8, 4, 72, 58, 10, LINE, fill_op=0.05))
            if state == "pressed":
                parts.append(rect(8, 4, 72, 58, 10, ACCENT, fill_op=0.10))
                parts.append(rect(0, 15, 3, 36, 1.5, ACCENT))
            parts.append(place(icon, c, 30.8, 9.5, 1.1))
            parts.append(text(44, 52, label, 11, c if state != "nor" else TEXT_DIM))
            name = nor_name if state == "nor" else f"{key}_{state}"
            write(f"naviBar/{name}", 88, 66, "\n".join(parts))


# ---------------------------------------------------------------- preset column
def preset_column():
    # name field: top 0, sides 15, bottom 8 slices; the accent line lives in the bottom slice
    defs = vgrad("nf", "#2A3036", "#20252A")
    body = (f'<path d="M10.5 0.5 H109.5 A10 10 0 0 1 119.5 10.5 V55.5 H0.5 V10.5 A10 10 0 0 1 10.5 0.5 Z" '
            f'fill="url(#nf)" stroke="{LINE}" stroke-opacity="{LINE_OP}"/>'
            + rect(15, 51, 90, 2, 1, ACCENT, fill_op=0.85))
    write("preset_select_bg", 120, 56, body, defs)

    # list panels: top 36, sides 20, bottom 0 slices
    defs = vgrad("lp", "#20252A", "#1D2125")
    body = (rect(0.5, -1, 119, 122, 0, "url(#lp)", LINE, 1, stroke_op=0.10)
            + rect(20, 0, 80, 1, 0, LINE, fill_op=0.06))
    write("preset_device_bg", 120, 120, body, defs)

    for name in ("list/preset_select", "list/device_select"):
        write(name, 240, 31, rect(2, 1, 236, 29, 5, ACCENT, fill_op=0.16) + rect(2, 6, 3, 19, 1.5, ACCENT))
    for name in ("list/preset_select_hover", "list/computer_select_hover"):
        write(name, 240, 31, rect(2, 1, 236, 29, 5, LINE, fill_op=0.07))

    suffix = {"nor": "", "hover": "_hover", "pressed": "_press"}
    for state, c in STATE_ICON.items():
        write(f"presetList/folder{suffix[state]}", 22, 18, place(icon_folder, c, 1, -1.5, 0.84))
        write(f"presetList/fresh{suffix[state]}", 22, 18, place(icon_refresh, c, 1.5, -1, 0.84))


# ---------------------------------------------------------------- parameter group top row
def round_button(name, icon, state, size):
    c = STATE_ICON[state]
    half = size / 2
    defs = rgrad("rb", "#343B42", "#22272C", 0.5, 0.35, 0.6)
    fill = "url(#rb)"
    parts = [circle(half, half, half - 3, fill, LINE, 1, stroke_op=0.14)]
    if state == "hover":
        parts.append(circle(half, half, half - 3, "none", ICON_HOVER, 1, stroke_op=0.35))
    if state == "pressed":
        parts = [circle(half, half, half - 3, ACCENT, ACCENT, 1.2, fill_op=0.20)]
    scale = size * 0.55 / 24
    off = (size - 24 * scale) / 2
    parts.append(place(icon, c, off, off, scale))
    write(name, size, size, "\n".join(parts), defs)


def para_top():
    for state, suffix in (("nor", ""), ("hover", "_hover"), ("pressed", "_pressed")):
        round_button(f"presetPara/topLayout/save{suffix}", icon_save, state, 56)
    d, b = panel(134, 54, 8, gid="pv")
    write("presetPara/topLayout/pedal_select_bg", 134, 54, b + well(2, 28, 130, 24, 6), d)
    write("presetPara/topLayout/pedal_select_btn", 66, 24, pill_on(2.5, 1.5, 61, 21, 5))
    write("presetPara/topLayout/pedal2_select_btn", 134, 28, pill_on(2.5, 3.5, 129, 21, 5))


# ---------------------------------------------------------------- chain
CHAIN = [("dyn", "DYN"), ("wah", "WAH"), ("ds", "DS"), ("amp", "AMP"), ("cab", "CAB"),
         ("fxloop", "FX|LOOP"), ("ns", "NS"), ("eq", "EQ"), ("mod", "MOD"), ("delay", "DELAY"),
         ("reverb", "REVERB")]


def chain_panel():
    defs = vgrad("cb", "#252A30", "#1D2125")
    write("chain_bg", 120, 240, rect(0.5, 0.5, 119, 239, 14, "url(#cb)", LINE, 1, stroke_op=0.10), defs)


def chain_button(key, label, on, selected):
    defs = (vgrad("tile", "#313840" if selected else "#2A3036", "#1E2226")
            + rgrad("sw", "#5A636C", "#23282D", 0.4, 0.35, 0.65))
    parts = [rect(1, 1, 58, 113, 9, "url(#tile)", ACCENT if selected else LINE,
                  2 if selected else 1, stroke_op=1.0 if selected else 0.13)]
    # status lamp
    if on:
        parts += [circle(30, 15, 8, ACCENT, fill_op=0.18), circle(30, 15, 4, ACCENT)]
    else:
        parts += [circle(30, 15, 4, "#3B4248", LINE, 1, stroke_op=0.10)]
    colour = "#F2F4F6" if on else TEXT_DIM
    lines = label.split("|")
    size = 13 if max(len(s) for s in lines) <= 5 else 11
    if len(lines) == 1:
        parts.append(text(30, 54, lines[0], size, colour))
    else:
        parts.append(text(30, 46, lines[0], size, colour))
        parts.append(text(30, 61, lines[1], size, colour))
    parts.append(rect(14, 70, 32, 1, 0, LINE, fill_op=0.08))
    # footswitch: metal cap in a ring that lights with the module
    parts.append(circle(30, 91, 13, BG_DEEP, ACCENT if on else LINE, 1.4,
                        stroke_op=0.9 if on else 0.14))
    parts.append(circle(30, 91, 9, "url(#sw)", LINE, 1, stroke_op=0.25))
    folder = "ON" if on else "OFF"
    name = f"chain/{folder}/{key}_{'on' if on else 'off'}{'_pressed' if selected else ''}"
    # The button's 80 x 100 icon box shows the 60 x 115 tile at 52 x 100.
    write(name, 60, 115, "\n".join(parts), defs, shown=(52, 100))


def chain():
    chain_panel()
    for key, label in CHAIN:
        for on in (True, False):
            for selected in (True, False):
                chain_button(key, label, on, selected)


# ---------------------------------------------------------------- knobs and parameter fields
def knob(name, marked):
    defs = (rgrad("face", "#737D87", "#23282D", 0.5, 0.5, 0.55, 0.35, 0.25)
            + rgrad("cap", "#4A525A", "#2A2F35", 0.5, 0.5, 0.5, 0.38, 0.3)
            + vgrad("rim", "#6A737C", "#15181B"))
    parts = [
        # groove the value arc is drawn over (rectangle 5, 5, 48, 48 with a 4 px pen)
        circle(29, 29, 24, "none", BG_DEEP, 4.5),
        circle(29, 29, 24, "none", LINE, 0.8, stroke_op=0.05),
        # knob body: light rim, domed face, flat cap
        circle(29, 29, 20, "#000000", fill_op=0.45),
        circle(29, 29, 19.5, "url(#rim)"),
        circle(29, 29, 18.5, "url(#face)"),
        circle(29, 29, 12.5, "url(#cap)", LINE, 0.9, stroke_op=0.16),
    ]
    # knurled skirt: fine grooves round the edge of the face
    grooves = []
    for i in range(36):
        a = math.radians(i * 10)
        x1, y1 = 29 + 14.5 * math.sin(a), 29 - 14.5 * math.cos(a)
        x2, y2 = 29 + 18 * math.sin(a), 29 - 18 * math.cos(a)
        grooves.append(f"M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}")
    parts.append(path(" ".join(grooves), "#0E1012", 1.0, op=0.55))
    # end stops of the active arc (123 degrees either side of the bottom)
    parts.append(path("M13.3 45.4 L11.6 47.1 M44.7 45.4 L46.4 47.1", "#5C646C", 1.4))
    if marked:
        parts.append(circle(29, 29, 19.5, "none", ACCENT, 1.4))
        parts.append(circle(29, 2.2, 1.8, ACCENT))
    write(name, 58, 58, "\n".join(parts), defs)


def knob_pieces():
    knob("presetPara/paraSetting/background", False)
    knob("exp/exp_btn3", False)
    knob("exp/exp_range_btn_bg", True)
    # needle: hangs 8 px below the centre before rotation, so it reaches from r = 8 to r = 18
    write("presetPara/paraSetting/needle", 4, 10, rect(0.5, 0, 3, 10, 1.5, "#F2F4F6"))
    shade = ('<radialGradient id="sh" cx="0.5" cy="0.5" r="0.5">'
             '<stop offset="0" stop-color="#000000" stop-opacity="0.35"/>'
             '<stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>')
    write("presetPara/paraSetting/backgroundShade", 150, 100, '<ellipse cx="75" cy="50" rx="72" ry="46" fill="url(#sh)"/>', shade)
    write("presetPara/paraSetting/btn_parameter_bg", 70, 20, well(0.5, 0.5, 69, 19, 4))
    # pedal assignment toggle of a parameter row
    write("presetPara/paraSetting/OFF", 30, 14,
          rect(0.5, 0.5, 29, 13, 6.5, "#2C3238", LINE, 1, stroke_op=0.15) + circle(7, 7, 4.5, ICON))
    write("presetPara/paraSetting/ON", 30, 14,
          rect(0.5, 0.5, 29, 13, 6.5, ACCENT_DEEP, ACCENT, 1) + circle(23, 7, 4.5, "#F2F4F6"))
    write("presetPara/paraSetting/OFF_disabled", 30, 14,
          rect(0.5, 0.5, 29, 13, 6.5, DISABLED_FACE, LINE, 1, stroke_op=DISABLED_LINE_OP)
          + circle(7, 7, 4.5, DISABLED_MARK))
    write("presetPara/paraSetting/ON_disabled", 30, 14,
          rect(0.5, 0.5, 29, 13, 6.5, ACCENT_DEEP, ACCENT, 1, fill_op=0.25, stroke_op=0.25)
          + circle(23, 7, 4.5, DISABLED_MARK))
    # horizontal scroll-bar handle of the parameter view
    for state, suffix in (("nor", "nor"), ("hover", "hover"), ("pressed", "pressed")):
        c = {"nor": "#4A5259", "hover": "#6A737B", "pressed": ACCENT}[state]
        write(f"preset_pulldown_{suffix}", 40, 8, rect(0, 1, 40, 6, 3, c))


# ---------------------------------------------------------------- import / delete pair
def import_delete():
    suffix = {"nor": "nor", "hover": "hover", "pressed": "pressed"}
    for state in STATE_ICON:
        round_button(f"file_{suffix[state]}", icon_import, state, 36)
        round_button(f"delete_{suffix[state]}", icon_delete, state, 36)


# ---------------------------------------------------------------- combo boxes (CTRL sheet)
def combos():
    # The sheets give these 30 px side slices but no border widths, so Qt stretches the middle
    # slice alone over the whole box: the middle holds the complete face, the sides stay empty.
    write("ctrl/ctrl_btn_off", 180, 32, rect(30.5, 0.5, 119, 31, 6, PANEL_LO, LINE, 1, stroke_op=0.18))
    write("ctrl/ctrl_btn_disabled", 180, 32,
          rect(30.5, 0.5, 119, 31, 6, DISABLED_FACE, LINE, 1, stroke_op=DISABLED_LINE_OP))
    # open: square lower corners meet the list below
    write("ctrl/ctrl_1btn", 180, 32,
          f'<path d="M36.5 0.5 H143.5 A6 6 0 0 1 149.5 6.5 V31.5 H30.5 V6.5 A6 6 0 0 1 36.5 0.5 Z" '
          f'fill="{PANEL}" stroke="{ACCENT}" stroke-opacity="0.9"/>')
    for state, suffix in (("nor", "nor"), ("hover", "hover"), ("pressed", "pressed")):
        write(f"ctrl/ctrl_pulldown_{suffix}", 10, 6, path("M1 1 L5 5 L9 1", STATE_ICON[state], 1.6))
    write("ctrl/ctrl_pulldown_disabled", 10, 6, path("M1 1 L5 5 L9 1", DISABLED_MARK, 1.6))
    write("ctrl/ctrl_pulldown_bg2", 120, 120,
          f'<path d="M0.5 0 H119.5 V113.5 A6 6 0 0 1 113.5 119.5 H6.5 A6 6 0 0 1 0.5 113.5 Z" '
          f'fill="{BG}" stroke="{LINE}" stroke-opacity="0.16"/>')
    write("ctrl/ctrl_pulldown_select", 110, 20, rect(1, 1, 108, 18, 4, ACCENT, fill_op=0.22))


# ---------------------------------------------------------------- rename box
def rename_box():
    write("dlg/38", 200, 24, rect(0.5, 0.5, 199, 23, 5, BG_DEEP, ACCENT, 1, stroke_op=0.8))
    for name, state in (("39", "nor"), ("40", "hover"), ("41", "pressed")):
        c = STATE_ICON[state]
        fill_op = {"nor": 0.0, "hover": 0.08, "pressed": 0.22}[state]
        back = rect(1, 1, 33, 18, 4, ACCENT if state == "pressed" else LINE, fill_op=fill_op)
        write(f"dlg/{name}", 35, 20, back + place(icon_check, c, 9, 1.5, 0.7))


# ---------------------------------------------------------------- EXP page
def exp_page():
    d = vgrad("lg", "#2C3238", "#1E2226")
    write("exp/exp_exp_icon", 36, 36,
          rect(0.5, 0.5, 35, 35, 9, "url(#lg)", LINE, 1, stroke_op=0.14) + place(icon_exp, ACCENT, 6, 6, 1.0), d)
    d, b = panel(525, 528, 14, gid="ep", light="#262B31", dark="#1D2125", outline_op=0.10)
    write("exp/exp1_bg", 525, 528, b, d)
    d, b = panel(204, 148, 10, gid="rp", light="#2A3036", dark="#23282D", outline_op=0.12)
    write("exp/exp_btn_nor", 204, 148, b, d)
    write("exp/exp_ramge_bg", 44, 20, well(0.5, 0.5, 43, 19, 4))
    write("exp/exp1_pulldown_bg", 204, 280, well(0.5, 0.5, 203, 279, 10, BG))
    write("exp/exp1_canshu_bg", 257, 446, well(0.5, 0.5, 256, 445, 10, BG))


# ---------------------------------------------------------------- MENU page
MENU_PANELS = [("inputLevel", 170, 173), ("outputMode", 216, 173), ("preampSync", 412, 173),
               ("tapTempo", 216, 173), ("midi", 406, 185), ("usbAudio", 410, 185),
               ("backup", 216, 185), ("globaleq", 1076, 188)]


def menu_page():
    d = vgrad("lg", "#2C3238", "#1E2226")
    write("menu/menu_logo", 36, 36,
          rect(0.5, 0.5, 35, 35, 9, "url(#lg)", LINE, 1, stroke_op=0.14) + place(icon_menu, ACCENT, 6, 6, 1.0), d)
    for name, w, h in MENU_PANELS:
        # panels stand side by side without spacing: each keeps 3 px of air around itself
        write(f"menu/{name}_bg", w, h,
              rect(3.5, 3.5, w - 7, h - 7, 10, "url(#mp)", LINE, 1, stroke_op=0.11), vgrad("mp", "#272C32", "#1F2327"))
    write("menu/switch_bg", 154, 26, well(0.5, 0.5, 153, 25, 6))
    write("menu/switch_on", 75, 24, pill_on(1.5, 1.5, 72, 21, 5))
    write("menu/button_nor", 74, 26, rect(0.5, 0.5, 73, 25, 6, PANEL_HI, LINE, 1, stroke_op=0.16))
    write("menu/button_hover", 74, 26, rect(0.5, 0.5, 73, 25, 6, "#353C43", LINE, 1, stroke_op=0.30))
    write("menu/button_pressed", 74, 26, pill_on(0.5, 0.5, 73, 25, 6))
    # larger push buttons (RESET, BACKUP, RECALL): nine-slice, 8 px corners
    write("menu/big_nor", 48, 32, rect(0.5, 0.5, 47, 31, 7, PANEL_HI, LINE, 1, stroke_op=0.18))
    write("menu/big_hover", 48, 32, rect(0.5, 0.5, 47, 31, 7, "#353C43", LINE, 1, stroke_op=0.35))
    write("menu/big_pressed", 48, 32, pill_on(0.5, 0.5, 47, 31, 7))
    write("menu/value_bg", 90, 26, well(0.5, 0.5, 89, 25, 6))
    for state in STATE_ICON:
        c = STATE_ICON[state]
        back = circle(12, 12, 11, ACCENT if state == "pressed" else LINE,
                      fill_op=0.22 if state == "pressed" else (0.10 if state == "hover" else 0.05))
        write(f"menu/sub_{state}", 24, 24, back + place(icon_minus, c, 3, 3, 0.75))
        write(f"menu/add_{state}", 24, 24, back + place(icon_plus, c, 3, 3, 0.75))
    # PREAMP SYNC: the preset's amp settings follow the unit (linked) or stay (unlinked)
    amp = (rect(14.5, 6.5, 30, 24, 4, PANEL_HI, ICON, 1.4) + circle(22, 23, 2, ICON)
           + circle(29.5, 23, 2, ICON) + circle(37, 23, 2, ICON) + rect(19, 11, 21, 4, 1, ICON, fill_op=0.5))
    write("menu/preamp_sync_on", 96, 37, amp
          + path("M50 18.5 H60 M56 14.5 L60 18.5 L56 22.5", ACCENT, 2.0)
          + rect(64.5, 6.5, 24, 24, 5, "none", ACCENT, 1.6) + place(icon_check, ACCENT, 66.5, 8.5, 0.83))
    write("menu/preamp_sync_off", 95, 37, amp
          + path("M50 18.5 H54 M57 18.5 H60", ICON, 2.0)
          + rect(64.5, 6.5, 24, 24, 5, "none", ICON, 1.6) + place(icon_close, ICON, 66.5, 8.5, 0.83))
    write("menu/tempo_preset", 30, 30, place(icon_list, ICON, 3, 3, 1.0))
    write("menu/tempo_global", 33, 30, place(icon_globe, ICON, 4.5, 3, 1.0))


# ---------------------------------------------------------------- CTRL dialog
def ctrl_page():
    d, b = panel(940, 262, 16, gid="cp", light="#272C32", dark="#1C2024", outline_op=0.14)
    write("ctrl/ctrl_bg", 940, 262, b + rect(40, 0.5, 860, 1.5, 0.75, ACCENT, fill_op=0.5), d)
    d = vgrad("lg", "#2C3238", "#1E2226")
    write("ctrl/ctrl_logo", 36, 36,
          rect(0.5, 0.5, 35, 35, 9, "url(#lg)", LINE, 1, stroke_op=0.14) + place(icon_ctrl, ACCENT, 6, 6, 1.0), d)
    write("ctrl/group_bg", 280, 188, well(0.5, 0.5, 279, 187, 12, PANEL_LO, 0.12))
    write("ctrl/radio_off", 14, 14, circle(7, 7, 6, BG_DEEP, ICON, 1.3))
    write("ctrl/radio_hover", 14, 14, circle(7, 7, 6, BG_DEEP, ICON_HOVER, 1.3))
    write("ctrl/radio_on", 14, 14, circle(7, 7, 6, BG_DEEP, ACCENT, 1.3) + circle(7, 7, 3, ACCENT))
    write("ctrl/tap_nor", 78, 28, rect(0.5, 0.5, 77, 27, 6, PANEL_HI, LINE, 1, stroke_op=0.16))
    write("ctrl/tap_hover", 78, 28, rect(0.5, 0.5, 77, 27, 6, "#353C43", LINE, 1, stroke_op=0.30))
    write("ctrl/tap_on", 78, 28, pill_on(0.5, 0.5, 77, 27, 6))
    write("ctrl/bpm_bg", 116, 28, well(0.5, 0.5, 115, 27, 6))


def message_box():
    # An opaque face: nothing of the window under the box shows through its text.
    write("myMessageBox/warningbg", 96, 96,
          rect(1, 1, 94, 94, 18, "#1F2327", ACCENT, 2, stroke_op=0.55)
          + rect(22, 1, 52, 3, 1.5, ACCENT))


def generate(out):
    global OUT
    OUT = out
    written.clear()
    for build in (window, title_buttons, navigation, preset_column, para_top, chain, knob_pieces,
                  import_delete, combos, rename_box, exp_page, menu_page, ctrl_page, message_box):
        build()
    # drop sources this script no longer writes, so no stale picture survives
    keep = {os.path.normpath(os.path.join(OUT, p + ".svg")) for p in written}
    for root, _, files in os.walk(OUT):
        for f in files:
            full = os.path.normpath(os.path.join(root, f))
            if f.endswith(".svg") and full not in keep:
                os.remove(full)


def svg_files(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, files in os.walk(root) for f in files if f.endswith(".svg"))


def check(tree):
    with tempfile.TemporaryDirectory() as fresh:
        generate(fresh)
        expected, actual = svg_files(fresh), svg_files(tree)
        stale = sorted(set(expected) ^ set(actual))
        stale += [f for f in expected if f in actual
                  and not filecmp.cmp(os.path.join(fresh, f), os.path.join(tree, f), shallow=False)]
    for f in sorted(stale):
        print(f"out of date: svg/{f}", file=sys.stderr)
    if stale:
        print("run python3 resources/tools/make_looks.py and commit its output", file=sys.stderr)
    return 1 if stale else 0


def main():
    tree = os.path.normpath(OUT)
    if sys.argv[1:] == ["--check"]:
        sys.exit(check(tree))
    generate(tree)
    print(f"{len(written)} pictures written to {tree}", file=sys.stderr)


if __name__ == "__main__":
    main()
