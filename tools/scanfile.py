#!/usr/bin/env python3
"""Sample scan files for the demo, written and read byte by byte from the file
layout alone (not through scanlib), so that the demo shows what the programs
really wrote.

  scanfile.py make-ifg FILE [--scans N] [--points N]
      writes N interferogram scans (two-byte integers, alternating forward and
      reverse direction) of a broadband source seen through a few absorption
      lines. Like a real instrument, the samples do not fall exactly on the
      zero path difference and the optics add a little dispersion, differently
      in the two directions, so the interferograms are not symmetric and a
      transform without phase correction leaves part of the spectrum in the
      imaginary part.
  scanfile.py show FILE
      prints a summary line per scan and, for the first spectrum, a coarse
      plot (the real part of a phase-corrected spectrum, else the magnitude)
      with the absorption lines found in it; for phase-corrected spectra it
      also tells how much is left in the imaginary part.

Layout: every record is 512 bytes. A header record holds words 1 to 128 one
byte each (bytes 0-127) and words 129 to 224 as little-endian 32-bit integers
(bytes 128-511); it is followed by QQFLEN data records of 256 two-byte, 128
four-byte or 128 single-real values.
"""
import cmath
import math
import struct
import sys

REC = 512
# Header words used here (word numbers of the scan header).
QQDSRC, QQRMRK = 1, 33
QQSYSV, QQDTYP, QQDKND, QQDREP, QQDYUN, QQDXUN = 65, 66, 67, 68, 69, 70
QQMOTN, QQGAN1, QQGAN2, QQGAN3, QQPHCR, QQAPOD, QQSSUN, QQISUN, QQBORD = 72, 74, 75, 76, 79, 80, 83, 93, 94
QQFCDY, QQFCMS, QQFLEN, QQDSIZ, QQDSCL, QQSRCF = 129, 130, 131, 132, 133, 134
QQIBDY, QQIBMS, QQIEDY, QQIEMS, QQIDUR, QQADDS = 135, 136, 137, 138, 139, 140
QQADBT, QQADRG, QQISMP, QQISLP, QQIOFF, QQILEN, QQICEN = 142, 143, 145, 146, 147, 148, 149
QQTSIZ, QQRESL, QQSSMP, QQSTSZ, QQSSLP, QQSOFF, QQSLEN, QQALIA = 156, 157, 160, 161, 162, 163, 164, 175


def pack_header(words):
    """words: dict word number -> value; others are 0 (texts blank)."""
    h = [0] * 225
    for k in range(1, 65):
        h[k] = 32
    for k, v in words.items():
        h[k] = v
    head = bytes(h[k] & 0xFF for k in range(1, 129))
    tail = b"".join(struct.pack("<i", h[k]) for k in range(129, 225))
    return head + tail


def unpack_header(rec):
    h = [0] * 225
    for k in range(1, 129):
        h[k] = rec[k - 1]
    order = "<i" if rec[93] == 1 else ">i"
    for k in range(129, 225):
        h[k] = struct.unpack_from(order, rec, 128 + 4 * (k - 129))[0]
    return h


