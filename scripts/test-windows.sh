#!/usr/bin/env bash
# The Windows build under Wine, against the Linux build on this machine:
#  1. the Qt-free test suites (GoogleTest) as Windows programs;
#  2. pixmelt.dll and libpixmelt.so convert the test and benchmark pictures
#     with every method to identical files (stampa-cli.exe and stampa-cli convert);
#  3. stampa-cli.exe downloads and prints over COM1 (Wine's COM1 is the
#     pseudo-terminal of a virtual printer running natively), over USB
#     (QzUsbInt.dll on the virtual printer's FIFOs), over TCP (Winsock) and
#     through Wine's print spooler into a private cupsd; each time the printer
#     receives exactly the bytes the Linux stampa-cli sends for the same job;
#  4. Chinese names with spaces in the working folder, the pictures' folder
#     and the pictures' names (BMP and JPEG): the same bytes reach the printer
#     from both builds, the records and the picture cache land in the working
#     folder and name the pictures in full, and no other folder is made;
#  5. the zip unpacked into a clean folder with a Chinese name works from there;
#  6. the installer installs silently into a fresh Wine prefix whose user is
#     张 三; stampa.exe, started from the installed folder in a
#     window of Xvfb with Qt's windows platform, connects to a virtual printer
#     by its working folder's Stampa.ini (Documents\Stampa, then a --folder in
#     Chinese), downloads and prints from its pages (--test-drive), and saves
#     a picture of its window; the same at 150 % and 125 % scaling, the sheet
#     on the screen and no page scrolled sideways without need; the
#     uninstaller leaves nothing behind.
# Everything is written under one temporary folder: the Wine prefixes and the
# home folder Wine maps Documents and Pictures to; the user's own home is
# checked to be untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows=$root/build/windows/bin
linux=$root/build/default/bin
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe="
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d /tmp/stampa-windows.XXXXXX)
qt=$("$root/scripts/build-qt-windows.sh" --print-prefix)  # in the user's cache
real_home=$HOME
touch "$work/started"
# Wine links the profile's Documents, Pictures and Desktop to $HOME: the
# tests' own, in prefixes of this run.
export HOME=$work/home WINEPREFIX=$work/prefix
mkdir -p "$HOME"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    bash "$root/tests/cups/cupsd.sh" stop "$work/cups" >/dev/null 2>&1 || true
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "test-windows: FAILED: $*" >&2; exit 1; }
step() { echo "test-windows: $*"; }

# A virtual printer with the given links, its bytes captured in $work/NAME.bin.
start_printer() {  # start_printer NAME ARGS...
    local name=$1
    shift
    "$linux/stampa-vprinter" "$@" --capture "$work/$name.bin" --out "$work/$name-out" \
        >"$work/$name.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do
        grep -q '^ready' "$work/$name.log" && return 0
        sleep 0.1
    done
    cat "$work/$name.log" >&2
    fail "virtual printer $name did not start"
}
size() { stat -c %s "$1"; }
# Bytes [from, to) of a capture.
slice() { tail -c +$(($2 + 1)) "$1" | head -c $(($3 - $2)); }
# Waits until a capture stops growing (the spooler delivers after the job ends).
settled() {  # settled FILE MIN-SIZE
    local last=-1
    for _ in $(seq 1 100); do
        local now
        now=$(size "$1")
        if [ "$now" -ge "$2" ] && [ "$now" = "$last" ]; then return 0; fi
        last=$now
        sleep 0.2
    done
    fail "$1 did not settle"
}

