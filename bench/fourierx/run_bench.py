#!/usr/bin/env python3
"""Times fourierx's scan loop beside its floor, on each instruction-set
route, and checks that its memory does not grow with the number of scans.

  bench/fourierx/run_bench.py [--build DIR] [--scans N] [--runs R] [--routes]

The input is N interferograms (default 200) of 65536 two-byte samples each,
written by fourierx_floor. fourierx transforms every scan at NFFT 65536 with
phase correction (256 phase points, ramp weight), mean removal, DELX, the
boxcar, and stores the whole alias band as complex single reals. The floor
is the same file read record by record, FFTW's single-precision real
transform of each scan and the same number of output records written
(fourierx_floor, Google Benchmark). The machine is shared: the programs run
in turn, R rounds, and the medians are compared. Peak resident memory of
fourierx is compared for 20 and N scans.

DIR defaults to build/ at the top of the repository; it is configured (with
the benchmarks on) and the two programs are built when needed. With
--routes, fourierx is also built with SCAN_ISA=avx2 and SCAN_ISA=portable
(in DIR-avx2 and DIR-portable) and each route is timed in the same rounds;
the build in DIR runs the widest route the processor has.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ANSWERS = ["Y", "DELX", "0", "N", "RE", "CMPLX", ",", "", "32768,32768", "256", "RA"]


def quietly(cmd):
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit(res.stdout + res.stderr)


def build(bdir, targets, options=()):
    # The options apply even to a build folder set up without them (the
    # benchmarks on in tools/demo's, for one).
    quietly(["cmake", "-S", TOP, "-B", bdir] + list(options))
    quietly(["cmake", "--build", bdir, "-j", "3", "--target"] + targets)


def run_fourierx(floor, exe, infile, nscans, workdir):
    """One run over the file; returns (wall seconds, peak resident KB)."""
    out = os.path.join(workdir, "out.scn")
    if os.path.exists(out):
        os.remove(out)
    answers = "\n".join([infile, out] + ANSWERS + ["1,%d" % nscans, "0,0"]) + "\n"
    res = subprocess.run([floor, "spawn", exe], input=answers, capture_output=True, text=True)
    if res.returncode != 0 or not res.stdout.endswith("#FOURIERX     - OK"):
        sys.exit("fourierx failed:\n" + res.stdout[-500:] + res.stderr)
    # Each spectrum: a header record and 513 records of 65570 single reals.
    expected = nscans * 514 * 512
    if os.path.getsize(out) != expected:
        sys.exit("fourierx wrote %d bytes, expected %d" % (os.path.getsize(out), expected))
    with open(out, "rb") as f:
        data = f.read()
    os.remove(out)
    rss, wall = res.stderr.split()
    return float(wall), int(rss), data


def floor_per_scan(exe, infile, nscans):
    env = dict(os.environ, FOURIERX_BENCH_FILE=infile)
    res = subprocess.run([exe, "--benchmark_format=json"], env=env, check=True, capture_output=True, text=True)
    data = json.loads(res.stdout)
    b = data["benchmarks"][0]
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b["real_time"] * unit / nscans


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--scans", type=int, default=200)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--routes", action="store_true")
    args = ap.parse_args()
    bdir = os.path.abspath(args.build)
    build(bdir, ["fourierx", "fourierx_floor"], ["-DSCAN_BENCH=ON"])
    floor = os.path.join(bdir, "bench", "bin", "fourierx_floor")
    programs = [("widest route", os.path.join(bdir, "bin", "fourierx"))]
    if args.routes:
        for isa in ("avx2", "portable"):
            d = bdir + "-" + isa
            build(d, ["fourierx"], ["-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DSCAN_BENCH=OFF",
                                    "-DBUILD_TESTING=OFF", "-DSCAN_ISA=" + isa])
            programs.append((isa, os.path.join(d, "bin", "fourierx")))

    with tempfile.TemporaryDirectory(prefix="fourierx-bench-") as work:
        big = os.path.join(work, "ifg%d.scn" % args.scans)
        small = os.path.join(work, "ifg20.scn")
        subprocess.run([floor, "make", big, str(args.scans)], check=True)
        subprocess.run([floor, "make", small, "20"], check=True)

        times = {name: [] for name, _ in programs}
        floors = []
        rss_big = 0
        outputs = {}
        for _ in range(args.runs):
            floors.append(floor_per_scan(floor, big, args.scans))
            for name, exe in programs:
                wall, rss, data = run_fourierx(floor, exe, big, args.scans, work)
                times[name].append(wall / args.scans)
                rss_big = max(rss_big, rss)
                outputs.setdefault(name, data)
        rss_small = max(run_fourierx(floor, programs[0][1], small, 20, work)[1] for _ in range(3))

    fl = statistics.median(floors)
    print("fourierx, %d scans of 65536 two-byte samples, NFFT 65536, 256 phase points, boxcar, "
          "complex output; medians of %d alternating rounds" % (args.scans, args.runs))
    print("  floor (read + FFTW r2c + write): %.3f ms per scan" % (fl * 1e3))
    worst = 0.0
    for name, _ in programs:
        t = statistics.median(times[name])
        worst = max(worst, t / fl)
        print("  fourierx, %-13s %.3f ms per scan   ratio %.2f" % (name + ":", t * 1e3, t / fl))
    first = outputs[programs[0][0]]
    same = all(data[:] == first[:] or _same_but_stamps(data, first) for data in outputs.values())
    print("  outputs of the routes identical (header stamps aside): %s" % ("yes" if same else "NO"))
    print("  peak resident:  %d KB for 20 scans, %d KB for %d scans, difference %d KB"
          % (rss_small, rss_big, args.scans, rss_big - rss_small))
    print("  goals: ratio within 1.5 (%s), difference within 1024 KB (%s)"
          % ("met" if worst <= 1.5 else "NOT met",
             "met" if abs(rss_big - rss_small) <= 1024 else "NOT met"))


def _same_but_stamps(a, b):
    """The same scans, except the creation stamp (day and time, the first two
    four-byte header words) of each header."""
    if len(a) != len(b):
        return False
    scan = 514 * 512
    for s in range(0, len(a), scan):
        ha, hb = bytearray(a[s:s + 512]), bytearray(b[s:s + 512])
        for h in (ha, hb):
            h[128:136] = bytes(8)
        if ha != hb or a[s + 512:s + scan] != b[s + 512:s + scan]:
            return False
    return True


if __name__ == "__main__":
    main()
