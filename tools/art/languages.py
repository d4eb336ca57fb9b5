"""The languages the art tools draw words for, and what each needs to be drawn right.

Every language of the game's language list (content/XML_Store/XML_localization/langlist.xml)
gets its pictures; the words come from the game's own text tables, so a translator edits
one file and reruns tools/make_language_art.sh. Arabic is set in Noto Naskh Arabic
(fonts-noto-core), right to left, and measured shaped with HarfBuzz (hb-shape from
libharfbuzz-bin): its letters join and change width, so their own advances would be wrong.
The other languages keep DejaVu Serif, measured from the font's own advance widths.
"""
import functools
import json
import os
import subprocess
import unicodedata
import xml.etree.ElementTree as ET

from text_metrics import _font, text_width

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
STORE = os.path.join(CONTENT, "XML_Store")
LANGLIST = os.path.join(STORE, "XML_localization", "langlist.xml")

NASKH = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-%s.ttf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSerif%s.ttf"
RTL = {"arabic"}


def languages():
    """The file names of the listed languages, in list order."""
    return [el.get("namefile") for el in ET.parse(LANGLIST).getroot().iter("language") if el.get("namefile")]


def is_rtl(lang):
    return lang in RTL


def family(lang):
    """The SVG font-family for a language's words; Latin runs inside Arabic fall back to DejaVu."""
    return "Noto Naskh Arabic, DejaVu Serif" if lang == "arabic" else "DejaVu Serif"


def scale(lang):
    """How much larger a language's words are set than Latin capitals of the same size, to read alike:
    Arabic letters sit small in their em."""
    return 1.3 if lang == "arabic" else 1.0


def direction(lang):
    """The SVG attribute that sets a text right to left, or nothing."""
    return ' direction="rtl"' if is_rtl(lang) else ""


def _check_fonts():
    for path in (NASKH % "Regular", NASKH % "Bold"):
        if not os.path.exists(path):
            raise SystemExit("%s missing: install fonts-noto-core (tools/deps.sh)" % path)


@functools.lru_cache(maxsize=None)
def _shaped_em(text, bold):
    """Width of text in ems, shaped with HarfBuzz in Noto Naskh Arabic; characters the face lacks
    (Latin letters of a key name) count with DejaVu's advances, as Pango falls back to it."""
    _check_fonts()
    path = NASKH % ("Bold" if bold else "Regular")
    try:
        out = subprocess.check_output(["hb-shape", "--output-format=json", "--no-glyph-names", path, "--", text],
                                      text=True)
    except OSError:
        raise SystemExit("hb-shape missing: install libharfbuzz-bin (tools/deps.sh)")
    units = _font(path)[0]
    total = 0.0
    for glyph in json.loads(out.strip() or "[]"):
        if glyph["g"] == 0:
            total += text_width(text[glyph["cl"]], 1.0, DEJAVU % ("-Bold" if bold else ""))
        else:
            total += glyph["ax"] / units
    return total


def width(text, size, lang, bold=True):
    """Width of text drawn at size in the language's face."""
    if lang == "arabic":
        return _shaped_em(text, bold) * size
    return text_width(text, size, DEJAVU % ("-Bold" if bold else ""))


def upper(text, lang):
    """Capitals as the language writes them: Turkish dotted İ, Greek capitals without accents."""
    if lang == "turkish":
        text = text.replace("i", "İ").replace("ı", "I")
    text = text.upper()
    if lang == "greek":
        text = "".join(c for c in unicodedata.normalize("NFD", text) if c != "\u0301")  # tonos; dialytika stays
        text = unicodedata.normalize("NFC", text)
    return text


def _table(path, element, key_attr, result_attr):
    texts = {}
    for el in ET.parse(path).getroot().iter(element):
        if el.get(key_attr) is not None:
            texts[el.get(key_attr)] = el.get(result_attr, "")  # the last entry wins, as in the game
    return texts


def ui_text(lang, key):
    """A text of the language's UI table (XML_Store/XML_ui/<lang>.xml)."""
    texts = _table(os.path.join(STORE, "XML_ui", lang + ".xml"), "message", "name", "text")
    if key not in texts:
        raise SystemExit("XML_Store/XML_ui/%s.xml has no %r" % (lang, key))
    return texts[key]


def city_name(lang, gomap):
    """A city's name in the language's city table, by the city's map object ("goThebes")."""
    names = _table(os.path.join(STORE, "XML_city", "lang_citylist", lang + ".xml"), "city", "gomap", "name")
    if gomap not in names:
        raise SystemExit("XML_Store/XML_city/lang_citylist/%s.xml has no %r" % (lang, gomap))
    return names[gomap]