# Runs JOB (a stampa-cli command line) for Windows in $work/win and for Linux in
# $work/lin against the same printer and checks the printer got the same bytes.
# WINLINK and LINLINK name the printer on each side; win_env and lin_env hold
# settings of one side only.
win_env=()
lin_env=()
win_dir=$work/win
lin_dir=$work/lin
same_bytes() {  # same_bytes CAPTURE WINLINK LINLINK JOB...
    local capture=$1 winlink=$2 linlink=$3
    shift 3
    local start middle end
    start=$(size "$capture")
    (cd "$win_dir" && env "${win_env[@]}" "$wine" "$windows/stampa-cli.exe" "$@" --link "$winlink" >>"$work/cli.log" 2>&1) ||
        { cat "$work/cli.log" >&2; fail "stampa-cli.exe $* --link $winlink"; }
    settled "$capture" $((start + 1))
    middle=$(size "$capture")
    (cd "$lin_dir" && env "${lin_env[@]}" "$linux/stampa-cli" "$@" --link "$linlink" >>"$work/cli.log" 2>&1) ||
        { cat "$work/cli.log" >&2; fail "stampa-cli $* --link $linlink"; }
    settled "$capture" $((middle + 1))
    end=$(size "$capture")
    cmp <(slice "$capture" "$start" "$middle") <(slice "$capture" "$middle" "$end") ||
        fail "$1: the Windows and Linux builds sent different bytes for: $*"
    step "$winlink: $1 — $((middle - start)) bytes, the same from both builds"
}

"$wine" wineboot -i >/dev/null 2>&1

# 1. The suites.
(cd "$root/build/windows" && "$wine" bin/stampa_core_tests.exe --gtest_brief=1) || fail "stampa_core_tests.exe"
(cd "$root/build/windows" && "$wine" bin/pixmelt_tests.exe --gtest_brief=1) || fail "pixmelt_tests.exe"
step "the Qt-free suites pass as Windows programs"
# The pages on Qt's offscreen platform, Qt's DLLs and plugins from the Qt
# build, the fonts from Debian's packages (DejaVu, WenQuanYi for Chinese).
mkdir -p "$work/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc \
    "$work/fonts/"
(cd "$root/build/windows" &&
    WINEPATH="$("$wine" winepath -w "$qt/bin" 2>/dev/null)" \
        QT_PLUGIN_PATH="$("$wine" winepath -w "$qt/plugins" 2>/dev/null)" \
        QT_QPA_FONTDIR="$("$wine" winepath -w "$work/fonts" 2>/dev/null)" \
        "$wine" bin/pages_tests.exe --gtest_brief=1) || fail "pages_tests.exe"
step "the pages' suite passes as a Windows program"

# 2. Pixmelt, bit for bit.
mkdir -p "$work/pictures" "$work/win" "$work/lin"
(cd "$work/pictures" && "$linux/stampa-samples" . >/dev/null 2>&1)
PIXMELT_BENCH_DIR="$work/pictures" "$linux/pixmelt_bench" --benchmark_filter='Convert/(576/400|2000/1000)/0' \
    --benchmark_min_time=0.001 >/dev/null 2>&1
pictures=(photo.bmp chinese.bmp bench-576x400.bmp bench-2000x1000.bmp)
# The four classic methods through `pixmelt`, those for thermal paper (and a
# tone) through `pixmelt_convert`.
compared=0
for p in "${pictures[@]}"; do
    stem=${p%.bmp}
    for m in threshold m3 m4 error auto fs atkinson threshold50; do
        for setting in "0 0 1.0" "40 -30 1.25"; do
            read -r contrast brightness tone <<<"$setting"
            for side in win lin; do
                cp "$work/pictures/$p" "$work/$side/"
            done
            (cd "$work/win" && "$wine" "$windows/stampa-cli.exe" convert "$p" --method "$m" \
                --contrast "$contrast" --brightness "$brightness" --tone "$tone" >/dev/null)
            (cd "$work/lin" && "$linux/stampa-cli" convert "$p" --method "$m" \
                --contrast "$contrast" --brightness "$brightness" --tone "$tone" >/dev/null)
            cmp "$work/win/${stem}Temp.bmp" "$work/lin/${stem}Temp.bmp" ||
                fail "pixmelt.dll and libpixmelt.so differ on $p, method $m, $contrast/$brightness, tone $tone"
            compared=$((compared + 1))
        done
    done
