#!/usr/bin/env bash
# libjpeg-turbo for Windows (mingw-w64), built from Debian's own source
# package of the host's libjpeg-turbo, so that the Windows build reads JPEG
# pictures with the same decoder, to the same pixels, as the Linux build. A
# static library and its headers, without the SIMD code (its results are the
# C code's, bit for bit; it would need nasm) and without TurboJPEG.
#
# The result goes into a cache folder named after the version and a hash of
# the build options, so a second run with the cache present does nothing:
#   ${STAMPA_CACHE:-~/.cache/stampa}/libjpeg-turbo-2.1.5-mingw64-HASH
# The last line printed is the folder.
#
# Usage: scripts/build-jpeg-windows.sh [--print-prefix]
set -euo pipefail

cache_root=${STAMPA_CACHE:-$HOME/.cache/stampa}
debian_version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)  # 1:2.1.5-2
upstream=${debian_version#*:}
upstream=${upstream%%-*}

OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_SIMD=OFF
    -DWITH_TURBOJPEG=OFF
)
compiler=$(x86_64-w64-mingw32-gcc-posix --version | head -1)
hash=$(printf '%s\n' "$debian_version" "$compiler" "${OPTIONS[@]}" | sha256sum | cut -c1-12)
prefix="$cache_root/libjpeg-turbo-$upstream-mingw64-$hash"

if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.stampa-complete" ]; then
    echo "$prefix"
    exit 0
fi

# Debian's source package: apt checks its checksums against the signed index.
scripts=$(cd "$(dirname "$0")" && pwd)
"$scripts/add-debian-sources.sh" libjpeg-turbo "$debian_version"
work=$(mktemp -d "${TMPDIR:-/tmp}/stampa-jpeg.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "build-jpeg-windows: fetching libjpeg-turbo $debian_version's source" >&2
apt-get source -q --only-source "libjpeg-turbo=$debian_version" >&2
src=$(find . -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)
cmake -S "$src" -B build -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${OPTIONS[@]}" >configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
cmake --build build >build.log 2>&1 || { grep -E -A8 'error:|FAILED:' build.log | head -40 >&2; exit 1; }
cmake --install build >install.log 2>&1 || { tail -n 20 install.log >&2; exit 1; }
printf '%s\n' "$debian_version" "${OPTIONS[@]}" >"$prefix/.stampa-complete"
echo "build-jpeg-windows: libjpeg-turbo $upstream for Windows installed" >&2
echo "$prefix"
