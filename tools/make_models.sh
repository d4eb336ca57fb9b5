#!/usr/bin/env bash
# Regenerates every ship, weapon and projectile model under content/BattleScene/Models.
set -euo pipefail
exec python3 "$(dirname "$0")/make_models.py" "$@"
