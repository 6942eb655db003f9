#!/usr/bin/python3
"""How the conversions look: each method's 1-bit result against the grey the
picture should look like, both blurred by 2 dots (a receipt at reading
distance), on the corpus of stampa-bench-corpus; with Pillow's Floyd-Steinberg
beside them where python3-pil is installed, and SSIM where scikit-image is.
Then the targets: Auto at least as good as Pillow on photos, flat colour and
transparent logos; on line art Auto is the 50 % threshold dot for dot; the QR
code at 384 dots decodes (zbarimg). Prints a table; exits 0 either way (a
benchmark reports, it does not fail a build).

Usage: bench-quality.py STAMPA_CLI CORPUS_DIR"""
import os
import shutil
import struct
import subprocess
import sys

import numpy as np

try:
    from PIL import Image
except ImportError:
    Image = None
try:
    from skimage.metrics import structural_similarity
except ImportError:
    structural_similarity = None

METHODS = ["m3", "m4", "error", "threshold", "fs", "atkinson", "threshold50", "auto"]
# Each picture's category, by its name's first word.
CATEGORIES = {"text": "line art", "qr": "line art", "flat": "flat colour", "gradient": "gradient",
              "photo": "photo", "transparent": "transparent"}
TONE_CATEGORIES = ("photo", "flat colour", "transparent")


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return np.frombuffer(header[3], dtype=np.uint8).reshape(height, width).astype(np.float64)


def read_bmp1(path):
    """A 1-bit BMP as 0 (black) / 255 (white), top row first."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    palette = data[54:62]
    one_is_white = palette[4] > palette[0]
    stride = ((width + 31) // 32) * 4
    rows = np.frombuffer(data[offset:offset + stride * abs(height)], dtype=np.uint8)
    bits = np.unpackbits(rows.reshape(abs(height), stride), axis=1)[:, :width]
    white = bits == (1 if one_is_white else 0)
    image = np.where(white, 255.0, 0.0)
    return image[::-1] if height > 0 else image


def blur(image, sigma=2.0):
    radius = int(3 * sigma)
    x = np.arange(-radius, radius + 1)
    kernel = np.exp(-(x * x) / (2 * sigma * sigma))
    kernel /= kernel.sum()
    padded = np.pad(image, radius, mode="edge")
    rows = np.apply_along_axis(lambda r: np.convolve(r, kernel, mode="valid"), 1, padded)
    return np.apply_along_axis(lambda c: np.convolve(c, kernel, mode="valid"), 0, rows)


def score(result, grey):
    a, b = blur(result), blur(grey)
    error = float(np.sqrt(np.mean((a - b) ** 2)))
    ssim = structural_similarity(a, b, data_range=255.0) if structural_similarity else None
    return error, ssim


def convert(cli, picture, method, out):
    subprocess.run([cli, "convert", picture, "--method", method, "-o", out], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_bmp1(out)


def decodes(bmp):
    if not shutil.which("zbarimg"):
        return None
    run = subprocess.run(["zbarimg", "--quiet", "--raw", bmp], capture_output=True, text=True)
    return run.returncode == 0 and run.stdout.strip() != ""


def main():
    cli, corpus = sys.argv[1], sys.argv[2]
    stems = sorted(f[:-4] for f in os.listdir(corpus) if f.endswith(".pgm"))
    columns = METHODS + (["pillow-fs"] if Image else [])
    print("== quality: error after a 2-dot blur (lower is better)"
          + (", SSIM in brackets (higher is better)" if structural_similarity else "") + " ==")
    print("  %-18s" % "picture" + "".join("%13s" % c for c in columns))
    misses = []
    totals = {}  # category -> column -> [errors]
    for stem in stems:
        grey = read_pgm(os.path.join(corpus, stem + ".pgm"))
        results = {m: convert(cli, os.path.join(corpus, stem + ".png"), m,
                              os.path.join(corpus, "out-%s-%s.bmp" % (stem, m))) for m in METHODS}
        if Image:
            results["pillow-fs"] = np.asarray(
                Image.open(os.path.join(corpus, stem + ".pgm")).convert("1"), dtype=np.float64)
            results["pillow-fs"] = np.where(results["pillow-fs"] > 0, 255.0, 0.0)
        scores = {m: score(results[m], grey) for m in columns}
        cells = "".join(
            ("%6.1f" % scores[c][0] + (" [%.2f]" % scores[c][1] if scores[c][1] is not None else "")
             ).rjust(13) for c in columns)
        print("  %-18s%s" % (stem, cells))
        category = CATEGORIES[stem.split("-")[0]]
        for c in columns:
            totals.setdefault(category, {}).setdefault(c, []).append(scores[c][0])
        if category == "line art":
            off = int(np.sum(results["auto"] != results["threshold50"]))
            if off:
                misses.append("%s: Auto has %d dots off the 50 %% threshold" % (stem, off))
        if stem.startswith("qr") and stem.endswith("384"):
            decoded = decodes(os.path.join(corpus, "out-%s-auto.bmp" % stem))
            print("  %-18s zbarimg reads Auto's QR code at 384 dots: %s" %
                  ("", {True: "yes", False: "NO", None: "(zbarimg missing)"}[decoded]))
            if decoded is False:
                misses.append("%s: the QR code does not decode" % stem)
    print("== the same, mean of each category ==")
    for category, by_column in sorted(totals.items()):
        means = {c: float(np.mean(v)) for c, v in by_column.items()}
        print("  %-18s" % category + "".join("%13.2f" % means[c] for c in columns))
        if category in TONE_CATEGORIES and Image and means["auto"] > means["pillow-fs"]:
            misses.append("%s: Auto %.2f, Pillow's Floyd-Steinberg %.2f" %
                          (category, means["auto"], means["pillow-fs"]))
    print("  targets: " + ("all met" if not misses else "missed: " + "; ".join(misses)))


if __name__ == "__main__":
    main()
