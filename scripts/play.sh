#!/usr/bin/env bash
# Installs what is missing, builds the game alone (no tests, benchmarks or tools) and starts it.
# The game reads its content from "../Assets/", so it runs from bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh tessel
cd bin
exec ./tessel "$@"
