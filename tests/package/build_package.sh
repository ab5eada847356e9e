#!/usr/bin/env bash
# Builds the Debian package once for the package checks that read it, into PACKAGE_DIR (emptied
# first, so a package left by an earlier build is never the one checked).
# Usage: build_package.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
BUILD_DIR=$1
PACKAGE_DIR=$2
rm -rf "$PACKAGE_DIR"
mkdir -p "$PACKAGE_DIR"
if ! cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$PACKAGE_DIR" \
        >"$PACKAGE_DIR/cpack.log" 2>&1; then
    cat "$PACKAGE_DIR/cpack.log"
    echo "FAIL: cpack failed" >&2
    exit 1
fi
ls "$PACKAGE_DIR"/vorure_*.deb
