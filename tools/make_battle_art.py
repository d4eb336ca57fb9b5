#!/usr/bin/env python3
"""Draws the battle screen's pictures in the map's art style (papyrus, bronze rim,
deep-sea blue) as SVG sources under tools/art/battle/ and renders them with
rsvg-convert: the round control buttons, the pause panel and its localized
buttons (XML_Store/XML_ui/<button>/<language>.png), the radar picture, the radar
markers and the world sprites of the ships (health bar, aiming line, firing arc)."""
import os
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
import languages as L  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "art", "battle")
CONTENT = os.path.join(HERE, "..", "content")

RIM = """<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#e2a94a"/><stop offset="1" stop-color="#96601b"/></linearGradient>
<radialGradient id="sea" cx="0.42" cy="0.36" r="0.7">
  <stop offset="0" stop-color="#3a6a9c"/><stop offset="0.65" stop-color="#1f426b"/><stop offset="1" stop-color="#13294a"/></radialGradient>
<radialGradient id="fire" cx="0.42" cy="0.36" r="0.7">
  <stop offset="0" stop-color="#d8683a"/><stop offset="0.65" stop-color="#9c2f1b"/><stop offset="1" stop-color="#5e1a0e"/></radialGradient>
<radialGradient id="sheet" cx="0.5" cy="0.45" r="0.75">
  <stop offset="0" stop-color="#f6eac5"/><stop offset="0.75" stop-color="#f1e2b6"/><stop offset="1" stop-color="#c9a868"/></radialGradient>
<pattern id="meander" x="0" y="0" width="24" height="16" patternUnits="userSpaceOnUse">
  <path d="M0 14 L0 2 L20 2 L20 12 L8 12 L8 7 L14 7" fill="none" stroke="#96601b" stroke-width="2"/></pattern>"""

INK = 'stroke="#2a1a0c" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'


