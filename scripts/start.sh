#!/usr/bin/env bash
# Prepares the working folder (a new database the first time) and starts Kavro there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${KAVRO_WORK:-$root/work}
mkdir -p "$work"
cd "$work"
[ -f Kavro.MDB ] || "$root/build/kavro-setup"
exec "$root/build/kavro"
