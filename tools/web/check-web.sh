#!/usr/bin/env bash
# The browser check (./check --web): builds the web target, serves it on
# 127.0.0.1 twice (with the isolation headers and without), and drives
# Debian's Chromium, headless, through web/check.mjs with puppeteer-core.
# Screenshots, frame times and results.json go to build-web/check/.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build-web.sh "$@"
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if ((${#need[@]})); then
  echo "installing ${need[*]}"
  $( ((EUID)) && echo sudo ) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
node_dir=build-web/node
if [[ ! -d "$node_dir/node_modules/puppeteer-core" ]]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && npm install --no-audit --no-fund --silent puppeteer-core@24 >/dev/null)
fi
out=build-web/check
rm -rf "$out" && mkdir -p "$out"
# A played save: the tutorial seen, the starting boat, 600 silver for the shipyard.
python3 - "$out/save.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)")
rows = [("prefab_id", "int", 1), ("prefab1", "string", "goEgyptBoat1"), ("prefab2", "string", ""),
        ("prefab3", "string", ""), ("language", "string", "English"), ("langfile", "string", "english"),
        ("silver", "int", 600), ("gold", "int", 0), ("level", "int", 0), ("score", "int", 0)]
rows += [(k, "int", 1) for k in ("ipirates_tutorial0", "ipirates_tutorial01", "ipirates_tutorial1", "ipirates_tutorial2")]
db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
db.commit()
PY
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
# Started here, not in a command substitution, so the trap knows their ids.
python3 web/serve.py --root build-web --port 0 >"$out/serve.log" 2>&1 &
pids+=($!)
python3 web/serve.py --root build-web --port 0 --no-isolation >"$out/serve-plain.log" 2>&1 &
pids+=($!)
address() { # the address a server printed
  for _ in $(seq 50); do grep -q "served at" "$1" 2>/dev/null && break; sleep 0.1; done
  grep -o "http://127.0.0.1:[0-9]*/" "$1"
}
isolated=$(address "$out/serve.log")
plain=$(address "$out/serve-plain.log")
# Beside its node_modules: an ES module finds its imports from where it lies.
cp web/check.mjs "$node_dir/check.mjs"
node "$node_dir/check.mjs" --url "$isolated" --plain-url "$plain" \
  --save "$out/save.sqlite" --out "$out"
