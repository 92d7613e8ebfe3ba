#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the game.
# The game reads its content from "../Assets/", so it runs from bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cd bin
exec ./tessel "$@"
