#!/usr/bin/env bash
# The game, its tests and its tools built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own (no recovery: every
# finding fails), then the whole test suite under them with leak detection,
# then the soak over every stage present for a bounded number of frames.
#   tools/sanitized-checks.sh [soak frames per seed]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"
jobs=${KELVARA_JOBS:-$(nproc)}
soakFrames=${1:-${KELVARA_SOAK_FRAMES:-24000}}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARA_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Only system libraries may be named there, never the game's own code.
supp="$root/tools/sanitizer-system-libraries.supp"
[ -f "$supp" ] && export LSAN_OPTIONS="suppressions=$supp"

echo "the test suite under the sanitizers"
(cd "$build" && ctest --output-on-failure --timeout 600 -j"$jobs")

# Two seeds, so both the stage rotation and the random keys differ; each
# plays every stage present in turn, and a proof to its stage clear within
# its first 12,000 frames (the first proof starts by frame 3,000); over
# 24,000 frames a seed mostly reaches the ending as well, by stage 12's
# proof, whose stage takes about 11,000 frames.
echo "the soak under the sanitizers, ${soakFrames} frames a seed"
for seed in 1 2; do
    if ! summary=$("$build/tools/kelvara-soak/kelvara-soak" --dir "$root" --frames "$soakFrames" --seed "$seed"); then
        echo "$summary"
        exit 1
    fi
    echo "$summary"
    if [ "$soakFrames" -ge 12000 ] && ! grep -q ' clears=[1-9]' <<<"$summary"; then
        echo "the soak with seed $seed cleared no stage" >&2
        exit 1
    fi
done