done
step "pixmelt.dll and libpixmelt.so identical on $compared conversions"
cp "$work/pictures/photo.bmp" "$work/pictures/mono.bmp" "$work/win/"
cp "$work/pictures/photo.bmp" "$work/pictures/mono.bmp" "$work/lin/"

# 3. The links. Serial: Wine's COM1 and Linux's COM1 are the same pseudo-terminal.
mkdir -p "$work/config/stampa/ports"
start_printer serial --serial "$work/config/stampa/ports/com1"
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$work/config/stampa/ports/com1" /f >/dev/null 2>&1
"$wineserver" -k 2>/dev/null || true  # Wine maps its COM ports when it starts
export XDG_CONFIG_HOME=$work/config
same_bytes "$work/serial.bin" serial:COM1 serial:COM1 download --memory flash --yes photo.bmp mono.bmp
same_bytes "$work/serial.bin" serial:COM1 serial:COM1 print --memory flash --scale double --label

# USB: QzUsbInt.dll on the virtual printer's FIFOs, named as Windows sees them.
mkdir -p "$work/usb"
start_printer usb --usb "$work/usb/lp0"
win_env=(QZUSB_DEVICE_DIR="Z:${work//\//\\}\\usb")
lin_env=(QZUSB_DEVICE_DIR="$work/usb")
same_bytes "$work/usb.bin" usb:0 usb:0 download --memory ram --yes mono.bmp
(cd "$work/win" && env "${win_env[@]}" "$wine" "$windows/stampa-cli.exe" status --link usb:0 |
    grep -q 'paper ok') || fail "the printer's status over USB"
win_env=()
lin_env=()
step "usb:0: the printer's status read back"

# TCP: Winsock.
start_printer tcp --tcp 127.0.0.1:0
tcp=$(sed -n 's/^tcp: //p' "$work/tcp.log")
same_bytes "$work/tcp.bin" "tcp:$tcp" "tcp:$tcp" download --memory nv --yes photo.bmp mono.bmp
(cd "$work/win" && "$wine" "$windows/stampa-cli.exe" nv list --link "tcp:$tcp" | grep -q 'mono.bmp') ||
    fail "the NV keys over TCP"
step "tcp:$tcp: the NV keys read back"

# Two printers at once from one stampa-cli.exe (a thread each): both get the
# bytes one printer gets, and a line each.
start_printer tcp2 --tcp 127.0.0.1:0
start_printer tcp3 --tcp 127.0.0.1:0
tcp2=$(sed -n 's/^tcp: //p' "$work/tcp2.log")
tcp3=$(sed -n 's/^tcp: //p' "$work/tcp3.log")
(cd "$work/win" && "$wine" "$windows/stampa-cli.exe" download --memory ram --yes mono.bmp \
    --link "tcp:$tcp2" --link "tcp:$tcp3" >"$work/two.log" 2>>"$work/cli.log") ||
    { cat "$work/two.log" "$work/cli.log" >&2; fail "two printers at once"; }
[ "$(grep -c ' ok ' "$work/two.log")" = 2 ] || { cat "$work/two.log" >&2; fail "a line per printer"; }
settled "$work/tcp2.bin" 1
settled "$work/tcp3.bin" 1
cmp -s "$work/tcp2.bin" "$work/tcp3.bin" || fail "the two printers got different bytes"
step "tcp:$tcp2 and tcp:$tcp3: one command, both printers, the same bytes"

