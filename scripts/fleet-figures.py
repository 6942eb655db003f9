#!/usr/bin/env python3
"""The many-printer figures of docs/reliability.md, measured live on loopback.

60 printers at once: 50 healthy ones and 10 faulty ones (4 closing the
connection after 200 bytes, 3 that stop reading after 200 bytes, 3 answering
garbage), each an address of one of four virtual printer processes. For NV
graphics and FLASH, with small logos and with large ones, and for one healthy
printer alone: stampa-cli's wall time, exit status and peak memory (the
kernel's maximum resident set of the process).

Usage: fleet-figures.py BUILD_BIN_DIR  -> Markdown table rows on stdout.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

EXTRA_ENV = dict(e.split("=", 1) for e in os.environ.get("FLEET_ENV", "").split() if "=" in e)
BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/default/bin")


def bmp1(path, width, height):
    """A 1-bit BMP with stripes: no two rows alike."""
    stride = (width + 31) // 32 * 4
    rows = b"".join(bytes([(y * 7 + x) & 0xFF for x in range(stride)]) for y in range(height))
    head = b"BM" + struct.pack("<IHHI", 62 + len(rows), 0, 0, 62)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(rows), 2835, 2835, 2, 0)
    with open(path, "wb") as f:
        f.write(head + info + b"\0\0\0\0\xff\xff\xff\0" + rows)


def start_printer(folder, name, count, extra):
    args = [os.path.join(BIN, "stampa-vprinter"), "--out", os.path.join(folder, name)]
    for _ in range(count):
        args += ["--tcp", "127.0.0.1:0"]
    process = subprocess.Popen(args + extra, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    links = []
    while len(links) < count:
        line = process.stdout.readline()
        if not line:
            raise SystemExit(f"{name}: the virtual printer did not start")
        if line.startswith("tcp: "):
            links.append("tcp:" + line[5:].strip())
    return process, links


def run(folder, links, memory, files):
    """stampa-cli's wall time, exit status and peak resident memory in KiB."""
    args = [os.path.join(BIN, "stampa-cli"), "download", "--memory", memory, "--yes"]
    for link in links:
        args += ["--link", link]
    start = time.monotonic()
    child = subprocess.Popen(args + files, cwd=folder, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=dict(os.environ, STAMPA_LANG="en", **EXTRA_ENV))
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return time.monotonic() - start, child.returncode, usage.ru_maxrss


def main():
    with tempfile.TemporaryDirectory(prefix="stampa-fleet-") as folder:
        for i, (w, h) in enumerate([(40, 20), (200, 60), (96, 96)]):
            bmp1(os.path.join(folder, f"small{i}.bmp"), w, h)
        for i in range(3):
            bmp1(os.path.join(folder, f"large{i}.bmp"), 576, 500)
        printers = [
            start_printer(folder, "healthy", 50, []),
            start_printer(folder, "dropping", 4, ["--drop-after", "200"]),
            start_printer(folder, "stalling", 3, ["--stall-after", "200"]),
            start_printer(folder, "garbage", 3, ["--garbage-answers"]),
        ]
        fleet = [link for _, links in printers for link in links]
        try:
            rows = []
            for memory in ("flash", "nv"):
                for size in ("small", "large"):
                    files = [f"{size}{i}.bmp" for i in range(3)]
                    one = run(folder, fleet[:1], memory, files)
                    many = run(folder, fleet, memory, files)
                    rows.append((memory, size, one, many))
        finally:
            for process, _ in printers:
                process.terminate()
                process.wait()
    for memory, size, one, many in rows:
        def mb(peak):
            return f"{peak / 1024:.1f} MB"
        print(f"| {memory.upper()} | 3 {size} logos | {one[0]:.1f} s, exit {one[1]}, {mb(one[2])} "
              f"| {many[0]:.1f} s, exit {many[1]}, {mb(many[2])} |")


main()
