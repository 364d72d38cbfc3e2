#!/usr/bin/env bash
# Runs one script of the suite through the script host, as a person runs
# tools/com-script: every component library of the build registered in a data
# root of its own, the simulated boards, no screen.
#   run.sh BIN_DIR LIB_DIR SCRIPT.js
set -euo pipefail
bin=$1 lib=$2 script=$3
SORVIK_ROOT=$(mktemp -d)
export SORVIK_ROOT
trap 'rm -rf "$SORVIK_ROOT"' EXIT
export SORVIK_PORTS=sim QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$bin/sorvik-regsvr" --all "$lib" >/dev/null
exec "$bin/sorvik-com-script" "$script"