# 4. Chinese names with spaces: the working folders, the pictures' folder and
# names, a BMP to convert, a 1-bit BMP and a JPEG. Each build downloads them
# from its own working folder; the printer gets the same bytes from both.
folders_before=$(find "$work" \( -path "$WINEPREFIX" -o -path "$HOME" \) -prune -o -type d -print | sort)
pictures_cn="$work/店铺 标志"
mkdir -p "$pictures_cn" "$work/工作 目录" "$work/工作 目录 linux"
cp "$work/pictures/photo.bmp" "$pictures_cn/欢迎 光临.bmp"
cp "$work/pictures/mono.bmp" "$pictures_cn/单色.bmp"
cp "$work/pictures/photo.jpg" "$pictures_cn/照片 JPEG.jpg"
win_dir="$work/工作 目录"
lin_dir="$work/工作 目录 linux"
same_bytes "$work/tcp.bin" "tcp:$tcp" "tcp:$tcp" download --memory flash --yes \
    "../店铺 标志/欢迎 光临.bmp" "../店铺 标志/单色.bmp" "../店铺 标志/照片 JPEG.jpg"
same_bytes "$work/tcp.bin" "tcp:$tcp" "tcp:$tcp" print --memory flash --logos all
for dir in "$win_dir" "$lin_dir"; do
    [ -f "$dir/RP-820" ] || fail "no FLASH list in $dir"
    [ "$(find "$dir/picture-cache" -name '*.bmp' | wc -l)" -ge 2 ] || fail "no picture cache in $dir"
done
(cd "$win_dir" && "$wine" "$windows/stampa-cli.exe" list >"$work/list-cn.txt" 2>>"$work/cli.log") ||
    fail "stampa-cli.exe list in a Chinese folder"
for name in "店铺 标志\\欢迎 光临.bmp" "店铺 标志\\单色.bmp" "店铺 标志\\照片 JPEG.jpg"; do
    grep -qF "$name" "$work/list-cn.txt" || { cat "$work/list-cn.txt" >&2; fail "the list lacks $name"; }
done
folders_after=$(find "$work" \( -path "$WINEPREFIX" -o -path "$HOME" \) -prune -o -type d -print | sort)
made=$(comm -13 <(echo "$folders_before") <(echo "$folders_after") |
    grep -v -x -F -e "$pictures_cn" -e "$win_dir" -e "$lin_dir" -e "$win_dir/picture-cache" \
        -e "$lin_dir/picture-cache" -e "$win_dir/picture-cache/locks" \
        -e "$lin_dir/picture-cache/locks" || true)
[ -z "$made" ] || fail "folders made where none belong: $made"
win_dir=$work/win
lin_dir=$work/lin
step "Chinese folders and names: the same bytes from both builds, records and cache in place"

# The spooler: Wine's winspool lists and writes to the private cupsd's queues.
bash "$root/tests/cups/cupsd.sh" start "$work/cups" "$linux/stampa-vprinter" >/dev/null
export CUPS_SERVER=$work/cups/cups.sock
"$wineserver" -k 2>/dev/null || true
(cd "$work/win" && "$wine" "$windows/stampa-cli.exe" ports | grep -q 'driver:RP-820_Test') ||
    fail "Wine's spooler does not list the queues"
same_bytes "$work/cups/capture.bin" driver:RP-820_Test driver:RP-820_Test download --memory flash --yes mono.bmp
if (cd "$work/win" && "$wine" "$windows/stampa-cli.exe" download --link driver:RP-820_Rejecting \
    --memory flash --yes mono.bmp >>"$work/cli.log" 2>&1); then
    fail "a queue that rejects jobs took the download"
fi
step "driver: a queue that rejects jobs fails the download"
# 5. The zip as a technician gets it: unpacked into a clean folder named in
# Chinese with spaces, used from there as its working folder.
version=$("$root/scripts/project-version.sh")
tools="$work/My Tools 打印工具"
mkdir -p "$tools"
(cd "$tools" && cmake -E tar xf "$root/build/windows/stampa-windows-x64-$version.zip")
unzipped=$tools/stampa-windows-x64-$version
for f in stampa.exe stampa-cli.exe pixmelt.dll QzUsbInt.dll DLPortIO.dll Qt6Core.dll Qt6Gui.dll \
    Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    translations/qtbase_zh_CN.qm README.txt THIRD-PARTY-NOTICES.txt LICENSE \
    licenses/Stampa-LICENSE.txt licenses/printer-db-CC-BY-4.0.md licenses/qt6-base.txt; do
    [ -f "$unzipped/$f" ] || fail "the zip lacks $f"
