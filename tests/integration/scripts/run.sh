#!/usr/bin/env bash
# Runs one script of the suite through the script host, as a person runs
# tools/com-script after tools/run has set up: a data root of its own laid out
# with the repository's language libraries and a program folder linking to
# the build's libraries, every component library registered from there, the
# simulated boards, no screen.
#   run.sh BIN_DIR LIB_DIR SCRIPT.js
set -euo pipefail
bin=$1 lib=$2 script=$3
top=$(cd "$(dirname "$0")/../../.." && pwd)
SORVIK_ROOT=$(mktemp -d)
export SORVIK_ROOT
trap 'rm -rf "$SORVIK_ROOT"' EXIT
export SORVIK_PORTS=sim QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$bin/sorvik-setup-root" "$top" "$lib" >/dev/null
"$bin/sorvik-regsvr" --program-folder >/dev/null
# The functions the scripts share run first, in the same context. Not exec'd:
# the trap removes the data root when the script host ends.
"$bin/sorvik-com-script" "$(dirname "$0")/lib/operator.js" "$script"
