#!/usr/bin/env bash
# The balance run: every level played by the autoplayer at each skill on a few seeds, each from a
# fresh save, in parallel; writes docs/balance.csv, docs/balance.png and docs/balance.md.
#
#   scripts/balance.sh [--seeds N] [--skills perfect,good,casual] [--levels A-B] [--jobs N]
#                      [--max-seconds S] [--out DIR] [--redraw]
#
# Builds the release preset's game when needed and installs Debian's python3-matplotlib for the
# picture when it is missing (needs root or sudo then).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's interpreter, which sees Debian's matplotlib (a python3 earlier on PATH may not).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
# Switches first: a bad one is said before anything is built or installed.
case " $* " in
  *" --help "*|*" -h "*) exec "$py" scripts/balance.py --help ;;
esac
"$py" scripts/balance.py --check-switches "$@"
if ! "$py" -c "import matplotlib" 2>/dev/null; then
  echo "balance: installing python3-matplotlib"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends python3-matplotlib >/dev/null
fi
case " $* " in
  *" --redraw "*) ;;
  *)
    [ -f build/release/build.ninja ] || cmake --preset release >/dev/null
    mkdir -p build
    cmake --build --preset release --target silkgrove >build/balance-build.log 2>&1 ||
      { tail -20 build/balance-build.log; echo "balance: the release build failed" >&2; exit 1; }
    ;;
esac
exec "$py" scripts/balance.py "$@"
