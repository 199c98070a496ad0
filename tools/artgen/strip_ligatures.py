"""Writes a no-ligature copy of a JetBrains Mono face, named "JetBrains Mono NL".

The face renders "->", "!=" and friends as ligatures through its contextual-alternates tables, and
Qt 6.4 has no way to switch font features off. Emptying those features keeps every glyph and metric
but lets each character draw as itself, which a MUD's text (ASCII maps, arrows) needs.

usage: strip_ligatures.py SOURCE.ttf TARGET.ttf
"""
import sys

from fontTools.ttLib import TTFont

LIGATURE_FEATURES = {"calt", "liga", "dlig", "clig", "rlig"}


def rename(value):
    return value.replace("JetBrains Mono", "JetBrains Mono NL").replace("JetBrainsMono", "JetBrainsMonoNL")


def main(source, target):
    font = TTFont(source)
    if "GSUB" in font:
        table = font["GSUB"].table
        if table.FeatureList is not None:
            for record in table.FeatureList.FeatureRecord:
                if record.FeatureTag in LIGATURE_FEATURES:
                    record.Feature.LookupListIndex = []
                    record.Feature.LookupCount = 0
    for record in font["name"].names:
        if record.nameID in (1, 3, 4, 6, 16, 21):
            record.string = rename(record.toUnicode())
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
