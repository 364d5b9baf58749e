#!/usr/bin/env bash
# Sets up, builds and starts Kelvara, or builds it and runs every test.
#   tools/kelvara.sh play   install what is missing, build, start the game
#   tools/kelvara.sh test   install what is missing, build, run every test
# Run from anywhere; as root on Debian 12 (apt-get installs what is missing).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}

build_packages=(cmake g++ make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
    libfontconfig-dev libpng-dev zlib1g-dev
    fonts-ipafont-gothic fontconfig)
# The picture and sound generators, built and checked by the test command only.
generator_packages=(libjpeg-dev libmp3lame-dev)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev)

install_missing() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    local folder=$1; shift
    cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$folder" -j"$(nproc)"
}

case "$mode" in
play)
    install_missing "${build_packages[@]}"
    build "$root/build" -DKELVARA_TESTS=OFF -DKELVARA_BENCH=OFF -DKELVARA_GENERATORS=OFF
    # The run-time folder (data/ and material/) is the repository's root.
    cd "$root"
    exec "$root/build/kelvara"
    ;;
test)
    install_missing "${build_packages[@]}" "${generator_packages[@]}" "${test_packages[@]}"
    build "$root/build-test" -DKELVARA_GENERATORS=ON
    # No display and no sound card needed: the kit runs on SDL's dummy drivers.
    # Every test program works in a scratch folder of its own, so they run
    # side by side.
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    (cd "$root/build-test" && ctest --output-on-failure --timeout 300 -j"$(nproc)")
    # Again under AddressSanitizer and UndefinedBehaviorSanitizer, with the soak.
    "$root/tools/sanitized-checks.sh"
    if [ -x "$root/tests/fuzz/run-fuzzers.sh" ]; then
        "$root/tests/fuzz/run-fuzzers.sh" "${KELVARA_FUZZ_SECONDS:-60}"
    fi
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
