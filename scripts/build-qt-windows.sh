#!/usr/bin/env bash
# Qt 6 for Windows (mingw-w64), built from Debian's own qt6-base source
# package: the version of the host's Qt, whose moc, rcc and uic serve as the
# host tools. Only what Stampa uses is built (Core, Gui, Widgets, Test; the
# windows, offscreen and minimal platform plugins; the Fusion, Windows and
# WindowsVista styles), shared, release, with Qt's bundled zlib, PCRE2,
# libpng, libjpeg, HarfBuzz and FreeType.
#
# The result goes into a cache folder named after the Qt version and a hash of
# the build options, so a second run with the cache present does nothing:
#   ${STAMPA_CACHE:-~/.cache/stampa}/qt-6.4.2-mingw64-HASH
# Delete that folder to build it again. The last line printed is the folder.
#
# Usage: scripts/build-qt-windows.sh [--print-prefix]
#   --print-prefix  prints the folder the build would use and exits.
set -euo pipefail

cache_root=${STAMPA_CACHE:-$HOME/.cache/stampa}
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)  # 6.4.2+dfsg-10
upstream=${debian_version%%+*}
jobs=${STAMPA_QT_JOBS:-$(nproc)}

OPTIONS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF
    # Without OpenGL, no dynamic OpenGL either: the windows platform plugin
    # of 6.4.2 takes dynamicgl as on otherwise and does not compile.
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_openssl=OFF
    -DFEATURE_fontconfig=OFF
    # The dfsg tarball has no wintab.h.
    -DFEATURE_tabletevent=OFF
    # The offscreen platform plugin (the tests' platform) needs FreeType:
    # the bundled copy.
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_testlib=ON
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -1)
hash=$(printf '%s\n' "$debian_version" "$compiler" "${OPTIONS[@]}" | sha256sum | cut -c1-12)
prefix="$cache_root/qt-$upstream-mingw64-$hash"

if [ "${1:-}" = "--print-prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.stampa-complete" ]; then
    echo "build-qt-windows: Qt $upstream for Windows is in the cache" >&2
    echo "$prefix"
    exit 0
fi

# Debian's source packages: apt checks the source package's checksums
# against the signed index.
"$(dirname "$0")/add-debian-sources.sh" qt6-base "$debian_version"

# The build folder stays until the build is installed, so a build stopped
# half-way (a session's end, a failure) goes on where it stopped.
work="$cache_root/qt-$upstream-mingw64.build"
mkdir -p "$work"
cd "$(realpath "$work")"  # Qt's build refuses paths through symbolic links
if [ ! -f source.complete ]; then
    echo "build-qt-windows: fetching qt6-base $debian_version's source" >&2
    rm -rf qt6-base-* build
    apt-get source -q --only-source "qt6-base=$debian_version" >&2
    touch source.complete
fi
src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

echo "build-qt-windows: configuring (about 3 minutes)" >&2
cmake -S "$src" -B build -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
    -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${OPTIONS[@]}" >build-configure.log 2>&1 || {
    tail -40 build-configure.log >&2
    exit 1
}

echo "build-qt-windows: building with $jobs jobs (about 35 minutes on two cores)" >&2
cmake --build build --parallel "$jobs" >build.log 2>&1 || {
    grep -E -B2 -A12 'error:|FAILED:' build.log | head -80 >&2
    echo "build-qt-windows: the build failed; its log: $work/build.log" >&2
    exit 1
}
cmake --install build >install.log 2>&1 || {
    tail -20 install.log >&2
    exit 1
}
# The mingw runtime DLLs Qt's DLLs link against, beside them.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    if [ ! -f "$found" ]; then
        found=$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" | head -1)
    fi
    cp "$found" "$prefix/bin/"
done
printf '%s\n' "$debian_version" "${OPTIONS[@]}" >"$prefix/.stampa-complete"
cd /
rm -rf "$work"
echo "build-qt-windows: Qt $upstream for Windows installed" >&2
echo "$prefix"