def fft(a):
    """In-place iterative radix-2 complex FFT (forward, unnormalised)."""
    n = len(a)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w = cmath.exp(-2j * math.pi / size)
        for start in range(0, n, size):
            wk = 1.0
            for k in range(size // 2):
                u = a[start + k]
                v = a[start + k + size // 2] * wk
                a[start + k] = u + v
                a[start + k + size // 2] = u - v
                wk *= w
        size *= 2
    return a


LINES = [(1050.0, 0.55, 6.0), (2350.0, 0.8, 12.0), (2900.0, 0.35, 8.0),
         (3700.0, 0.6, 25.0), (4300.0, 0.3, 10.0)]  # centre, depth, width (1/cm)


def source(sigma):
    """Broadband source (a smooth hump from about 600 to 5500 1/cm) with absorption lines."""
    if sigma < 400.0 or sigma > 6500.0:
        return 0.0
    s = math.sin(math.pi * (sigma - 400.0) / 6100.0) ** 2 * (1.0 + 0.3 * math.cos(sigma / 900.0))
    for c, depth, width in LINES:
        s *= 1.0 - depth * math.exp(-((sigma - c) / width) ** 2)
    return s


# Phase errors of the two scan directions: the sample nearest the zero path
# difference lies this many sample intervals before it, and the dispersion
# adds a phase quadratic in the wavenumber (radians at 10000 1/cm).
PHASE_ERRORS = {0: (0.31, 0.6), 1: (-0.24, -0.4)}


def interferogram(npts, nfft, dsig, centre, direction):
    """The npts samples of one scan direction, the centre sample at index centre."""
    shift, disp = PHASE_ERRORS[direction]
    spectrum = []
    for k in range(nfft // 2 + 1):
        sigma = k * dsig
        phi = 2.0 * math.pi * k * shift / nfft + disp * (sigma / 10000.0) ** 2
        spectrum.append(source(sigma) * cmath.exp(1j * phi))
    spectrum[nfft // 2] = complex(spectrum[nfft // 2].real, 0.0)
    full = spectrum + [spectrum[nfft - k].conjugate() for k in range(nfft // 2 + 1, nfft)]
    ifg = [v.real for v in fft([v.conjugate() for v in full])]   # inverse transform
    return [ifg[(j - centre) % nfft] for j in range(npts)]


def make_ifg(path, nscans=4, npts=8192):
    dx_cm = 3.164e-5                 # half a HeNe wavelength, in cm
    nfft = 1
    while nfft < 2 * npts:
        nfft *= 2
    dsig = 1.0 / (nfft * dx_cm)
    centre = npts // 4                           # short side before the centre
    scans = {d: interferogram(npts, nfft, dsig, centre, d) for d in (0, 1)}
    peak = max(abs(v) for d in scans for v in scans[d])
    scale = 30000.0 / peak
    day0 = 739237                                # 2025-01-01 as a day number
    nrec = (npts - 1) // 256 + 1
    with open(path, "xb") as f:
        for s in range(nscans):
            samples = scans[s % 2]
            noise_seed = 12345 + s
            data = bytearray(nrec * REC)
            for j, v in enumerate(samples):
                noise_seed = (noise_seed * 69069 + 1) & 0xFFFFFFFF
                noise = ((noise_seed >> 8) / 16777216.0 - 0.5) * 20.0
                iv = int(round(v * scale + noise))
                struct.pack_into("<h", data, 2 * j, max(-32768, min(32767, iv)))
            ms = 3600000 * 21 + 45000 * s
            words = {QQSYSV: 2, QQDTYP: 0, QQDKND: 0, QQDREP: 0, QQDYUN: 1, QQMOTN: s % 2,
                     QQGAN1: 1, QQGAN2: 1, QQGAN3: 1, QQISUN: 1, QQBORD: 1,
                     QQFCDY: day0, QQFCMS: ms + 40000, QQFLEN: nrec, QQDSIZ: npts,
                     QQDSCL: 0, QQSRCF: s // 2 + 1, QQIBDY: day0, QQIBMS: ms,
                     QQIEDY: day0, QQIEMS: ms + 30000, QQIDUR: 30000, QQADDS: 1,
                     QQADBT: 16, QQADRG: 10000000, QQISMP: int(round(dx_cm / 1e-10)),
                     QQISLP: 1, QQIOFF: -centre, QQILEN: npts, QQICEN: centre}
            text = "DEMO BROADBAND SOURCE"
            for k, ch in enumerate(text.ljust(32)):
                words[QQDSRC + k] = ord(ch)
            f.write(pack_header(words))
            f.write(bytes(data))


def read_scans(path):
    with open(path, "rb") as f:
        blob = f.read()
    pos = 0
    while pos + REC <= len(blob):
        h = unpack_header(blob[pos:pos + REC])
        pos += REC
        n = h[QQFLEN]
        data = blob[pos:pos + n * REC]
        pos += n * REC
        typ, size = h[QQDTYP], h[QQDSIZ]
        order = "<" if h[QQBORD] == 1 else ">"
        if typ == 0:
            vals = [v * 2.0 ** (h[QQDSCL] - 15) for v in struct.unpack_from(order + "%dh" % size, data)]
        elif typ == 1:
            vals = [v * 2.0 ** (h[QQDSCL] - 31) for v in struct.unpack_from(order + "%di" % size, data)]
        else:
            vals = list(struct.unpack_from("<%df" % size, data))
        yield h, vals


def show(path):
    kinds = {0: "interferogram", 1: "spectrum"}
    shown = False
    for i, (h, vals) in enumerate(read_scans(path), start=1):
        print("scan %d: %s, type %d, rep %d, %d values, direction %d, frame %d" %
              (i, kinds.get(h[QQDKND], "?"), h[QQDTYP], h[QQDREP], h[QQDSIZ], h[QQMOTN], h[QQSRCF]))
        if h[QQDKND] != 1 or h[QQDREP] != 2 or h[QQSTSZ] == 0:
            continue
        scale = 1e-12 if h[QQSSUN] == 2 else 1e-10
        ds = 1.0 / (h[QQSTSZ] * scale * h[QQSSMP])
        n = len(vals) // 2
        pts = [(h[QQSOFF] + k * h[QQSSLP]) * ds for k in range(n)]
        re = [vals[2 * k] for k in range(n)]
        im = [vals[2 * k + 1] for k in range(n)]
        corrected = h[QQPHCR] == 1
        print("   wavenumbers %.1f to %.1f 1/cm, bin width %.4f 1/cm%s" %
              (pts[0], pts[-1], ds, ", phase corrected" if corrected else ""))
        if corrected:
            top = max(abs(v) for v in re) or 1.0
            strong = [k for k in range(n) if abs(re[k]) > 0.1 * top]
            ratio = math.sqrt(sum(im[k] ** 2 for k in strong) / (sum(re[k] ** 2 for k in strong) or 1.0))
            print("   left in the imaginary part: %.2f%% (rms, where the spectrum is strong)" %
                  (100.0 * ratio))
        if not shown:
            shown = True
            values = re if corrected else [math.hypot(a, b) for a, b in zip(re, im)]
            print("   %s:" % ("real part" if corrected else "magnitude"))
            plot(pts, values)
            dips(pts, values)


def plot(pts, mag, width=64, rows=12):
    lo, hi = 0.0, 6500.0
    cols = [0.0] * width
    for p, m in zip(pts, mag):
        if lo <= p < hi:
            c = int((p - lo) / (hi - lo) * width)
            cols[c] = max(cols[c], m)
    top = max(cols) or 1.0
    for r in range(rows, 0, -1):
        print("   |" + "".join("#" if c / top * rows >= r - 0.5 else " " for c in cols))
    print("   +" + "-" * width)
    print("    0" + " " * (width // 2 - 5) + "3250" + " " * (width // 2 - 8) + "6500 1/cm")


def dips(pts, mag):
    """Narrow dips below the continuum on both sides: the absorption lines.

    The continuum at a point is the lower of the highest values within 80 1/cm
    to its left and to its right, so that a steep flank is no dip; only
    places where the continuum is at least a tenth of the spectrum's maximum
    count."""
    step = abs(pts[1] - pts[0]) if len(pts) > 1 else 1.0
    half = max(3, int(round(80.0 / step)))
    near = max(1, int(round(10.0 / step)))
    top = max(mag) or 1.0
    found = []
    for k in range(half, len(mag) - half):
        m = mag[k]
        if m != min(mag[k - near:k + near + 1]):
            continue
        cont = min(max(mag[k - half:k]), max(mag[k + 1:k + half + 1]))
        if cont > 0.1 * top and 1.0 - m / cont > 0.08:
            found.append((1.0 - m / cont, pts[k]))
    found.sort(reverse=True)
    picked = []
    for depth, p in found:
        if all(abs(p - q) > 60.0 for _, q in picked):
            picked.append((depth, p))
    picked = sorted(picked[:len(LINES)], key=lambda t: t[1])
    print("   absorption lines found: " +
          ", ".join("%.0f 1/cm (%.0f%% deep)" % (p, 100 * d) for d, p in picked))
    print("   lines put into the sample: " + ", ".join("%.0f 1/cm" % c for c, _, _ in LINES))


def main(argv):
    if len(argv) >= 3 and argv[1] == "make-ifg":
        args = argv[3:]
        opts = dict(zip(args[0::2], args[1::2]))
        make_ifg(argv[2], int(opts.get("--scans", 4)), int(opts.get("--points", 8192)))
    elif len(argv) == 3 and argv[1] == "show":
        show(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
