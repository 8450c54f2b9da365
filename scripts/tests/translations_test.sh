#!/usr/bin/env bash
# Checks scripts/translations.py check: the program's own translation files
# pass; a copy where one file lacks a text, or where the English file shows a
# key with an underscore as a caption, fails and names the text.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
lang="$repo/meeting/conference/ui/brivantel_wrapper/resources/lang"
work=$(mktemp -d /tmp/brv-translations.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # expect WHAT STATUS PATTERN DIR
  local what=$1 status=$2 pattern=$3 dir=$4 out code
  out=$(python3 "$repo/scripts/translations.py" check --lang-dir "$dir" 2>&1)
  code=$?
  if [ "$code" -ne "$status" ] || ! grep -qF -- "$pattern" <<< "$out"; then
    echo "FAILED: $what (status $code)"
    echo "$out" | head -20
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

# The files of the program: every text of the sources translated.
out=$(python3 "$repo/scripts/translations.py" check 2>&1)
if [ $? -ne 0 ]; then
  echo "FAILED: the program's translation files"
  echo "$out"
  failures=$((failures + 1))
else
  echo "ok: the program's translation files"
fi

# One text taken out of the Traditional Chinese application file.
cp -r "$lang" "$work/missing"
python3 - "$work/missing/brivantel_zh-TW.ts" << 'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text, n = re.subn(r"<message>\s*<source>Cancel_speak</source>.*?</message>\s*",
                  "", text, count=1, flags=re.S)
assert n == 1
open(path, "w", encoding="utf-8").write(text)
PY
expect "a text missing from one file is named" 1 \
  'brivantel_zh-TW.ts: no translation of "Cancel_speak"' "$work/missing"

# An error text left unfinished in the Simplified Chinese error file.
cp -r "$lang" "$work/unfinished"
python3 - "$work/unfinished/error_zh-CN.ts" << 'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text, n = re.subn(r"(<source>Password error</source>\s*<translation)>[^<]*",
                  r'\1 type="unfinished">', text, count=1)
assert n == 1
open(path, "w", encoding="utf-8").write(text)
PY
expect "an unfinished error text is named" 1 \
  'error_zh-CN.ts: no translation of "Password error"' "$work/unfinished"

# The English caption of a key left as the key itself.
cp -r "$lang" "$work/key"
python3 - "$work/key/brivantel_en.ts" << 'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text, n = re.subn(r"(<source>One_to_n_screen</source>\s*<translation>)[^<]*",
                  r"\1One_to_n_screen", text, count=1)
assert n == 1
open(path, "w", encoding="utf-8").write(text)
PY
expect "an English caption that is a key is named" 1 \
  'brivantel_en.ts: "One_to_n_screen" reads "One_to_n_screen", a key' \
  "$work/key"

exit $((failures > 0))
