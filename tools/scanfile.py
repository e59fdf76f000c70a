#!/usr/bin/python3
"""Scan files read and written byte by byte from the file layout alone (never
through scanlib), so that what this shows is what the programs really wrote.

  scanfile.py show FILE [--scan N] [--part re|im|mag] [--lines N]
      one line per scan (kind, data type, representation, points, the range
      of its own axis, the range of its values) and a terminal view of one
      scan: scan N, else the file's first spectrum, else its first scan.
      Every column of the view spans the lowest to the highest value of the
      points that fall into it, so narrow lines show; the N deepest dips of
      a spectrum (default 5) are marked with ^ below the view and listed.
      Of a file that ends inside a scan (a run that stopped while writing),
      the whole scans before it; then one line on standard error says where
      the file is cut, and the status is 1.
  scanfile.py plot FILE PICTURE [--scan N] [--part re|im|mag] [--lines N]
      draws the scan that show would draw as a PNG picture on the header's
      own axis, marks the N deepest dips of a spectrum (default 5, 0 for
      none) and prints the picture's path; needs matplotlib (Debian's
      python3-matplotlib, see tools/install-deps). Values that are not
      finite numbers are left out. A file that ends inside a scan is
      refused.
  scanfile.py make-ifg FILE [--scans N] [--points N]
      writes a new file of interferogram scans (--scans, default 4; two-byte
      integers, alternating forward and reverse direction) of --points
      samples each (default 8192, from 3 to 100000) of a broadband source
      seen through five absorption lines. Like a real instrument, the
      samples do not fall exactly on the zero path difference and the optics
      add a little dispersion, differently in the two directions, so the
      interferograms are not symmetric and a transform without phase
      correction leaves part of the spectrum in the imaginary part.

--help after a sub-command tells how to use it. A command line the tool does
not take is refused with one line on standard error and status 2; a file it
cannot read, write or draw, with one line and status 1.

Which part of a spectrum is shown: a scan that holds only the real or only
the imaginary part shows what it holds; of a complex scan, the real part when
it is phase corrected, else the magnitude (--part chooses).

Layout: every record is 512 bytes. A scan is one header record and QQFLEN
data records. The header record holds words 1 to 128 one byte each (bytes
0-127) and words 129 to 224 as signed 32-bit integers (bytes 128-511), least
significant byte first when the QQBORD byte (byte 93) is 1, most significant
first otherwise. Data records hold 256 two-byte integers (QQDTYP 0), 128
four-byte integers (1) or 128 single reals (2), all in the scan's byte order
(the suite writes least significant byte first; single reals of a scan in
the other order are reversed like four-byte integers, as the programs read
them); QQFLEN = (QQDSIZ - 1) / values per
record + 1, at least 1. A two-byte value v stands for v * 2^(QQDSCL - 15), a
four-byte one for v * 2^(QQDSCL - 31). Complex data are (real, imaginary)
pairs.
"""
import cmath
import math
import os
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

# Codes of the header.
TYPES = {0: ("two-byte integers", 256), 1: ("four-byte integers", 128), 2: ("single reals", 128)}
KINDS = {0: "interferogram", 1: "spectrum"}
REPS = {0: "real part", 1: "imaginary part", 2: "complex"}
SPECTRUM_UNITS = {0: "SCM^-1", 1: "CM^-1", 2: "HZ"}      # by QQSSUN
IFG_UNITS = {0: "SCM", 1: "CM", 2: "SEC"}                # by QQISUN
PARTS = {"re": "real part", "im": "imaginary part", "mag": "magnitude"}


class Refused(Exception):
    """A request this tool cannot carry out; the text is the whole message."""


class BadFile(Refused):
    """What is wrong with the named file (or the scan asked of it)."""


# ---------------------------------------------------------------- the layout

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
    """Words 1 to 224 of a header record (index 0 unused)."""
    h = [0] * 225
    for k in range(1, 129):
        h[k] = rec[k - 1]
    order = "<" if rec[QQBORD - 1] == 1 else ">"
    h[129:225] = struct.unpack_from(order + "96i", rec, 128)
    return h


def text_of(h, first):
    return "".join(chr(h[k]) for k in range(first, first + 32)).strip()


