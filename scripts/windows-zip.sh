#!/usr/bin/env bash
# build/windows/stampa-windows-x64-VERSION.zip: the whole program, portable —
# unzip anywhere and run stampa.exe (or stampa-cli.exe). The files are those
# of scripts/windows-stage.sh. Needs the Windows build (make windows).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(./scripts/project-version.sh)
name=stampa-windows-x64-$version
out=build/windows/zip
rm -rf "$out"
./scripts/windows-stage.sh "$out/$name"
rm -f "build/windows/$name.zip"
(cd "$out" && cmake -E tar cf "../$name.zip" --format=zip "$name")
echo "build/windows/$name.zip"
