#!/usr/bin/env bash
# Checks scripts/make_theme_sheets.py: the program's templates (the
# conference windows' and the whiteboard window's) and the palettes they
# share give every theme the same selectors and properties with no
# placeholder left; a palette that lacks a name, gives one no sheet uses or
# holds a broken line fails, names the fault and writes nothing.
# The cases' sed scripts append with "$a", which is no variable.
# shellcheck disable=SC2016
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
ui="$repo/meeting/conference/ui"
conf_qss="$ui/brivantel_wrapper/resources/qss"
wb_qss="$ui/whiteboard_wrapper/resources/qss"
palettes="$ui/themes"
maker="$repo/scripts/make_theme_sheets.py"
work=$(mktemp -d /tmp/brv-theme-sheets.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# The program's own sheets: each theme has every sheet, and within a sheet
# every theme has the same rules (selectors and property names, in order)
# and no @name@ left.
check_rules() { # WHAT TEMPLATES OTHER_TEMPLATES
  local what=$1 templates=$2 others=$3 out="$work/$1"
  if ! python3 "$maker" "$templates" "$palettes" "$out" "$others" \
    > "$work/$what.out" 2>&1; then
    fail "the $what templates and the palettes"
    cat "$work/$what.out"
    return
  fi
  local problems
  problems=$(python3 - "$out" "$templates" << 'PY'
import os, re, sys
out, templates = sys.argv[1:]
themes = sorted(os.listdir(out))
names = sorted(n for n in os.listdir(templates) if n.endswith(".qss"))
problems = []
if themes != ["classic", "dark", "light"]:
    problems.append(f"themes written: {themes}")
def rules(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    found = []
    for selector, body in re.findall(r"([^{}]*)\{([^}]*)\}", text):
        properties = [p.split(":", 1)[0].strip()
                      for p in body.split(";") if p.strip()]
        found.append((" ".join(selector.split()), properties))
    return found
for name in names:
    seen = {}
    for theme in themes:
        path = os.path.join(out, theme, name)
        if not os.path.exists(path):
            problems.append(f"{theme} has no {name}")
            continue
        text = open(path, encoding="utf-8").read()
        if "@" in text:
            problems.append(f"{theme}/{name} keeps a placeholder")
        seen[theme] = rules(text)
        if not seen[theme]:
            problems.append(f"{theme}/{name} has no rule")
    if len({repr(r) for r in seen.values()}) > 1:
        problems.append(f"{name}: the themes' rules differ")
print("\n".join(problems))
PY
  )
  if [ -n "$problems" ]; then
    fail "every theme has the same $what rules"
    echo "$problems"
  else
    echo "ok: every theme has the same $what rules"
  fi
}
check_rules conference "$conf_qss" "$wb_qss"
check_rules whiteboard "$wb_qss" "$conf_qss"

# A copy of the inputs with CHANGE applied by sed to FILE must fail, name
# PATTERN and write no sheet.
expect_refusal() { # WHAT FILE SED PATTERN
  local what=$1 file=$2 change=$3 pattern=$4 case="$work/case$failures$RANDOM"
  mkdir -p "$case"
  cp -r "$conf_qss" "$palettes" "$case/"
  cp -r "$wb_qss" "$case/wb_qss"
  sed -i -e "$change" "$case/$file"
  local out code
  out=$(python3 "$maker" "$case/qss" "$case/themes" "$case/out" \
    "$case/wb_qss" 2>&1)
  code=$?
  if [ "$code" -ne 1 ] || ! grep -qF -- "$pattern" <<< "$out"; then
    fail "$what (status $code)"
    echo "$out" | head -10
  elif [ -e "$case/out" ]; then
    fail "$what: sheets written"
  else
    echo "ok: $what"
  fi
}

expect_refusal "a palette without a name a sheet uses" \
  themes/dark.palette '/^text_muted /d' \
  'dark.palette: no value for @text_muted@'
expect_refusal "a palette without a name only the other set uses" \
  themes/light.palette '/^wb_toolbar /d' \
  'light.palette: no value for @wb_toolbar@ (used by wb_qss/whiteboard_view_toolbar.qss)'
expect_refusal "a palette with a name no sheet uses" \
  themes/classic.palette '$a spare_colour #123456' \
  'classic.palette: spare_colour is used by no style sheet'
expect_refusal "a template with a name no palette gives" \
  qss/toast.qss '$a QLabel { color: @no_such_colour@; }' \
  'light.palette: no value for @no_such_colour@ (used by toast.qss)'
expect_refusal "a palette line without a value" \
  themes/light.palette '$a lonely' \
  'light.palette:'
expect_refusal "a name given twice" \
  themes/light.palette '$a text #000000' \
  'text is given twice'
expect_refusal "a template with an unpaired @" \
  qss/toast.qss '$a QLabel { color: @text; }' \
  'toast.qss: an @ without its pair'

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