class Scan:
    """One scan: its number in the file, header words and stored values."""

    def __init__(self, number, h, values):
        self.number, self.h, self.values = number, h, values

    @property
    def kind(self):
        return self.h[QQDKND]

    @property
    def rep(self):
        return self.h[QQDREP]

    @property
    def points(self):
        return len(self.values) // 2 if self.rep == 2 else len(self.values)

    def axis(self):
        """(name, unit, values of the points) from the header's own axis."""
        h, n = self.h, self.points
        if self.kind == 1:
            unit = SPECTRUM_UNITS.get(h[QQSSUN], "*")
            name = "frequency" if h[QQSSUN] == 2 else "wavenumber"
            scale = 1e-12 if h[QQSSUN] == 2 else 1e-10
            if h[QQSTSZ] == 0 or h[QQSSMP] == 0:
                return "bin", "", [h[QQSOFF] + k * h[QQSSLP] for k in range(n)]
            step = 1.0 / (h[QQSTSZ] * h[QQSSMP] * scale)
            return name, unit, [(h[QQSOFF] + k * h[QQSSLP]) * step for k in range(n)]
        unit = IFG_UNITS.get(h[QQISUN], "*")
        name = "time" if h[QQISUN] == 2 else "path difference"
        scale = 1e-12 if h[QQISUN] == 2 else 1e-10
        if h[QQISMP] == 0:
            return "sample", "", [h[QQIOFF] + k * h[QQISLP] for k in range(n)]
        step = h[QQISMP] * scale
        return name, unit, [(h[QQIOFF] + k * h[QQISLP]) * step for k in range(n)]

    def part_name(self, which):
        """What a part is called: an interferogram's values are just values."""
        return "value" if self.kind == 0 and self.rep == 0 and which == "re" else PARTS[which]

    def default_part(self):
        if self.rep == 0:
            return "re"
        if self.rep == 1:
            return "im"
        return "re" if self.h[QQPHCR] == 1 else "mag"

    def part(self, which):
        """The values of one part: re, im or mag."""
        v = self.values
        if self.rep != 2:
            if which == "mag":
                return [abs(x) for x in v]
            if which != self.default_part():
                raise BadFile("scan %d holds only the %s, not the %s"
                              % (self.number, REPS[self.rep], PARTS[which]))
            return list(v)
        if which == "re":
            return v[0::2]
        if which == "im":
            return v[1::2]
        return [math.hypot(a, b) for a, b in zip(v[0::2], v[1::2])]


def check_header(h):
    """Why the header record H is no scan's header; None when it is one."""
    if h[QQDTYP] not in TYPES:
        return "data type QQDTYP is %d, not 0, 1 or 2" % h[QQDTYP]
    if h[QQDKND] not in KINDS:
        return "data kind QQDKND is %d, not 0 or 1" % h[QQDKND]
    if h[QQDREP] not in REPS:
        return "representation QQDREP is %d, not 0, 1 or 2" % h[QQDREP]
    size, per = h[QQDSIZ], TYPES[h[QQDTYP]][1]
    if size < 0:
        return "value count QQDSIZ is %d" % size
    if h[QQDREP] == 2 and size % 2:
        return "a complex scan of %d values (QQDSIZ), not pairs" % size
    need = max(size - 1, 0) // per + 1
    if h[QQFLEN] != need:
        return "%d data records (QQFLEN) for %d values of %s (QQDSIZ), not %d" % (
            h[QQFLEN], size, TYPES[h[QQDTYP]][0], need)
    return None


def decode(h, data):
    """The QQDSIZ values of a scan's data records, scaled to true values."""
    typ, size = h[QQDTYP], h[QQDSIZ]
    order = "<" if h[QQBORD] == 1 else ">"
    if typ == 0:
        f = 2.0 ** (h[QQDSCL] - 15)
        return [v * f for v in struct.unpack_from(order + "%dh" % size, data)]
    if typ == 1:
        f = 2.0 ** (h[QQDSCL] - 31)
        return [v * f for v in struct.unpack_from(order + "%di" % size, data)]
    return list(struct.unpack_from(order + "%df" % size, data))


