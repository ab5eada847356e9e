#!/usr/bin/env bash
# The scripts install packages without ever removing one, and only scripts/bench installs the
# benchmark's packages (input methods among them, which can replace the one a user types with).
# apt-get and dpkg-query are stand-ins on PATH that log what they are asked and, for a dry run,
# answer as the row says.
# Usage: check_package_install.sh SOURCE_DIR
set -euo pipefail
SOURCE_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/bin"
cat >"$WORK/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
if [[ " $* " == *" -s "* ]]; then
    for package in $FAKE_REMOVES; do echo "Remv $package [1.0]"; done
    echo "Inst $FAKE_INSTALLS [1.0] (1.0 Debian:12)"
    exit 0
fi
[[ " $* " == *" --no-remove "* && -n $FAKE_REMOVES ]] && { echo "E: remove is disabled" >&2; exit 100; }
exit 0
FAKE
cat >"$WORK/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# Nothing is installed but what the row names.
package=${*: -1}
[[ " $FAKE_INSTALLED " == *" $package "* ]] && printf 'install ok installed'
exit 0
FAKE
# Root, so that as_root runs the stand-ins directly, whoever runs the test.
printf '#!/bin/sh\necho 0\n' >"$WORK/bin/id"
chmod +x "$WORK/bin/"*

passed=0
# name | packages asked for | installed | what a dry run removes | status | in the output
while IFS='|' read -r name asked installed removes status expected; do
    [ -n "$name" ] || continue
    : >"$WORK/log"
    actual=0
    output=$(PATH="$WORK/bin:$PATH" FAKE_LOG="$WORK/log" FAKE_INSTALLED="$installed" \
        FAKE_REMOVES="$removes" FAKE_INSTALLS="$asked" \
        bash -c 'source "$1/scripts/common.sh"; shift; ensure_packages "$@"' _ "$SOURCE_DIR" \
        $asked 2>&1) || actual=$?
    [ "$actual" -eq "$status" ] || fail "$name: status $actual, not $status: $output"
    grep -qF -- "$expected" <<<"$output" || fail "$name: the output lacks '$expected': $output"
    # Every real install refuses to remove; a refused one never reaches a real install.
    installs=$(grep -v -- ' -s ' "$WORK/log" | grep ' install ' || true)
    if [ -n "$installs" ]; then
        grep -v -q -- '--no-remove' <<<"$installs" && fail "$name: an install may remove: $installs"
    fi
    if [ -n "$removes" ]; then
        [ -z "$installs" ] || fail "$name: installed although it would remove $removes: $installs"
    fi
    if [ -z "$(tr -d ' ' <<<"$asked$installed")" ] || [ "$asked" = "$installed" ]; then
        [ ! -s "$WORK/log" ] || fail "$name: apt-get ran with nothing to install: $(cat "$WORK/log")"
    fi
    passed=$((passed + 1))
done <<'ROWS'
a new package|xdotool|||0|Installing: xdotool
one of two already there|xdotool icewm|icewm||0|Installing: xdotool
all there, apt never runs|icewm|icewm||0|
a package that replaces the user's input method|fcitx5 fcitx5-frontend-qt6||fcitx fcitx-bin fcitx-data|1|would remove fcitx fcitx-bin fcitx-data; nothing was installed
ROWS

# scripts/test and the other scripts that build and test never ask for the benchmark's packages.
for script in "$SOURCE_DIR"/scripts/*; do
    [ "$(basename "$script")" = bench ] && continue
    if grep -n 'BENCH_PACKAGES' "$script" | grep -v '^[0-9]*:#' | grep -q .; then
        [ "$(basename "$script")" = common.sh ] && continue
        fail "$(basename "$script") installs the benchmark's packages"
    fi
done
for package in fcitx5 ibus qt6-gtk-platformtheme; do
    bash -c 'source "$1/scripts/common.sh"; printf "%s\n" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"' \
        _ "$SOURCE_DIR" | grep -qx "$package" && fail "$package is among the build or test packages"
done
echo "package installs: $passed passed, 0 failed"
