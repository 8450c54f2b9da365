#!/usr/bin/env python3
"""Writes each theme's style sheets from the one set of sheet templates.

A template holds a window's selectors and rules once, with @name@ where a
theme puts a value of its own (a colour, the folder of its pictures); a
palette, one per theme, gives each name its value:

    # a comment
    NAME  VALUE

Every template is written once per palette as OUT/<theme>/<template's
name>, the theme being the palette's file name without ".palette". Fails,
writing nothing, when a template uses a name a palette does not give, when
a palette gives a name no template uses, or when a line of a palette is not
a name and a value; so a rule added to a sheet exists in every theme, and a
theme cannot keep a colour no sheet asks for. The palettes may serve other
sets of templates as well, written by runs of their own: their folders,
given after OUT_DIR, are read for the names they use and not written.

Usage: make_theme_sheets.py TEMPLATE_DIR PALETTE_DIR OUT_DIR [OTHER_DIR...]
"""

import os
import re
import sys

PLACEHOLDER = re.compile(r"@([A-Za-z0-9_]*)@")
NAME = re.compile(r"[a-z][a-z0-9_]*\Z")


def read_palette(path, errors):
    """The palette's names and values, in the order it gives them."""
    values = {}
    with open(path, encoding="utf-8") as palette:
        for number, line in enumerate(palette, 1):
            line = line.strip()
            # A name starts with a letter: a line from "#" on is a comment.
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            where = f"{os.path.basename(path)}:{number}"
            if len(parts) != 2 or not NAME.match(parts[0]):
                errors.append(f"{where}: not a name and a value: {line}")
                continue
            name, value = parts
            if name in values:
                errors.append(f"{where}: {name} is given twice")
                continue
            if "@" in value:
                errors.append(f"{where}: the value of {name} holds an @")
                continue
            values[name] = value
    return values


def template_names(text, file_name, errors):
    """The names a template uses; a lone or empty @...@ is an error."""
    names = set()
    for match in PLACEHOLDER.finditer(text):
        if not NAME.match(match.group(1)):
            errors.append(f"{file_name}: not a name: {match.group(0)}")
        names.add(match.group(1))
    if text.count("@") % 2:
        errors.append(f"{file_name}: an @ without its pair")
    return names


def read_templates(folder):
    """The folder's templates by file name."""
    templates = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".qss"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                templates[name] = f.read()
    return templates


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    template_dir, palette_dir, out_dir = argv[1:4]
    errors = []
    templates = read_templates(template_dir)
    others = {}
    for other_dir in argv[4:]:
        for name, text in read_templates(other_dir).items():
            others[os.path.join(os.path.basename(other_dir), name)] = text
    palettes = {}
    for name in sorted(os.listdir(palette_dir)):
        if name.endswith(".palette"):
            palettes[name[:-len(".palette")]] = read_palette(
                os.path.join(palette_dir, name), errors)
    if not templates:
        errors.append(f"{template_dir}: no style sheet templates")
    if not palettes:
        errors.append(f"{palette_dir}: no palettes")

    used = {}  # name -> the first template that uses it
    for file_name, text in list(templates.items()) + list(others.items()):
        for name in sorted(template_names(text, file_name, errors)):
            used.setdefault(name, file_name)
    for theme, values in palettes.items():
        for name in sorted(set(used) - set(values)):
            errors.append(f"{theme}.palette: no value for @{name}@ "
                          f"(used by {used[name]})")
        for name in sorted(set(values) - set(used)):
            errors.append(f"{theme}.palette: {name} is used by no style sheet")
    if errors:
        for error in errors:
            print(f"make_theme_sheets: {error}", file=sys.stderr)
        return 1

    for theme, values in palettes.items():
        theme_dir = os.path.join(out_dir, theme)
        os.makedirs(theme_dir, exist_ok=True)
        for file_name, text in templates.items():
            sheet = PLACEHOLDER.sub(lambda m: values[m.group(1)], text)
            path = os.path.join(theme_dir, file_name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
