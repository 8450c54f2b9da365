#!/usr/bin/env bash
# Sets up a fresh machine and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "Brivantel is not yet runnable." >&2
exit 1
