#!/usr/bin/env bash
# Runs a material generator into a scratch folder and compares what it wrote
# with the committed material. The generators are deterministic, so a
# difference means the committed files are stale or the generator changed.
#   compare-generated.sh SUBFOLDER COMMITTED [SUBFOLDER COMMITTED ...] -- GENERATOR [ARGS...]
# runs GENERATOR SCRATCH ARGS... and compares SCRATCH/SUBFOLDER with COMMITTED
# for each pair ("." for the scratch folder itself).
set -euo pipefail

pairs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    pairs+=("$1" "$2")
    shift 2
done
[ "${1:-}" = "--" ] && [ $# -ge 2 ] || { echo "usage: $0 SUBFOLDER COMMITTED ... -- GENERATOR [ARGS...]" >&2; exit 2; }
shift
generator=$1
shift

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelvara-generated-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$generator" "$scratch" "$@" >/dev/null
status=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
    diff -rq "$scratch/${pairs[i]}" "${pairs[i + 1]}" || status=1
done
exit $status
