#!/usr/bin/env bash
# Lays the whole Windows program out in FOLDER, as the zip and the installer
# ship it: stampa.exe and stampa-cli.exe, the three libraries they bind by
# name, Qt's DLLs with the mingw runtime they need, the platform and style
# plugins, Qt's Chinese translation, the README and the licenses. Every file
# the programs load is here, and nothing else. Needs `make windows`.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=${1:?usage: windows-stage.sh FOLDER}
bin=build/windows/bin
qt=$(./scripts/build-qt-windows.sh --print-prefix)
rm -rf "$dest"
mkdir -p "$dest/platforms" "$dest/styles" "$dest/translations" "$dest/licenses"
cp "$bin/stampa.exe" "$bin/stampa-cli.exe" "$bin/pixmelt.dll" "$bin/QzUsbInt.dll" \
    "$bin/DLPortIO.dll" "$dest/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" \
    "$qt/bin/libstdc++-6.dll" "$qt/bin/libgcc_s_seh-1.dll" "$qt/bin/libwinpthread-1.dll" "$dest/"
cp "$qt/plugins/platforms/qwindows.dll" "$dest/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dest/styles/"
# Qt's own texts (file dialog, message box buttons) in Chinese.
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$dest/translations/"
# Without their debugging information: a fraction of the size, the same program.
x86_64-w64-mingw32-strip "$dest"/*.exe "$dest"/*.dll "$dest"/platforms/*.dll "$dest"/styles/*.dll
cp packaging/windows/README.txt packaging/THIRD-PARTY-NOTICES.txt LICENSE \
    packaging/windows/stampa-cli-prompt.cmd "$dest/"
# The example settings the first start copies into Documents\Stampa.
cp data/Stampa.ini "$dest/Stampa.ini.example"
./scripts/collect-licenses.sh "$dest/licenses"
cp /usr/share/doc/qt6-base-dev/copyright "$dest/licenses/qt6-base.txt"
