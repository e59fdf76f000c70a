#!/usr/bin/env python3
"""Times the three text-heavy workloads beside their floors and reports the
ratios of the medians; checks that timefilt's memory does not grow with the
number of records.

  bench/text_bench.py [--build DIR] [--runs R] [--records N]

Workloads (inputs written by textio_floor):
  wavelist  LIST, all three wavenumber entries left out, real component,
            scans 1-10 of ten single-real spectra of 65536 points;
  frnglist  LIST, all samples, scans 1-10 of ten two-byte interferograms of
            65536 samples;
  timefilt  N records of ten values (default 1,000,000), filter on, maximum
            delta time 10 minutes (the records lie 15 minutes apart).
Each floor (textio_floor) reads the same input and writes an output of the
same size with plain read/write and std::to_chars / std::from_chars. Program
and floor run in turn, R times each (default 7); the medians of processor
time (user and system) are compared, and those of wall time shown beside.
The machine may be shared: alternation and medians keep the ratio fair, but
the absolute times are only indicative. timefilt's peak resident memory is
taken on 1,000, N/10 and N records: it must not grow with the records; a
file of 1,000 records leaves part of the fixed 256 KiB input and output
buffers untouched, which is all that separates its peak from the others.

DIR defaults to build/ at the top of the repository; it is configured and
the programs are built when needed.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 1.5


def quietly(cmd):
    res = subprocess.run(cmd, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit(" ".join(cmd) + "\n" + res.stdout + res.stderr)


def build(bdir):
    if not os.path.exists(os.path.join(bdir, "CMakeCache.txt")):
        quietly(["cmake", "-S", TOP, "-B", bdir, "-DSCAN_BENCH=ON", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"])
    quietly(["cmake", "--build", bdir, "-j", "3", "--target", "wavelist", "frnglist", "timefilt",
             "textio_floor"])


def spawn(floor, argv, answers=None):
    """Runs argv through the floor's spawn mode: ((wall, processor seconds), peak KB, stdout)."""
    res = subprocess.run([floor, "spawn"] + argv, input=answers, capture_output=True, text=True)
    if res.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (argv[0], res.stdout[-500:], res.stderr[-500:]))
    rss, wall, cpu = res.stderr.split()[-3:]
    return (float(wall), float(cpu)), int(rss), res.stdout


def fresh(path):
    if os.path.exists(path):
        os.remove(path)
    return path


def measure(name, floor, program, answers, closing, inp, work, runs):
    out_p = os.path.join(work, name + ".out")
    out_f = os.path.join(work, name + ".floor")
    prog_t, floor_t = [], []
    for r in range(runs):
        t, _, stdout = spawn(floor, [program], "\n".join([inp, fresh(out_p)] + answers) + "\n")
        if closing and not stdout.endswith(closing):
            sys.exit("%s did not end normally:\n%s" % (name, stdout[-500:]))
        prog_t.append(t)
        t, _, _ = spawn(floor, [floor, name, inp, fresh(out_f)])
        floor_t.append(t)
        if r == 0 and os.path.getsize(out_p) != os.path.getsize(out_f):
            sys.exit("%s: output of %d bytes, floor %d bytes" %
                     (name, os.path.getsize(out_p), os.path.getsize(out_f)))
    size = os.path.getsize(out_p)
    os.remove(out_p)
    os.remove(out_f)
    med = lambda ts, k: statistics.median(t[k] for t in ts)
    return (med(prog_t, 0), med(prog_t, 1)), (med(floor_t, 0), med(floor_t, 1)), size


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(TOP, "build"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--records", type=int, default=1000000)
    args = ap.parse_args()
    bdir = os.path.abspath(args.build)
    build(bdir)
    binp = os.path.join(bdir, "bin")
    floor = os.path.join(bdir, "bench", "bin", "textio_floor")

    with tempfile.TemporaryDirectory(prefix="text-bench-") as work:
        spectra = os.path.join(work, "spectra.scn")
        ifgs = os.path.join(work, "ifgs.scn")
        records = os.path.join(work, "records.txt")
        few = os.path.join(work, "few.txt")
        mid = os.path.join(work, "mid.txt")
        quietly([floor, "make-spectra", spectra])
        quietly([floor, "make-ifgs", ifgs])
        quietly([floor, "make-records", records, str(args.records)])
        quietly([floor, "make-records", few, "1000"])
        quietly([floor, "make-records", mid, str(args.records // 10)])

        rows = [
            ("wavelist", ["L", ",,", "R", "1,10", "0,0"], "#WAVELIST     - OK", spectra),
            ("frnglist", ["L", ",", "R", "1,10", "0,0"], "#FRNGLIST     - OK", ifgs),
            ("timefilt", ["Y", "10"], None, records),
        ]
        results = []
        for name, answers, closing, inp in rows:
            p, f, size = measure(name, floor, os.path.join(binp, name), answers, closing, inp, work,
                                 args.runs)
            results.append((name, p, f, size))

        tf = os.path.join(binp, "timefilt")
        peaks = {}
        for label, inp in (("1000", few), (str(args.records // 10), mid), (str(args.records), records)):
            out = os.path.join(work, "rss.out")
            peaks[label] = max(spawn(floor, [tf], "\n".join([inp, fresh(out), "Y", "10"]) + "\n")[1]
                               for _ in range(3))
            os.remove(out)

    print("text workloads beside their to_chars/from_chars floors, medians of %d alternating runs"
          % args.runs)
    print("(a shared machine: the ratios are what counts; the goal is judged on processor time,")
    print(" user and system, which other processes disturb less than wall time)")
    worst = 0.0
    for name, p, f, size in results:
        ratio = p[1] / f[1]
        worst = max(worst, ratio)
        print("  %-9s processor: program %6.3f s  floor %6.3f s  ratio %.2f   "
              "wall: %6.3f s / %6.3f s  ratio %.2f   (%d bytes written)"
              % (name, p[1], f[1], ratio, p[0], f[0], p[0] / f[0], size))
    small, tenth, big = peaks["1000"], peaks[str(args.records // 10)], peaks[str(args.records)]
    print("  timefilt peak resident: %d KB for 1000 records, %d KB for %d, %d KB for %d" %
          (small, tenth, args.records // 10, big, args.records))
    # A small file touches only part of the fixed input and output buffers
    # (256 KiB each); beyond that the peak must not move.
    print("  goals: every ratio within %.1f (%s); a peak that does not grow with the records,"
          " beyond the pages of the two unit buffers a small file leaves untouched (%s)"
          % (GOAL, "met" if worst <= GOAL else "NOT met",
             "met" if big - tenth <= 64 and big - small <= 512 + 64 else "NOT met"))


if __name__ == "__main__":
    main()
