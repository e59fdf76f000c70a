#!/usr/bin/env python3
"""Times synthspec's line sums on each instruction-set route beside their floor.

  bench/synthspec/run_bench.py [--build DIR] [--runs R]

The workload (synthspec_bench's BM_Workload/R): 40,000 lines spread over a
65536-point template whose resolution spans 20 points, and the scan written.
The floor (BM_Floor) visits the same line-shape points, evaluates one
platform sine and one expm1 in double at each and writes the same values.
The machine is shared: the cases run in turn, R rounds, and the medians are
compared. A route the processor lacks is reported as skipped.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CASES = [("floor", "BM_Floor"), ("portable", "BM_Workload/0"), ("AVX2", "BM_Workload/1"),
         ("AVX-512", "BM_Workload/2")]


def run_case(exe, name):
    res = subprocess.run([exe, "--benchmark_filter=^%s$" % name, "--benchmark_format=json"],
                         capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit(res.stdout + res.stderr)
    b = json.loads(res.stdout)["benchmarks"][0]
    if b.get("error_occurred"):
        return None
    return b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    bdir = os.path.abspath(args.build)
    subprocess.run(["cmake", "-S", TOP, "-B", bdir, "-DSCAN_BENCH=ON"], check=True, capture_output=True)
    subprocess.run(["cmake", "--build", bdir, "-j", "3", "--target", "synthspec_bench"], check=True,
                   capture_output=True)
    exe = os.path.join(bdir, "bench", "bin", "synthspec_bench")
    times = {label: [] for label, _ in CASES}
    for _ in range(args.runs):
        for label, name in CASES:
            times[label].append(run_case(exe, name))
    floor = statistics.median(times["floor"])
    print("synthspec, 40,000 lines on 65536 points, resolution 20 points; medians of %d alternating rounds"
          % args.runs)
    print("  floor (one sine and one expm1 per line-shape point, scan written): %.1f ms" % (floor * 1e3))
    worst = 0.0
    for label, _ in CASES[1:]:
        if None in times[label]:
            print("  %-9s skipped: not on this processor or not in this build" % (label + ":"))
            continue
        t = statistics.median(times[label])
        worst = max(worst, t / floor)
        print("  %-9s %.1f ms   ratio %.2f" % (label + ":", t * 1e3, t / floor))
    print("  goal: ratio within 1.5 (%s)" % ("met" if worst <= 1.5 else "NOT met"))


if __name__ == "__main__":
    main()