def svg(w, h, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{RIM}</defs>\n{body}\n</svg>\n')


def round_button(symbol, face="sea"):
    return svg(128, 128, f"""<circle cx="64" cy="66" r="58" fill="#2a1a0c" opacity="0.35"/>
<circle cx="64" cy="62" r="58" fill="url(#rim)" stroke="#2a1a0c" stroke-width="4"/>
<circle cx="64" cy="62" r="47" fill="url(#{face})" stroke="#2a1a0c" stroke-width="3"/>
<circle cx="64" cy="62" r="52.5" fill="none" stroke="#f1e2b6" stroke-width="1.6" stroke-dasharray="3 4" opacity="0.85"/>
<g {INK}>{symbol}</g>""")


BUTTONS = {
    # a curved arrow bending left / right: turning and side-stepping
    "btn_left": '<path d="M34 58 L58 36 L58 50 Q90 50 94 84 Q80 68 58 70 L58 82 Z" fill="#f1e2b6"/>',
    "btn_right": '<path d="M94 58 L70 36 L70 50 Q38 50 34 84 Q48 68 70 70 L70 82 Z" fill="#f1e2b6"/>',
    # an eye: the view from the bow weapon
    "btn_cinema": '<path d="M26 62 Q64 28 102 62 Q64 96 26 62 Z" fill="#f1e2b6"/>'
                  '<circle cx="64" cy="62" r="14" fill="#1f426b"/><circle cx="64" cy="62" r="5" fill="#2a1a0c"/>',
    # a flaming bolt
    "btn_shoot": '<path d="M34 90 L80 44" stroke-width="8" fill="none"/><path d="M34 90 L80 44" stroke="#f1e2b6" stroke-width="3" fill="none"/>'
                 '<path d="M70 34 L96 30 L92 56 Z" fill="#f1e2b6"/>'
                 '<path d="M30 78 Q20 92 34 100 Q44 110 52 96 Q40 98 42 86 Z" fill="#e2a94a"/>',
    # two bars
    "btn_pause": '<rect x="44" y="38" width="14" height="48" rx="3" fill="#f1e2b6"/><rect x="70" y="38" width="14" height="48" rx="3" fill="#f1e2b6"/>',
}

# The pause panel's buttons and the UI-table entry each one's caption comes from.
LABELS = {"btnContinue": "PauseContinue", "btnRestart": "PauseRestart", "btnExit": "PauseExit"}
LABEL_SYMBOL = {
    "btnContinue": '<path d="M40 30 L72 52 L40 74 Z" fill="#f1e2b6"/>',
    "btnRestart": '<path d="M70 34 A22 22 0 1 0 78 62" fill="none" stroke-width="8"/><path d="M70 34 A22 22 0 1 0 78 62" fill="none" stroke="#f1e2b6" stroke-width="3"/><path d="M62 22 L80 32 L64 44 Z" fill="#f1e2b6"/>',
    "btnExit": '<path d="M32 70 L32 46 L56 30 L80 46 L80 70 Z" fill="#f1e2b6"/><rect x="49" y="54" width="14" height="16" fill="#1f426b"/>',
}


# The captions sit between the symbol's disc and the right end of the plate, centred at x 236,
# with room to spare at both ends.
CAPTION_WIDTH = 240


def caption_size(lang):
    """One size for the three captions of the pause panel in a language: the largest, up to 34 (Arabic a little more),
    at which the widest of them fits, so the buttons read alike."""
    size = int(34 * L.scale(lang))
    while size > 12 and any(L.width(L.ui_text(lang, key), size, lang) > CAPTION_WIDTH for key in LABELS.values()):
        size -= 1
    return size


def label_button(name, lang):
    size = caption_size(lang)
    text = escape(L.ui_text(lang, LABELS[name]))
    return svg(400, 104, f"""<rect x="8" y="10" width="388" height="90" rx="45" fill="#2a1a0c" opacity="0.35"/>
<rect x="4" y="4" width="388" height="90" rx="45" fill="url(#rim)" stroke="#2a1a0c" stroke-width="4"/>
<rect x="14" y="13" width="368" height="72" rx="36" fill="url(#sheet)" stroke="#2a1a0c" stroke-width="3"/>
<circle cx="54" cy="49" r="30" fill="url(#sea)" stroke="#2a1a0c" stroke-width="3"/>
<g transform="translate(54 49) scale(0.55) translate(-56 -52)" {INK}>{LABEL_SYMBOL[name]}</g>
<text x="236" y="61" font-family="{L.family(lang)}" font-weight="bold" font-size="{size}" text-anchor="middle" fill="#2a1a0c"{L.direction(lang)}>{text}</text>""")


PANEL = svg(480, 420, """<rect x="8" y="12" width="468" height="404" rx="18" fill="#2a1a0c" opacity="0.35"/>
<rect x="4" y="4" width="472" height="408" rx="18" fill="url(#sheet)" stroke="#2a1a0c" stroke-width="5"/>
<rect x="16" y="16" width="448" height="384" rx="10" fill="none" stroke="#1f426b" stroke-width="5"/>
<rect x="26" y="26" width="428" height="16" fill="url(#meander)"/>
<rect x="26" y="374" width="428" height="16" fill="url(#meander)"/>""")

STRIP = svg(560, 96, """<rect x="28" y="10" width="504" height="74" rx="8" fill="#2a1a0c" opacity="0.35" transform="translate(2 4)"/>
<rect x="28" y="10" width="504" height="74" rx="8" fill="url(#sheet)" stroke="#2a1a0c" stroke-width="3"/>
<rect x="36" y="18" width="488" height="58" rx="5" fill="none" stroke="#1f426b" stroke-width="3"/>
<rect x="40" y="66" width="480" height="8" fill="url(#meander)" opacity="0.7"/>
<circle cx="28" cy="47" r="18" fill="#c98a2c" stroke="#2a1a0c" stroke-width="3"/><circle cx="28" cy="47" r="7" fill="#1f426b" stroke="#2a1a0c" stroke-width="2"/>
<circle cx="532" cy="47" r="18" fill="#c98a2c" stroke="#2a1a0c" stroke-width="3"/><circle cx="532" cy="47" r="7" fill="#1f426b" stroke="#2a1a0c" stroke-width="2"/>""")

HEART = svg(64, 64, f"""<g {INK}><path d="M32 54 L10 32 Q2 20 12 12 Q24 4 32 18 Q40 4 52 12 Q62 20 54 32 Z" fill="#b8321e"/>
<path d="M18 20 Q22 14 28 18" fill="none" stroke="#f1e2b6" stroke-width="3"/></g>""")

HOURGLASS = svg(64, 64, f"""<g {INK}><path d="M16 8 L48 8 L48 14 Q48 26 34 32 Q48 38 48 50 L48 56 L16 56 L16 50 Q16 38 30 32 Q16 26 16 14 Z" fill="#f1e2b6"/>
<path d="M22 50 Q32 40 42 50 Z" fill="#e2a94a" stroke-width="1.5"/></g>""")

# A bronze plate around a see-through dial: the radar camera draws the sea and the marks beneath it.
RADAR = svg(128, 128, """<path fill-rule="evenodd" fill="url(#rim)" stroke="#2a1a0c" stroke-width="3"
 d="M1.5 1.5 H126.5 V126.5 H1.5 Z M64 12 A52 52 0 1 0 64.01 12 Z"/>
<circle cx="64" cy="64" r="52" fill="none" stroke="#2a1a0c" stroke-width="3"/>
<g stroke="#f1e2b6" stroke-width="1.5" fill="none" opacity="0.55"><circle cx="64" cy="64" r="34"/><circle cx="64" cy="64" r="17"/>
<path d="M64 12 L64 116 M12 64 L116 64"/></g>
<path d="M64 3 L70 12 L58 12 Z" fill="#f1e2b6" stroke="#2a1a0c" stroke-width="1.5"/>""")

WORLD = {
    "health_bg": svg(120, 16, '<rect x="1" y="1" width="118" height="14" rx="3" fill="#1f426b" stroke="#2a1a0c" stroke-width="2"/>'),
    "health_fill": svg(120, 16, '<rect x="3" y="3" width="114" height="10" rx="2" fill="#c8321e"/>'),
    "aim_plane": svg(40, 240, '<defs><linearGradient id="fade" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#f1e2b6" stop-opacity="0.7"/>'
                              '<stop offset="1" stop-color="#f1e2b6" stop-opacity="0"/></linearGradient></defs>'
                              '<path d="M16 240 L24 240 L22 20 L30 20 L20 0 L10 20 L18 20 Z" fill="url(#fade)"/>'),
    "fire_arc": svg(400, 640, '<defs><linearGradient id="arc" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#e2a94a" stop-opacity="0.5"/>'
                              '<stop offset="1" stop-color="#e2a94a" stop-opacity="0.05"/></linearGradient></defs>'
                              '<path d="M160 640 L240 640 L400 0 L0 0 Z" fill="url(#arc)"/>'),
    "minimap_enemy": svg(64, 64, '<circle cx="32" cy="32" r="28" fill="#c8321e" stroke="#2a1a0c" stroke-width="4"/>'),
    "minimap_player": svg(64, 64, '<path d="M32 4 L58 58 L32 46 L6 58 Z" fill="#5fd35f" stroke="#2a1a0c" stroke-width="4"/>'),
}


def render(name, text, out_png):
    src = os.path.join(SRC, name + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    subprocess.run(["rsvg-convert", "--format=png", "--output=" + out_png, src], check=True)


def main():
    os.makedirs(SRC, exist_ok=True)
    ui = os.path.join(CONTENT, "BattleScene", "UI")
    for name, symbol in BUTTONS.items():
        render(name, round_button(symbol, "fire" if name == "btn_shoot" else "sea"), os.path.join(ui, name + ".png"))
    render("pause_panel", PANEL, os.path.join(ui, "pause_panel.png"))
    render("strip_battle", STRIP, os.path.join(ui, "strip_battle.png"))
    render("ico_health", HEART, os.path.join(ui, "ico_health.png"))
    render("ico_reload", HOURGLASS, os.path.join(ui, "ico_reload.png"))
    render("radar", RADAR, os.path.join(CONTENT, "Canvas", "MinimapRadar", "radar.png"))
    for name, text in WORLD.items():
        folder = os.path.join(CONTENT, "Canvas", "MinimapRadar") if name.startswith("minimap") else \
            os.path.join(CONTENT, "BattleScene", "Sprites")
        render(name, text, os.path.join(folder, name + ".png"))
    for button in LABELS:
        for lang in L.languages():
            render(f"{button}_{lang}", label_button(button, lang),
                   os.path.join(CONTENT, "XML_Store", "XML_ui", button, lang + ".png"))
    print("rendered the battle screen's pictures")


if __name__ == "__main__":
    main()
