#!/usr/bin/env python3
"""The program's translation files and the texts of its sources.

  translations.py update          refresh the six .ts files from the sources
                                  with lupdate, keeping their translations
  translations.py check [--lang-dir DIR]
                                  fail, naming each text, when a text of the
                                  sources has no translation in one of the
                                  files, or an English caption still shows a
                                  key with an underscore

The application texts are every translatable literal lupdate finds in the
program's sources; the error texts are those of the error code lists, which
lupdate cannot see through their macros, so the lists are put through the C
preprocessor first.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LANG_DIR = os.path.join(REPO, "meeting", "conference", "ui", "brivantel_wrapper",
                        "resources", "lang")
LANGUAGES = ("en", "zh-CN", "zh-TW")
KINDS = ("brivantel", "error")
# Folders of code that is not the program's: tests, fuzzers, benchmarks, and
# build trees.
SKIPPED_DIRS = {"tests", "fuzz", "bench", "docs", "scripts", ".git"}
UNDERSCORE_KEY = re.compile(r"\b[A-Za-z0-9]+_[A-Za-z0-9_]+\b")
ERROR_LISTS = ("meeting/common/net_error_text_list.h",
               "meeting/common/error_code_list.h")


def find_lupdate():
    for candidate in ("lupdate", "/usr/lib/qt5/bin/lupdate"):
        path = shutil.which(candidate)
        if path:
            return path
    sys.exit("lupdate not found: install qttools5-dev-tools")


def program_sources():
    files = []
    for top, dirs, names in os.walk(REPO):
        dirs[:] = sorted(d for d in dirs
                         if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(names):
            if name.endswith((".cc", ".h")):
                files.append(os.path.join(top, name))
    return files


def error_source(tmp):
    """A C++ file whose only content is the error lists' texts, marked."""
    marked = os.path.join(tmp, "error_texts.cc")
    with open(marked, "w", encoding="utf-8") as out:
        out.write('#define ERROR_CODE(name, code, text) '
                  'QT_TRANSLATE_NOOP("QObject", text);\n'
                  '#define ERROR_CODE_NO_TEXT(name, code)\n'
                  '#define NET_ERROR_TEXT(code, text) '
                  'QT_TRANSLATE_NOOP("QObject", text);\n')
        for header in ERROR_LISTS:
            out.write('#include "%s"\n' % header)
    expanded = os.path.join(tmp, "error_texts_expanded.cc")
    subprocess.run(["cpp", "-P", "-I", REPO, marked, "-o", expanded],
                   check=True)
    return [expanded]


def run_lupdate(sources, ts_files, tmp, name):
    listing = os.path.join(tmp, name + ".lst")
    with open(listing, "w", encoding="utf-8") as out:
        out.write("\n".join(sources) + "\n")
    # lupdate's notes on classes it cannot place are no use here: every text
    # of the program is in an explicit context.
    result = subprocess.run([find_lupdate(), "-silent", "-locations", "none",
                    "-no-obsolete", "-no-ui-lines", "@" + listing, "-ts"] +
                   ts_files, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.stderr.write(result.stderr.decode(errors="replace"))
        sys.exit("lupdate failed")


def sources_of(kind, tmp):
    return program_sources() if kind == "brivantel" else error_source(tmp)


def read_ts(path):
    """{(context, source): translation or None when unfinished}."""
    messages = {}
    root = ET.parse(path).getroot()
    for context in root.iter("context"):
        context_name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            translation = message.find("translation")
            text = None
            if translation is not None and translation.get("type") not in (
                    "unfinished", "obsolete", "vanished"):
                text = translation.text or ""
            messages[(context_name, source)] = text
    return messages


def update(_args):
    with tempfile.TemporaryDirectory() as tmp:
        for kind in KINDS:
            ts_files = [os.path.join(LANG_DIR, "%s_%s.ts" % (kind, lang))
                        for lang in LANGUAGES]
            run_lupdate(sources_of(kind, tmp), ts_files, tmp, kind)
    return 0


def check(args):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for kind in KINDS:
            extracted = os.path.join(tmp, kind + "_sources.ts")
            run_lupdate(sources_of(kind, tmp), [extracted], tmp, kind)
            wanted = sorted(read_ts(extracted))
            for lang in LANGUAGES:
                name = "%s_%s.ts" % (kind, lang)
                path = os.path.join(args.lang_dir, name)
                if not os.path.exists(path):
                    faults.append("%s: missing file" % name)
                    continue
                have = read_ts(path)
                for context, source in wanted:
                    text = have.get((context, source))
                    if not text or not text.strip():
                        faults.append('%s: no translation of "%s" (context %s)'
                                      % (name, source, context))
                    elif lang == "en" and UNDERSCORE_KEY.search(text):
                        faults.append('%s: "%s" reads "%s", a key' %
                                      (name, source, text))
    for fault in faults:
        print(fault)
    if faults:
        print("%d translation faults; add the texts' translations to the "
              "files (scripts/translations.py update lists new texts)" %
              len(faults))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("update").set_defaults(run=update)
    checker = commands.add_parser("check")
    checker.add_argument("--lang-dir", default=LANG_DIR)
    checker.set_defaults(run=check)
    args = parser.parse_args()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
