#!/usr/bin/env python3
"""Times fourierx's scan loop beside its floor, and checks that its memory
does not grow with the number of scans.

  bench/fourierx/run_bench.py [--build DIR] [--scans N] [--runs R]

The input is N interferograms (default 200) of 65536 two-byte samples each,
written by fourierx_floor. fourierx transforms every scan at NFFT 65536 with
phase correction (256 phase points, ramp weight), mean removal, DELX, the
Kaiser-Bessel window 3, and stores the whole alias band as complex single
reals. The floor is the same file read record by record plus FFTW's
single-precision real transform of each scan (fourierx_floor, Google
Benchmark). Peak resident memory of fourierx is compared for 20 and N scans.

DIR defaults to build/ at the top of the repository; it is configured (with
the benchmarks on) and the two programs are built when needed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ANSWERS = ["Y", "DELX", "3", "N", "RE", "CMPLX", ",", "", "32768,32768", "256", "RA"]


def quietly(cmd):
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit(res.stdout + res.stderr)


def build(bdir):
    # Benchmarks on even in a build folder set up without them (tools/demo's).
    quietly(["cmake", "-S", TOP, "-B", bdir, "-DSCAN_BENCH=ON"])
    quietly(["cmake", "--build", bdir, "-j", str(os.cpu_count() or 2), "--target", "fourierx",
             "fourierx_floor"])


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
    rss, wall = res.stderr.split()
    return float(wall), int(rss)


def floor_per_scan(exe, infile, nscans):
    env = dict(os.environ, FOURIERX_BENCH_FILE=infile)
    res = subprocess.run([exe, "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True)
    data = json.loads(res.stdout)
    best = min(b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "mean")
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[data["benchmarks"][0]["time_unit"]]
    return best * unit / nscans


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--scans", type=int, default=200)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    bdir = os.path.abspath(args.build)
    build(bdir)
    fx = os.path.join(bdir, "bin", "fourierx")
    floor = os.path.join(bdir, "bench", "bin", "fourierx_floor")

    with tempfile.TemporaryDirectory(prefix="fourierx-bench-") as work:
        big = os.path.join(work, "ifg%d.scn" % args.scans)
        small = os.path.join(work, "ifg20.scn")
        subprocess.run([floor, "make", big, str(args.scans)], check=True)
        subprocess.run([floor, "make", small, "20"], check=True)

        runs = [run_fourierx(floor, fx, big, args.scans, work) for _ in range(args.runs)]
        per_scan = min(w for w, _ in runs) / args.scans
        rss_big = max(r for _, r in runs)
        rss_small = max(run_fourierx(floor, fx, small, 20, work)[1] for _ in range(args.runs))
        fl = floor_per_scan(floor, big, args.scans)

    print("fourierx, %d scans of 65536 two-byte samples, NFFT 65536, phase corrected" % args.scans)
    print("  time per scan:  fourierx %.3f ms   floor (read + FFTW r2c) %.3f ms   ratio %.2f"
          % (per_scan * 1e3, fl * 1e3, per_scan / fl))
    print("  peak resident:  %d KB for 20 scans, %d KB for %d scans, difference %d KB"
          % (rss_small, rss_big, args.scans, rss_big - rss_small))
    print("  goals: ratio within 2 (%s), difference within 1024 KB (%s)"
          % ("met" if per_scan / fl <= 2.0 else "NOT met",
             "met" if abs(rss_big - rss_small) <= 1024 else "NOT met"))


if __name__ == "__main__":
    main()