done
(cd "$work/win" && "$wine" "$unzipped/stampa.exe" --version | grep -q "^stampa V$version") ||
    fail "stampa.exe --version on the console it was started from"
start=$(size "$work/tcp.bin")
cp "$pictures_cn/欢迎 光临.bmp" "$unzipped/"
folders_before=$(find "$work" \( -path "$WINEPREFIX" -o -path "$HOME" \) -prune -o -type d -print | sort)
(cd "$unzipped" && "$wine" ./stampa-cli.exe download --memory flash --yes "欢迎 光临.bmp" \
    --link "tcp:$tcp" >>"$work/cli.log" 2>&1) || { cat "$work/cli.log" >&2; fail "the unzipped stampa-cli.exe"; }
settled "$work/tcp.bin" $((start + 1))
[ -f "$unzipped/RP-820" ] || fail "no FLASH list in the zip's folder"
folders_after=$(find "$work" \( -path "$WINEPREFIX" -o -path "$HOME" \) -prune -o -type d -print | sort)
made=$(comm -13 <(echo "$folders_before") <(echo "$folders_after"))
[ "$made" = "$(printf '%s\n' "$unzipped/picture-cache" "$unzipped/picture-cache/locks")" ] ||
    fail "the zip's stampa-cli.exe made folders: $made"
step "the zip: unpacked into a Chinese folder, its stampa-cli.exe converts and downloads from there"

# 6. The installer, into a fresh prefix, and the program from where it went.
"$wineserver" -k 2>/dev/null || true
# Its user (and profile folder) is 张 三.
export WINEPREFIX=$work/fresh-prefix USER="张 三" LOGNAME="张 三"
unset QT_QPA_PLATFORM
"$wine" wineboot -i >/dev/null 2>&1
"$wine" "$root/build/windows/stampa-setup-$version-x64.exe" /S || fail "the silent install"
"$wineserver" -w
installed="$WINEPREFIX/drive_c/Program Files/Stampa"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Stampa.lnk"
[ -f "$installed/stampa.exe" ] && [ -f "$installed/uninstall.exe" ] || fail "nothing installed"
prompt="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Stampa Command Prompt.lnk"
[ -f "$menu" ] && [ -f "$prompt" ] || fail "no Start-menu entries"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stampa'
"$wine" reg query "$uninstall_key" /v DisplayVersion 2>/dev/null |
    grep -q "$version" || fail "the uninstaller is not registered with the version"
"$wine" reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | grep -q 'REG_DWORD *0x[1-9a-f]' ||
    fail "the uninstall entry has no size"
step "the installer: installed silently, Start-menu entries, registered with version $version and its size"
# The console entry's script puts stampa-cli on PATH in Documents\Stampa.
documents="$WINEPREFIX/drive_c/users/$USER/Documents/Stampa"
"$wine" cmd /c "C:\\Program Files\\Stampa\\stampa-cli-prompt.cmd" >"$work/prompt.log" 2>&1 || true
grep -q 'stampa-cli download' "$work/prompt.log" && [ -d "$documents" ] ||
    { cat "$work/prompt.log" >&2; fail "the Command Prompt entry does not reach stampa-cli"; }
