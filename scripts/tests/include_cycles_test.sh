#!/usr/bin/env bash
# Checks scripts/check-include-cycles.py on small trees: a clean tree passes;
# a circle through a header and the source of another unit, a circle of
# headers, a circle between library folders and one through an include root
# each fail and are named; tests and unknown headers are no edges.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/brv-include-cycles.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

put() { # put TREE PATH LINE...
  local tree=$1 path=$2
  shift 2
  mkdir -p "$(dirname "$work/$tree/$path")"
  printf '%s\n' "$@" > "$work/$tree/$path"
}

library() { # library TREE FOLDER [CMAKE-ARGS]
  put "$1" "$2/CMakeLists.txt" "brv_library(x ${3:-})"
}

expect() { # expect WHAT TREE STATUS PATTERN...
  local what=$1 tree=$2 status=$3 out code pattern ok=1
  shift 3
  out=$(python3 "$repo/scripts/check-include-cycles.py" --root "$work/$tree" 2>&1)
  code=$?
  [ "$code" -eq "$status" ] || ok=0
  for pattern in "$@"; do
    grep -qF -- "$pattern" <<< "$out" || ok=0
  done
  if [ "$ok" -eq 1 ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what (status $code)"
    echo "$out" | head -20
    failures=$((failures + 1))
  fi
}

# A layered folder: a base, two users of it, a factory that knows both; the
# tests include everything; an include of a system or generated header.
library clean lib
put clean lib/base.h '#include <vector>' '#include "gen/version.h"'
put clean lib/base.cc '#include "lib/base.h"'
put clean lib/one.h '#include "lib/base.h"'
put clean lib/one.cc '#include "lib/one.h"'
put clean lib/two.h '#include "base.h"'
put clean lib/factory.cc '#include "lib/one.h"' '#include "lib/two.h"'
put clean lib/tests/base_test.cc '#include "lib/factory.h"' '#include "lib/base.h"'
put clean lib/factory.h '#include "lib/tests/base_test.h"'
put clean lib/tests/base_test.h '#include "lib/factory.h"'
expect "a layered tree passes" clean 0 "no include circles among"

# The base's source builds the concrete kinds that include the base.
library unit lib
put unit lib/base.h '// the interface'
put unit lib/base.cc '#include "lib/base.h"' '#include "lib/concrete.h"'
put unit lib/concrete.h '#include "lib/base.h"'
expect "a source that builds what includes its header" unit 1 \
  "include circle between files (2 take part):" \
  'lib/base -> lib/concrete    (lib/base.cc includes "lib/concrete.h")' \
  'lib/concrete -> lib/base    (lib/concrete.h includes "lib/base.h")'

# Three headers in a ring, one of them found beside its includer.
library ring lib
put ring lib/a.h '#include "lib/b.h"'
put ring lib/b.h '#include "c.h"'
put ring lib/c.h '#include "lib/a.h"'
expect "a ring of three headers" ring 1 "include circle between files (3 take part):" \
  'lib/b -> lib/c    (lib/b.h includes "c.h")'

# Two library folders that include each other's headers, each file once.
library folders up
library folders up/down
put folders up/top.h '#include "up/down/low.h"'
put folders up/down/low.h '// low'
put folders up/down/low.cc '#include "up/down/low.h"' '#include "up/other.h"'
put folders up/other.h '// other'
expect "two library folders that need each other" folders 1 \
  "include circle between library folders (2 take part):" \
  'up/down -> up    (up/down/low.cc includes "up/other.h")'

# A folder whose headers are included through its own include root.
library root kit/base 'INCLUDE_ROOT "${PROJECT_SOURCE_DIR}/kit"'
put root kit/base/loop.h '// loop'
put root kit/base/loop.cc '#include "base/loop.h"' '#include "base/run.h"'
put root kit/base/run.h '// run'
put root kit/base/run.cc '#include "base/run.h"' '#include "base/loop.h"'
expect "a circle through an include root" root 1 \
  'kit/base/loop -> kit/base/run    (kit/base/loop.cc includes "base/run.h")'

[ "$failures" -eq 0 ]
