#!/usr/bin/env bash
# Installs the Debian packages needed to build, play and test the game.
#
#   tools/deps.sh           install whatever is missing (quiet when nothing is)
#   tools/deps.sh --check   list what is missing; exit 1 if anything is
#   tools/deps.sh --list    print every package the project needs, one a line
#
# As root it runs apt-get itself; as anyone else it goes through sudo. Without
# sudo it prints the exact command to run as root and exits non-zero.
set -euo pipefail

# The one list of packages. Debian 12 ("bookworm") names.
PACKAGES=(
    build-essential     # gcc, make, libc headers: the base toolchain
    g++                 # C++20 compiler (GCC 12), with ASan and UBSan runtimes
    cmake               # build system (3.25 or newer)
    ninja-build         # fast parallel builds
    pkg-config          # library lookup used by CMakeLists.txt
    git                 # version control for the repository
    python3             # tools/make_levels.py and tools/measure_jump.py (standard library only); a test checks the level scenes
    libsqlite3-dev      # saved data: preferences and analytics stores
    nlohmann-json3-dev  # JSON: scenes, scenarios, journals, config
    libglm-dev          # vector and matrix math
    libcli11-dev        # command-line parsing for the parkour program
    libgtest-dev        # GoogleTest: the unit and scenario tests
    libgmock-dev        # GoogleMock: test doubles
    libbenchmark-dev    # Google Benchmark: bench/ (frame and subsystem timings)
    libtweeny-dev       # Tweeny (header-only): the tween benchmark's comparison
    libstb-dev          # stb: PNG sprites and screenshots, the TrueType font baker, tools/make_splash
    libbullet-dev       # Bullet physics: colliders, rigid bodies, ray casts, the character capsule
    libtinygltf-dev     # tinygltf: glTF 2.0 models (.gltf, .glb) with skins and clips
    libmeshoptimizer-dev  # meshoptimizer: the characters' middle and far details, vertex cache order
    libcpp-httplib-dev  # HTTP(S) client: remote configuration, web requests and the QA runner's loopback servers
    libssl-dev          # OpenSSL: HTTPS for cpp-httplib, SHA-256 of the pinned journal digest (tests/app)
    clang-14            # libFuzzer builds of the parsers of outside data (tools/fuzz.sh)
    libclang-rt-14-dev  # the fuzzer and sanitizer runtimes clang-14 links
    libsdl2-dev         # the window, keyboard, mouse and game controllers
    libgl-dev           # OpenGL headers and libGL (through glvnd)
    libegl-dev          # EGL: SDL's offscreen driver renders screenshots with no display
    libgl1-mesa-dri     # Mesa's llvmpipe: OpenGL 3.3 core with no GPU
    libegl-mesa0        # Mesa's EGL, for the offscreen driver
    fonts-dejavu-core   # DejaVu Sans and DejaVu Sans Bold: the UI's font and its bold face
    xvfb                # a virtual X display, to play the window with no screen (xvfb-run)
    xauth               # xvfb-run needs it
)

mode=install
case "${1:-}" in
    "") ;;
    --check) mode=check ;;
    --list) mode=list ;;
    -h | --help)
        sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *)
        echo "deps: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac

if [[ $mode == list ]]; then
    printf '%s\n' "${PACKAGES[@]}"
    exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "deps: dpkg-query not found: this project installs its tools as Debian 12 packages." >&2
    echo "deps: on another system install the equivalents of: ${PACKAGES[*]}" >&2
    exit 1
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $mode == check ]]; then
    echo "deps: missing Debian packages: ${missing[*]}" >&2
    exit 1
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "deps: missing Debian packages: ${missing[*]}" >&2
    echo "deps: sudo is not installed; as root, run:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

still=()
for pkg in "${missing[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ $status == "install ok installed" ]] || still+=("$pkg")
done
if [[ ${#still[@]} -gt 0 ]]; then
    echo "deps: still missing after apt-get: ${still[*]}" >&2
    exit 1
fi
echo "deps: done"