# The first start makes Documents\Stampa of the user 张 三 with the example
# Stampa.ini; to it the test adds the network printer.
"$wine" "C:\\Program Files\\Stampa\\stampa.exe" --version >/dev/null 2>&1 || fail "stampa.exe --version"
cmp -s "$documents/Stampa.ini" "$root/data/Stampa.ini" || fail "no example Stampa.ini in Documents\\Stampa"
printf '[Network]\nHost=127.0.0.1\nPort=%s\n' "${tcp##*:}" >>"$documents/Stampa.ini"
step "the first start: Documents\\Stampa made with the example Stampa.ini"
drive() {  # drive LOG PICTURE SCREEN ARGS...: stampa.exe picks PICTUREs, downloads and prints
    local log=$1 shot=$2 screen=$3
    shift 3
    local start shot_w bmp_w jpg_w
    start=$(size "$work/tcp.bin")
    rm -f "$shot"
    shot_w=$("$wine" winepath -w "$shot" 2>/dev/null)
    bmp_w=$("$wine" winepath -w "$pictures_cn/欢迎 光临.bmp" 2>/dev/null)
    jpg_w=$("$wine" winepath -w "$pictures_cn/照片 JPEG.jpg" 2>/dev/null)
    # Wine learns the screen when its server starts: none may run from before.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    (cd "$work" && xvfb-run -a -s "-screen 0 ${screen}x24" "$wine" "C:\\Program Files\\Stampa\\stampa.exe" \
        --test-drive "$shot_w" --test-pick "$bmp_w" --test-pick "$jpg_w" "$@" >"$log" 2>&1) ||
        { cat "$log" >&2; fail "stampa.exe driving its pages"; }
    settled "$work/tcp.bin" $((start + 1))
    grep -q '已打印 2 个位图' "$log" || { cat "$log" >&2; fail "no print"; }
    [ -s "$shot" ] || fail "no picture of the window"
}
drive "$work/drive.log" "$root/build/windows/windows-download.png" 1024x768
[ -f "$documents/RP-820" ] || fail "the FLASH list is not in Documents\\Stampa"
[ -d "$documents/picture-cache" ] || fail "the picture cache is not in Documents\\Stampa"
# --folder names another working folder, in Chinese with spaces.
elsewhere="$work/门店 配置/Stampa"
mkdir -p "$elsewhere"
cp "$documents/Stampa.ini" "$elsewhere/"
drive "$work/drive-folder.log" "$work/folder.png" 1024x768 --folder "$("$wine" winepath -w "$elsewhere" 2>/dev/null)"
[ -f "$elsewhere/RP-820" ] && [ -d "$elsewhere/picture-cache" ] ||
    fail "--folder: the FLASH list or the cache is not in the folder named"
# Scaled displays: 150 % on 1280x900 and 125 % on 1366x768; the test drive
# checks the whole sheet lies on the screen and no page scrolls sideways.
desktop='HKCU\Control Panel\Desktop'
for scaled in 144:1280x900 120:1366x768; do
    "$wine" reg add "$desktop" /v LogPixels /t REG_DWORD /d "${scaled%%:*}" /f >/dev/null 2>&1
    drive "$work/drive-scaled.log" "$root/build/windows/windows-download-${scaled%%:*}dpi.png" "${scaled#*:}"
done
"$wine" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
step "scaled to 150 % on 1280x900 and 125 % on 1366x768: the sheet fits the screen"
[ -z "$(find "$installed" -newer "$installed/uninstall.exe" -type f)" ] ||
    fail "the program wrote into its installation folder"
step "the installed stampa.exe: connected, downloaded and printed from its pages, window saved"
"$wine" "$installed/uninstall.exe" /S || fail "the silent uninstall"
"$wineserver" -w
[ ! -e "$installed" ] || { find "$installed" >&2; fail "the uninstaller left files"; }
[ ! -e "$menu" ] && [ ! -e "$prompt" ] || fail "the uninstaller left a Start-menu entry"
step "the uninstaller: removed the program and its Start-menu entry"
touched=$(find "$real_home" -maxdepth 3 -newer "$work/started" 2>/dev/null | head -5)
[ -z "$touched" ] || fail "written into the user's own home folder: $touched"
step "nothing written into $real_home"
echo "test-windows: passed"
