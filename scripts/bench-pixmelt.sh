#!/usr/bin/env bash
# Times pixmelt (whole call: read, convert, write) on 576x400, 2000x1000 and
# 8184x2304 24-bit pictures with each method (0..3 through `pixmelt`, the
# methods for thermal paper through `pixmelt_convert`), then ImageMagick and
# Pillow on the very same files in the same run; then scores how each method
# looks on a corpus of receipt logos (scripts/bench-quality.py).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# What the comparisons need, from Debian: ImageMagick, Pillow and NumPy (the
# system's python3), qrencode for the corpus's QR code, zbarimg to read it
# back; scikit-image for SSIM where the archive has it.
missing=()
for package in imagemagick python3-numpy python3-pil qrencode zbar-tools; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    echo "bench: installing ${missing[*]} for the comparisons"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-skimage \
    >/dev/null 2>&1 || echo "bench: no scikit-image, SSIM left out"

export PIXMELT_BENCH_DIR="${PIXMELT_BENCH_DIR:-$(mktemp -d /tmp/pixmelt-bench.XXXXXX)}"
echo "== pixmelt, median of 9 runs (ms per call) =="
medians=$(./build/default/bin/pixmelt_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_format=console 2>/dev/null | awk '/_median/ {printf "  %-28s %8.1f ms   %s %s\n", $1, $2, $5, $6}')
echo "$medians"
median_of() {  # the median for WIDTH/HEIGHT/METHOD
    awk -v key="Convert/$1/real_time_median" '$1 == key {print $2}' <<<"$medians"
}

median_ms() {  # median wall time of a command over 3 runs
    local times=()
    for _ in 1 2 3; do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

echo "== ImageMagick on the same files, median of 3 runs (ms per call, process start included) =="
for size in 576x400 2000x1000 8184x2304; do
    in="$PIXMELT_BENCH_DIR/bench-$size.bmp"
    o8=$(median_ms convert "$in" -ordered-dither o8x8 -monochrome "$PIXMELT_BENCH_DIR/im-o8.bmp")
    fs=$(median_ms convert "$in" -dither FloydSteinberg -monochrome "$PIXMELT_BENCH_DIR/im-fs.bmp")
    printf '  %-10s ordered-dither o8x8: %6s ms   FloydSteinberg: %6s ms\n' "$size" "$o8" "$fs"
done

echo "== the methods for thermal paper on 8184x2304, against \"错误积累\" and Pillow (same run) =="
pillow=$(/usr/bin/python3 - "$PIXMELT_BENCH_DIR/bench-8184x2304.bmp" <<'PY'
import statistics, sys, time
from PIL import Image
times = []
for _ in range(3):  # read, Floyd-Steinberg to 1 bit, write: a whole call, as pixmelt's
    start = time.perf_counter()
    Image.open(sys.argv[1]).convert("1").save(sys.argv[1] + "-pillow.bmp")
    times.append((time.perf_counter() - start) * 1000)
print("%.1f" % statistics.median(times))
PY
)
error=$(median_of 8184/2304/3)
for method in 4:fs 5:atkinson 6:threshold50 7:auto; do
    ms=$(median_of "8184/2304/${method%%:*}")
    awk -v name="${method#*:}" -v ms="$ms" -v error="$error" -v pillow="$pillow" 'BEGIN {
        printf "  %-12s %7.1f ms   %.2fx \"错误积累\" (target at most 1.5x)   Pillow FS %.1f ms: %.1fx faster (target at least 3x)\n",
            name, ms, ms / error, pillow, pillow / ms }'
done

corpus="$PIXMELT_BENCH_DIR/corpus"
mkdir -p "$corpus"
qrencode -o "$corpus/qr-modules.png" -s 1 -m 4 "https://example.com/menu?table=12"
./build/default/bin/stampa-bench-corpus "$corpus" "$corpus/qr-modules.png" >/dev/null
rm "$corpus/qr-modules.png"
(cd "$corpus" && /usr/bin/python3 "$root/scripts/bench-quality.py" "$root/build/default/bin/stampa-cli" "$corpus" 2>/dev/null)
rm -rf "$PIXMELT_BENCH_DIR"
