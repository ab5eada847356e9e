# Shared by the scripts in this folder: the packages the project needs and how they get installed.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# To build and run the program.
RUNTIME_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
    libicu-dev libxcb1-dev libfontconfig-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
)
# To run the tests, the sanitizer build, the fuzzer and the package checks.
TEST_PACKAGES=(
    xvfb xdotool xclip x11-utils x11-xserver-utils icewm imagemagick libfaketime dbus-daemon
    sway xwayland grim jq
    clang libclang-rt-dev desktop-file-utils dpkg-dev file libx11-dev appstream lintian locales
    groff-base fonts-noto-cjk xsettingsd
)
# The native Wayland path and its test: LayerShellQt for Qt 6 comes with Debian 13 (Debian 12's
# is for Qt 5, which the build does not take), so these are asked for from Debian 13 on, and on
# a testing or unstable system, which has no VERSION_ID.
if [ -r /etc/os-release ] \
    && (. /etc/os-release && [ "${ID:-}" = debian ] && [ "${VERSION_ID:-99}" -ge 13 ]); then
    RUNTIME_PACKAGES+=(liblayershellqtinterface-dev libwayland-dev qt6-wayland)
    TEST_PACKAGES+=(labwc wlr-randr wtype)
fi
# To run the benchmarks only (scripts/bench): the desktops it measures on, the input methods among
# them, and its own tools. scripts/test never installs these: an input method may replace the one
# a user types with.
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

# Those of the given Debian packages that are not installed, on one line.
missing_packages() {
    local package missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    echo "${missing[*]}"
}

# Installs those of the given Debian packages that are not installed yet. Nothing the machine
# has is ever removed: when a package would take another's place (fcitx5 replaces fcitx 4, say),
# it stops before installing anything and says which packages are in the way.
ensure_packages() {
    local missing=() removals
    read -r -a missing <<<"$(missing_packages "$@")"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    # A dry run first, which needs no root, to name what apt would remove.
    removals=$(LC_ALL=C apt-get install -s -q --no-install-recommends "${missing[@]}" 2>/dev/null \
        | sed -n 's/^Remv \([^ ]*\).*/\1/p' | tr '\n' ' ') || true
    if [ -n "$removals" ]; then
        echo "error: installing ${missing[*]} would remove ${removals% }; nothing was installed." >&2
        echo "Remove or replace those yourself if you mean to, or install the rest by hand." >&2
        exit 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}" || {
        echo "error: apt-get could not install ${missing[*]} without removing anything" >&2
        exit 1
    }
}

build_program() {
    # Release, as packaged: the tests run the optimised build that users get. The configure step's
    # report is kept for when it fails; the build shows its progress.
    local log=$BUILD_DIR/configure.log
    mkdir -p "$BUILD_DIR"
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 \
        || { cat "$log" >&2; echo "error: configuring the build failed" >&2; exit 1; }
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}
