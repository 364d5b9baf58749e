#!/usr/bin/env bash
# Builds every fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own, and runs each one for its
# share of the given seconds (60 in all by default). Any finding (a crash, a
# read out of bounds, undefined behaviour, a leak or a hang) fails the run;
# the input that caused it is kept in build-fuzz/findings/. The targets work
# in build-fuzz/fuzz-scratch/, emptied here first, so a run that was stopped
# or stopped on a finding leaves nothing in /tmp; started by hand, a target
# takes the paths on its command line from where it was started.
#   tests/fuzz/run-fuzzers.sh [seconds]
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build-fuzz"
# The game's libraries are instrumented too, so the fuzzer sees their branches.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"

mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DKELVARA_FUZZ=ON -DKELVARA_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }

targets=()
for source in "$here"/*_fuzzer.cpp; do
    name=$(basename "$source" _fuzzer.cpp)
    targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets" >&2; exit 1; }
for name in "${targets[@]}"; do
    cmake --build "$build" --target "fuzz_$name" -j"${KELVARA_JOBS:-$(nproc)}"
done

share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
rm -rf "$build/fuzz-scratch"
for name in "${targets[@]}"; do
    corpus="$build/corpus/$name"
    findings="$build/findings"
    mkdir -p "$corpus" "$findings"
    options=(-max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=16384
        -artifact_prefix="$findings/$name-" -print_final_stats=1)
    [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
    seeds=()
    [ -d "$here/seeds/$name" ] && seeds+=("$here/seeds/$name")
    echo "fuzzing $name for ${share} s"
    if ! "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
        tail -n 60 "$build/$name.log"
        echo "fuzz_$name found a fault; the input is in $findings" >&2
        status=1
    else
        grep -E '^stat::number_of_executed_units|^Done' "$build/$name.log" || true
    fi
done
exit $status