def read_scans(path):
    """(scans, cut): the whole scans of the file at PATH, and None, or when
    the file ends inside a scan (a run that stopped while writing) the text
    saying where. BadFile when it is no scan file."""
    try:
        with open(path, "rb") as f:
            blob = f.read()
    except OSError as e:
        raise BadFile("cannot be read (%s)" % (e.strerror or e))
    if len(blob) < REC:
        # Not even one header record: nothing tells a cut scan file from any
        # other short file.
        raise BadFile("not a scan file: its %d bytes are not a whole number of %d-byte records"
                      % (len(blob), REC))
    scans, pos = [], 0
    while pos < len(blob):
        number, start = len(scans) + 1, pos
        if pos + REC > len(blob):
            return scans, ("cut short in scan %d (which begins at byte %d): the file ends at "
                           "byte %d, inside its header record" % (number, start, len(blob)))
        h = unpack_header(blob[pos:pos + REC])
        pos += REC
        why = check_header(h)
        if why:
            if number == 1:
                raise BadFile("not a scan file: the first record is no scan header (%s)" % why)
            raise BadFile("not a whole scan file: record %d, where scan %d should begin, "
                          "is no scan header (%s)" % (pos // REC, number, why))
        n, whole = h[QQFLEN], (len(blob) - pos) // REC
        if n > whole:
            return scans, ("cut short in scan %d (which begins at byte %d): the file ends at "
                           "byte %d, with %d of its %d data records whole"
                           % (number, start, len(blob), whole, n))
        scans.append(Scan(number, h, decode(h, blob[pos:pos + n * REC])))
        pos += n * REC
    return scans, None


# ------------------------------------------------------------- what it shows

def fmt(v):
    return "%.6g" % v


def drawable(x, y):
    """The points whose values are finite numbers, and how many are not."""
    pts = [(a, b) for a, b in zip(x, y) if math.isfinite(b)]
    return [a for a, _ in pts], [b for _, b in pts], len(y) - len(pts)


def value_range(name, v):
    good = [a for a in v if math.isfinite(a)]
    text = "%s %s to %s" % (name, fmt(min(good)), fmt(max(good))) if good else name + " none finite"
    if good and len(good) < len(v):
        text += " (%d not finite)" % (len(v) - len(good))
    return text


def summary(s):
    h = s.h
    name, unit, x = s.axis()
    words = ["scan %d: %s, %s, %s, %d points" % (s.number, KINDS[s.kind], TYPES[h[QQDTYP]][0],
                                                 REPS[s.rep], s.points)]
    if s.kind == 1 and h[QQPHCR] == 1:
        words.append("phase corrected")
    words.append("direction %d, frame %d" % (h[QQMOTN], h[QQSRCF]))
    if x:
        words.append("%s %s to %s%s" % (name, fmt(x[0]), fmt(x[-1]), " " + unit if unit else ""))
    if s.values:
        for p in (("re", "im") if s.rep == 2 else (s.default_part(),)):
            words.append(value_range(s.part_name(p), s.part(p)))
    src = text_of(h, QQDSRC)
    if src:
        words.append("source '%s'" % src)
    return ", ".join(words)


def dips(x, y, count):
    """The COUNT deepest narrow dips below the continuum on both sides (the
    absorption lines of a spectrum), as (axis value, depth) by axis value.

    The continuum at a point is the lower of the highest values within 1/75
    of the axis span to its left and to its right, so that a steep flank is
    no dip; a dip is the lowest point within 1/600 of the span, at least 8 %
    below the continuum, where the continuum is at least a tenth of the
    highest value; dips closer than 1/100 of the span count once."""
    n = len(y)
    if n < 8 or count <= 0:
        return []
    span = abs(x[-1] - x[0]) or 1.0
    step = span / (n - 1)
    half = max(3, int(round(span / 75.0 / step)))
    near = max(1, int(round(span / 600.0 / step)))
    top = max(y)
    if top <= 0.0:
        return []
    found = []
    for k in range(half, n - half):
        m = y[k]
        if m != min(y[k - near:k + near + 1]):
            continue
        cont = min(max(y[k - half:k]), max(y[k + 1:k + half + 1]))
        if cont > 0.1 * top and 1.0 - m / cont > 0.08:
            found.append((1.0 - m / cont, x[k]))
    found.sort(reverse=True)
    picked = []
    for depth, p in found:
        if all(abs(p - q) > span / 100.0 for _, q in picked):
            picked.append((depth, p))
    return sorted(((p, d) for d, p in picked[:count]), key=lambda t: t[0])


def terminal_view(x, y, marks=(), width=72, rows=18):
    """Lines of a coarse plot: every column spans the lowest to the highest
    value of the points that fall into it; ^ below marks the axis values MARKS."""
    lo_x, hi_x = min(x), max(x)
    width = max(1, min(width, len(x)))
    lo_y, hi_y = min(min(y), 0.0), max(max(y), 0.0)
    if hi_y == lo_y:
        hi_y = lo_y + 1.0

    def column(v):
        if hi_x == lo_x:
            return 0
        return min(width - 1, int((v - lo_x) / (hi_x - lo_x) * width))

    cmin, cmax = [None] * width, [None] * width
    for p, v in zip(x, y):
        c = column(p)
        cmin[c] = v if cmin[c] is None else min(cmin[c], v)
        cmax[c] = v if cmax[c] is None else max(cmax[c], v)
    cell = (hi_y - lo_y) / rows
    out = []
    for r in range(rows):
        top = hi_y - r * cell
        bottom = top - cell
        row = "".join("#" if a is not None and a <= top and b >= bottom else " "
                      for a, b in zip(cmin, cmax))
        label = "%.4g" % hi_y if r == 0 else "%.4g" % lo_y if r == rows - 1 else ""
        out.append(("%11s |%s" % (label, row)).rstrip())
    out.append("%11s +%s" % ("", "-" * width))
    if marks:
        under = [" "] * width
        for m in marks:
            under[column(m)] = "^"
        out.append("%11s  %s" % ("", "".join(under).rstrip()))
    left, right = fmt(lo_x), fmt(hi_x)
    out.append("%11s  %s%s%s" % ("", left, " " * max(1, width - len(left) - len(right)), right))
    return out


def pick_scan(scans, number):
    if not scans:
        raise BadFile("holds no scans")
    if number is not None:
        if not 1 <= number <= len(scans):
            raise BadFile("holds %d scan%s, no scan %d"
                          % (len(scans), "" if len(scans) == 1 else "s", number))
        return scans[number - 1]
    return next((s for s in scans if s.kind == 1), scans[0])


def show(path, number=None, part=None, count=5):
    """Lists the scans of the file at PATH and draws one. Of a file that ends
    inside a scan, the whole scans before it; then BadFile says where it is
    cut."""
    scans, cut = read_scans(path)
    if cut and number is not None and number > len(scans):
        s = None                 # the scan asked for is the cut one, or lies past it
    else:
        s = pick_scan(scans, number) if scans or number is not None else None
    print("%s: %d scan%s%s" % (path, len(scans), "" if len(scans) == 1 else "s",
                               " before the cut" if cut else ""))
    for t in scans:
        print(summary(t))
    if s is not None:
        view(s, part, count)
    if cut:
        raise BadFile(cut)


def view(s, part, count):
    """The terminal view of scan S, with the COUNT deepest dips of a spectrum."""
    part = part or s.default_part()
    y = s.part(part)
    name, unit, x = s.axis()
    x, y, bad = drawable(x, y)
    if not y:
        print("scan %d holds no values%s to draw" % (s.number, " that are finite numbers" if bad else ""))
        return
    if s.kind == 1 and s.rep == 2 and s.h[QQPHCR] == 1:
        re, im = s.part("re"), s.part("im")
        top = max(abs(v) for v in re) or 1.0
        strong = [k for k in range(len(re)) if abs(re[k]) > 0.1 * top]
        ratio = math.sqrt(sum(im[k] ** 2 for k in strong) / (sum(re[k] ** 2 for k in strong) or 1.0))
        print("left in the imaginary part: %.2f%% (rms, where the spectrum is strong)" % (100 * ratio))
    lines = dips(x, y, count) if s.kind == 1 else []
    print()
    print("scan %d, %s, by %s%s (each column: lowest to highest value):"
          % (s.number, s.part_name(part), name, " in " + unit if unit else ""))
    for line in terminal_view(x, y, [p for p, _ in lines]):
        print(line)
    if lines:
        print("dips (absorption lines) marked ^: " +
              ", ".join("%.1f (%.0f%% deep)" % (p, 100 * d) for p, d in lines) +
              (" " + unit if unit else ""))


def mathtext(unit):
    """A unit label for a picture: the superscript of SCM^-1 raised."""
    base, _, power = unit.partition("^")
    return base + ("$^{%s}$" % power if power else "")


def plot(path, picture, number=None, part=None, count=5):
    scans, cut = read_scans(path)
    if cut:
        raise BadFile(cut)
    s = pick_scan(scans, number)
    part = part or s.default_part()
    name, unit, x = s.axis()
    x, y, bad = drawable(x, s.part(part))
    if not y:
        raise BadFile("scan %d holds no values%s to draw"
                      % (s.number, " that are finite numbers" if bad else ""))
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        raise Refused("drawing needs matplotlib: run tools/install-deps and use "
                      "Debian's /usr/bin/python3")
    lines = dips(x, y, count) if s.kind == 1 else []
    fig, ax = plt.subplots(figsize=(14, 5.5), dpi=110)
    ax.plot(x, y, lw=0.7, color="tab:blue")
    ax.set_xlabel(name + (" (%s)" % mathtext(unit) if unit else ""))
    ax.set_ylabel(s.part_name(part))
    src = text_of(s.h, QQDSRC)
    ax.set_title("%s, scan %d: %s, %s%s" % (os.path.basename(path), s.number, KINDS[s.kind],
                                           s.part_name(part), ", " + src if src else ""))
    ax.axhline(0.0, color="0.6", lw=0.5)
    ax.grid(alpha=0.25)
    if lines:
        low, high = min(y), max(y)
        for p, d in lines:
            k = min(range(len(x)), key=lambda i: abs(x[i] - p))
            ax.axvline(p, color="tab:red", ls=":", lw=0.9)
            ax.plot([p], [y[k]], marker="^", color="tab:red", ms=7)
            ax.annotate("%.0f" % p, (p, high), xytext=(0, 4), textcoords="offset points",
                        ha="center", va="bottom", color="tab:red", fontsize=9,
                        bbox=dict(boxstyle="square,pad=0.1", fc="white", ec="none"))
        ax.set_ylim(min(low, 0.0), high + 0.12 * (high - min(low, 0.0)))
        ax.plot([], [], color="tab:red", ls=":", marker="^",
                label="absorption lines found (dips below the continuum)")
        ax.legend(loc="upper right", fontsize=9)
    fig.tight_layout()
    try:
        fig.savefig(picture, format="png")
    except OSError as e:
        raise Refused("cannot write the picture %s (%s)" % (picture, e.strerror or e))
    plt.close(fig)
    print(os.path.abspath(picture))


# ------------------------------------------------------------ a sample file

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


DX_CM = 3.164e-5                     # the sample spacing: half a HeNe wavelength, in cm


# The sample counts make-ifg accepts: from the fewest whose bins reach the
# source's band (two samples give bins at 0, 7901 and 15803 1/cm only, and an
# interferogram of zeros) to the most that a program of the suite holds of
# one scan.
MIN_POINTS = 3
MAX_POINTS = 100000
DAY_MS = 86400000


def stamp(day, ms):
    """(day number, milliseconds of day) of a time MS after the start of DAY."""
    return day + ms // DAY_MS, ms % DAY_MS


def make_ifg(path, nscans=4, npts=8192):
    nfft = 1
    while nfft < 2 * npts:
        nfft *= 2
    dsig = 1.0 / (nfft * DX_CM)
    centre = npts // 4                           # short side before the centre
    scans = {d: interferogram(npts, nfft, dsig, centre, d) for d in (0, 1)}
    peak = max(abs(v) for d in scans for v in scans[d])
    scale = 30000.0 / peak
    day0 = 739237                                # 17 December 2024 as a day number
    nrec = (npts - 1) // 256 + 1
    try:
        f = open(path, "xb")
    except OSError as e:
        raise BadFile("cannot be created (%s)" % (e.strerror or e))
    with f:
        for s in range(nscans):
            samples = scans[s % 2]
            noise_seed = 12345 + s
            data = bytearray(nrec * REC)
            for j, v in enumerate(samples):
                noise_seed = (noise_seed * 69069 + 1) & 0xFFFFFFFF
                noise = ((noise_seed >> 8) / 16777216.0 - 0.5) * 20.0
                iv = int(round(v * scale + noise))
                struct.pack_into("<h", data, 2 * j, max(-32768, min(32767, iv)))
            # A scan every 45 s from 21:00, 30 s long, the file written 10 s
            # after each; a long run goes on into the next days.
            begin = 3600000 * 21 + 45000 * s
            (bdy, bms), (edy, ems), (fdy, fms) = (stamp(day0, begin + t) for t in (0, 30000, 40000))
            words = {QQSYSV: 2, QQDTYP: 0, QQDKND: 0, QQDREP: 0, QQDYUN: 1, QQMOTN: s % 2,
                     QQGAN1: 1, QQGAN2: 1, QQGAN3: 1, QQISUN: 1, QQBORD: 1,
                     QQFCDY: fdy, QQFCMS: fms, QQFLEN: nrec, QQDSIZ: npts,
                     QQDSCL: 0, QQSRCF: s // 2 + 1, QQIBDY: bdy, QQIBMS: bms,
                     QQIEDY: edy, QQIEMS: ems, QQIDUR: 30000, QQADDS: 1,
                     QQADBT: 16, QQADRG: 10000000, QQISMP: int(round(DX_CM / 1e-10)),
                     QQISLP: 1, QQIOFF: -centre, QQILEN: npts, QQICEN: centre}
            text = "DEMO BROADBAND SOURCE"
            for k, ch in enumerate(text.ljust(32)):
                words[QQDSRC + k] = ord(ch)
            f.write(pack_header(words))
            f.write(bytes(data))
    print("%s: %d interferograms of %d two-byte samples; absorption lines at %s 1/cm"
          % (path, nscans, npts, ", ".join("%.0f" % c for c, _, _ in LINES)))


# ------------------------------------------------------------- command line

class Usage(Refused):
    """A command line this tool does not take; refused with status 2."""


def help_of(cmd):
    """The paragraph of the text at the top that tells how to use CMD."""
    lines = __doc__.splitlines()
    first = next(k for k, line in enumerate(lines) if line.startswith("  scanfile.py %s " % cmd))
    last = first + 1
    while last < len(lines) and lines[last].startswith("      "):
        last += 1
    return "\n".join(lines[first:last])


def options(args, names):
    """--name value pairs of ARGS for the option NAMES; the rest as given."""
    opts, rest = {}, []
    it = iter(args)
    for a in it:
        if a.startswith("--"):
            if a[2:] not in names:
                raise Usage("unknown option %s" % a)
            try:
                opts[a[2:]] = next(it)
            except StopIteration:
                raise Usage("option %s needs a value" % a)
        else:
            rest.append(a)
    return opts, rest


def number(opts, name, default, low=None, high=None):
    """The whole number of option NAME, from LOW to HIGH when they are given."""
    if name not in opts:
        return default
    try:
        n = int(opts[name])
    except ValueError:
        raise Usage("--%s needs a whole number, not %s" % (name, opts[name]))
    if (low is not None and n < low) or (high is not None and n > high):
        bounds = "from %d up" % low if high is None else "from %d to %d" % (low, high)
        raise Usage("--%s is a whole number %s, not %d" % (name, bounds, n))
    return n


def part_of(opts):
    p = opts.get("part")
    if p is not None and p not in PARTS:
        raise Usage("--part is re, im or mag, not %s" % p)
    return p


# Each sub-command: its options, how many names it takes, and what it does
# with the options and the names.
COMMANDS = {
    "show": (("scan", "part", "lines"), 1,
             lambda o, r: show(r[0], number(o, "scan", None), part_of(o),
                               number(o, "lines", 5, 0))),
    "plot": (("scan", "part", "lines"), 2,
             lambda o, r: plot(r[0], r[1], number(o, "scan", None), part_of(o),
                               number(o, "lines", 5, 0))),
    "make-ifg": (("scans", "points"), 1,
                 lambda o, r: make_ifg(r[0], number(o, "scans", 4, 1),
                                       number(o, "points", 8192, MIN_POINTS, MAX_POINTS))),
}


def main(argv):
    if len(argv) >= 2 and argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    cmd, args, file = (argv[1] if len(argv) > 1 else None), argv[2:], None
    try:
        if cmd is None:
            raise Usage("a sub-command is needed: show, plot or make-ifg (--help tells more)")
        if cmd not in COMMANDS:
            raise Usage("unknown command %s (show, plot or make-ifg; --help tells more)" % cmd)
        if "-h" in args or "--help" in args:
            print(help_of(cmd))
            return
        names, count, run = COMMANDS[cmd]
        opts, rest = options(args, names)
        if len(rest) != count:
            raise Usage("usage: " + help_of(cmd).splitlines()[0].strip())
        file = rest[0]
        run(opts, rest)
    except BadFile as e:
        sys.stdout.flush()
        sys.stderr.write("scanfile.py: %s: %s\n" % (file, e))
        sys.exit(1)
    except Usage as e:
        sys.stderr.write("scanfile.py: %s\n" % e)
        sys.exit(2)
    except Refused as e:
        sys.stderr.write("scanfile.py: %s\n" % e)
        sys.exit(1)
    except BrokenPipeError:
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv)
