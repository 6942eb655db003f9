#!/usr/bin/env bash
# build/windows/stampa-setup-VERSION-x64.exe: the Windows installer, made with
# NSIS (packaging/windows/stampa.nsi) from the files of
# scripts/windows-stage.sh. Needs the Windows build (make windows).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(./scripts/project-version.sh)
stage=build/windows/setup/files
./scripts/windows-stage.sh "$stage"
# The installer's file list, and the uninstaller's: it removes exactly what
# was installed, never a folder the operator chose with whatever else is in it.
lists=build/windows/setup
: >"$lists/install-files.nsh"
: >"$lists/uninstall-files.nsh"
(cd "$stage" && find . -type d | sort) | while read -r d; do
    d=${d#./}
    [ "$d" = "." ] && continue
    printf 'CreateDirectory "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$lists/install-files.nsh"
done
(cd "$stage" && find . -type f | sort) | while read -r f; do
    f=${f#./}
    win=${f//\//\\}
    dir=$(dirname "$f")
    [ "$dir" = "." ] && out='$INSTDIR' || out="\$INSTDIR\\${dir//\//\\}"
    printf 'SetOutPath "%s"\nFile "%s\\files\\%s"\n' "$out" "$(pwd)/$lists" "$win" >>"$lists/install-files.nsh"
    printf 'Delete "$INSTDIR\\%s"\n' "$win" >>"$lists/uninstall-files.nsh"
done
(cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    d=${d#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$lists/uninstall-files.nsh"
done
out=build/windows/stampa-setup-$version-x64.exe
makensis -V2 -DVERSION="$version" -DLISTS="$(pwd)/$lists" -DOUTFILE="$(pwd)/$out" \
    -DLICENSE="$(pwd)/LICENSE" packaging/windows/stampa.nsi >&2
echo "$out"
