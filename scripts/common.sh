# Shared by the scripts in this folder: the packages the project needs and how they get installed.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# To build and run the program.
RUNTIME_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
    libicu-dev libxcb1-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
)
# To run the tests, the sanitizer build, the fuzzer and the package checks.
TEST_PACKAGES=(
    xvfb xdotool x11-utils x11-xserver-utils icewm imagemagick libfaketime dbus-daemon
    sway xwayland grim jq
    clang libclang-rt-dev desktop-file-utils dpkg-dev file libx11-dev appstream lintian locales
)
# The native Wayland path and its test: LayerShellQt for Qt 6 comes with Debian 13 (Debian 12's
# is for Qt 5, which the build does not take), so these are asked for from Debian 13 on, and on
# a testing or unstable system, which has no VERSION_ID.
if [ -r /etc/os-release ] \
    && (. /etc/os-release && [ "${ID:-}" = debian ] && [ "${VERSION_ID:-99}" -ge 13 ]); then
    RUNTIME_PACKAGES+=(liblayershellqtinterface-dev libwayland-dev qt6-wayland)
    TEST_PACKAGES+=(labwc wlr-randr)
fi
# To run the benchmarks.
BENCH_PACKAGES=(
    libbenchmark-dev libxtst-dev qt6-gtk-platformtheme fcitx5 fcitx5-frontend-qt6 ibus
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root; run as root or install sudo" >&2
        exit 1
    fi
}

# Installs those of the given Debian packages that are not installed yet.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_program() {
    # Release, as packaged: the tests run the optimised build that users get.
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}
