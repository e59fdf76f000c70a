// scanio.cpp - scan positioning, sub-range headers, loading and storing.
//
// The loading and storing routines build the new header in a working copy
// and hand it over only once every check has passed, so that a failed check
// leaves the caller's headers as they were: a program that passes one array
// as both headers can still skip the scan with the QQFLEN it read.
#include "scanlib/scanfile/scanio.h"

#include <cmath>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/kernels.h"
#include "scanlib/scanfile/hdrfields.h"

namespace scanlib {

namespace {

// Records that QQDSIZ values fill in a file of type ITYP (0 for double reals,
// which never go to a file).
std::int32_t records_for(std::int32_t ityp, std::int32_t dsiz) {
  const std::int64_t w = ityp == DTYP_I2 ? REC_VALUES_I2 : REC_VALUES_I4;
  if (ityp == DTYP_R8) return 0;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(dsiz) - 1) / w + 1);
}

// Values per data record of a file type; 0 for a type that is not one.
std::int64_t values_per_record(std::int32_t ityp) {
  switch (ityp) {
    case DTYP_I2: return REC_VALUES_I2;
    case DTYP_I4: return REC_VALUES_I4;
    case DTYP_R4: return REC_VALUES_R4;
    default: return 0;
  }
}

// The element range of a point range, in 64 bits so that no size check can
// be fooled by a range whose doubled indexes leave the four-byte range.
struct ElementRange {
  std::int64_t j1, j2, step, count;
};
ElementRange element_range(std::int32_t ireps, std::int32_t irepd, std::int32_t i1,
                           std::int32_t i2) {
  const std::int64_t a = i1, b = i2;
  ElementRange r{a, b, 1, 0};
  if (ireps == DREP_CMPLX && irepd == DREP_REAL) r = {2 * a - 1, 2 * b - 1, 2, 0};
  else if (ireps == DREP_CMPLX && irepd == DREP_IMAG) r = {2 * a, 2 * b, 2, 0};
  else if (ireps == DREP_CMPLX && irepd == DREP_CMPLX) r = {2 * a - 1, 2 * b, 1, 0};
  r.count = (r.j2 - r.j1) / r.step + 1;
  return r;
}

// NINT of a fractional point index plus an offset, for a range end. An index
// that is not finite or lies beyond the four-byte range gives 0, which the
// range check of UPDHDR refuses as an illegal range.
std::int32_t range_point(double x, std::int32_t offset) {
  const double r = std::round(x) + offset;
  if (!fits_i4(r)) return 0;
  return trunc_i4(r);
}

}  // namespace

void GETHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::int32_t& ierr, std::int32_t& ieof) {
  if (curscn < 1) {
    ierr = 1;
    PUTMSG("GETHDR   01> - CURSCN VALUE IS .LT. 1");
    return;
  }
  if (nxtscn < 1) {
    ierr = 1;
    PUTMSG("GETHDR   02> - NXTSCN VALUE IS .LT. 1");
    return;
  }
  ierr = 0;
  if (nxtscn < curscn) {
    rewind_unit(iunit);
    curscn = 1;
  }
  ieof = 0;
  while (curscn < nxtscn) {
    RDHDR(iunit, ihdr, ieof);
    if (ieof != 0) break;
    SKPSCN(iunit, ihdr);
    ++curscn;
  }
  if (ieof == 0) RDHDR(iunit, ihdr, ieof);
  if (ieof != 0) MSGINT("GETHDR   03> - EOF AFTER SCAN ", curscn - 1);
}

void SKPSCN(std::int32_t iunit, const SCNHDR& ihdr) { SKPREC(iunit, hw(ihdr, QQFLEN)); }

// A scan in this library's byte order is copied record for record unchanged
// whatever its data type, which the bulk record copy does without passing
// every record through RECBUF. A foreign-order scan has each record reversed
// by its type on the way; a unit that cannot carry a scan file fails in the
// record reader.
//
// The scan is bracketed for the text runtime: an input that ends inside it,
// or a write that fails, ends the process, and the output is cut back on the
// way to the whole scans in it.
void CPYSCN(std::int32_t iunit, SCNHDR& ihdr, std::int32_t ounit) {
  begin_scan(ounit);
  WRHDR(ounit, ihdr);
  const std::int32_t nrec = hw(ihdr, QQFLEN);
  const std::int32_t ityp = hw(ihdr, QQDTYP);
  if (nrec > 0 && iunit >= 1 && iunit <= SCAN_UNIT_MAX &&
      BORDTB[static_cast<std::size_t>(iunit - 1)] == STAMP_BORD) {
    CPYREC(iunit, nrec, ounit);
    end_scan(ounit);
    return;
  }
  for (std::int32_t i = 0; i < nrec; ++i) {
    if (ityp == DTYP_I2) {
      RDRECS(iunit);
      WRRECS(ounit);
    } else if (ityp == DTYP_I4) {
      RDRECI(iunit);
      WRRECI(ounit);
    } else {
      RDRECR(iunit);
      WRRECR(ounit);
    }
  }
  end_scan(ounit);
}

void UPDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd, std::int32_t ityp, std::int32_t irep,
            std::int32_t i1, std::int32_t i2, std::int32_t& ierr) {
  const SCNHDR src = ihdrs;   // the source as it was, whatever IHDRD is
  const std::int32_t srep = hw(src, QQDREP);
  const std::int32_t knd = hw(src, QQDKND);
  ierr = 1;
  if (ityp < DTYP_I2 || ityp > DTYP_R8) {
    PUTMSG("UPDHDR   01> - ILLEGAL DATA TYPE");
  } else if (irep < DREP_REAL || irep > DREP_CMPLX) {
    PUTMSG("UPDHDR   02> - ILLEGAL DATA REPRESENTATION");
  } else if (irep == DREP_REAL && srep != DREP_REAL && srep != DREP_CMPLX) {
    PUTMSG("UPDHDR   03> - REAL DATA NOT IN SOURCE");
  } else if (irep == DREP_IMAG && srep != DREP_IMAG && srep != DREP_CMPLX) {
    PUTMSG("UPDHDR   04> - IMAGINARY DATA NOT IN SOURCE");
  } else if (irep == DREP_CMPLX && srep != DREP_CMPLX) {
    PUTMSG("UPDHDR   05> - COMPLEX DATA NOT IN SOURCE");
  } else if (i1 < 1 || i2 < i1) {
    PUTMSG("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION");
  } else if ((knd == DKND_IFG && hw(src, QQILEN) < i2) ||
             (knd == DKND_SPT && hw(src, QQSLEN) < i2)) {
    PUTMSG("UPDHDR   07> - RANGE NOT IN DATA");
  } else {
    ierr = 0;
  }
  if (ierr != 0) return;

  // The words of the sub-range, in 64 bits: the value count, and the offset
  // (and centre) of its first point. A word that does not fit its four bytes
  // would describe another range than the one asked for, so the range is
  // refused rather than written with a wrapped word.
  const std::int32_t n = i2 - i1 + 1;   // 1 <= n, since 1 <= i1 <= i2
  const std::int64_t before = static_cast<std::int64_t>(i1) - 1;
  const std::int64_t dsiz = irep == DREP_CMPLX ? 2 * static_cast<std::int64_t>(n) : n;
  std::int64_t off = 0;
  std::int64_t cen = 0;
  if (knd == DKND_IFG) {
    off = hw(src, QQIOFF) + before * hw(src, QQISLP);
    cen = hw(src, QQICEN) - before;
  } else if (knd == DKND_SPT) {
    off = hw(src, QQSOFF) + before * hw(src, QQSSLP);
  }
  if (!is_i4(dsiz) || !is_i4(off) || !is_i4(cen)) {
    ierr = 1;
    PUTMSG("UPDHDR   08> - HEADER WORD OUT OF RANGE");
    return;
  }

  CPYHDR(src, ihdrd);
  hw(ihdrd, QQDTYP) = ityp;
  hw(ihdrd, QQDREP) = irep;
  hw(ihdrd, QQDSIZ) = static_cast<std::int32_t>(dsiz);
  hw(ihdrd, QQFLEN) = records_for(ityp, hw(ihdrd, QQDSIZ));
  if (knd == DKND_IFG) {
    hw(ihdrd, QQIOFF) = static_cast<std::int32_t>(off);
    hw(ihdrd, QQILEN) = n;
    hw(ihdrd, QQICEN) = static_cast<std::int32_t>(cen);
    const double part = static_cast<double>(n) / static_cast<double>(hw(src, QQILEN));
    const float dur = static_cast<float>(part * static_cast<double>(hw(src, QQIDUR)));
    hw(ihdrd, QQIDUR) = nint_i4(dur);
  } else if (knd == DKND_SPT) {
    hw(ihdrd, QQSOFF) = static_cast<std::int32_t>(off);
    hw(ihdrd, QQSLEN) = n;
  }
}

void IDXMAP(std::int32_t ireps, std::int32_t irepd, std::int32_t i1, std::int32_t i2,
            std::int32_t& j1, std::int32_t& j2, std::int32_t& jstep, std::int32_t& jcnt) {
  const ElementRange r = element_range(ireps, irepd, i1, i2);
  j1 = wrap_add(0, r.j1);
  j2 = wrap_add(0, r.j2);
  jstep = static_cast<std::int32_t>(r.step);
  jcnt = wrap_add(0, r.count);
}

void LDINDX(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr) {
  const std::int32_t ftyp = hw(ihdrf, QQDTYP);
  const std::int32_t frep = hw(ihdrf, QQDREP);
  const std::int32_t fscl = hw(ihdrf, QQDSCL);
  const std::int32_t flen = hw(ihdrf, QQFLEN);
  ierr = 1;
  if (itypa < DTYP_I2 || itypa > DTYP_R8 || iarr.type() != itypa) {
    PUTMSG("LDINDX   01> ILLEGAL ARRAY TYPE");
    return;
  }
  if (ftyp < DTYP_I2 || ftyp > DTYP_R4) {
    PUTMSG("LDINDX   02> ILLEGAL FILE TYPE");
    return;
  }
  if (ftyp == DTYP_R4 && (itypa == DTYP_I2 || itypa == DTYP_I4)) {
    PUTMSG("LDINDX   03> REAL TO INTEGER LOAD");
    return;
  }
  SCNHDR hdra;
  UPDHDR(ihdrf, hdra, itypa, irep, i1, i2, ierr);
  if (ierr != 0) {
    PUTMSG("LDINDX   03>");
    return;
  }
  const ElementRange r = element_range(frep, irep, i1, i2);
  if (r.count > static_cast<std::int64_t>(iarr.size())) {
    ierr = 1;
    PUTMSG("LDINDX   04> RANGE TOO LARGE FOR ARRAY");
    return;
  }
  if (flen < 1 || r.j2 > static_cast<std::int64_t>(flen) * values_per_record(ftyp)) {
    ierr = 1;
    PUTMSG("LDINDX   05> RANGE BEYOND SCAN DATA");
    return;
  }
  // Integer arrays keep the file's fixed-point meaning; real arrays receive
  // true values (a single-real file carries them already).
  const std::int32_t isc = (itypa == DTYP_I2 || itypa == DTYP_I4) ? 0 : fscl;
  hw(hdra, QQDSCL) = fscl - isc;
  ihdra = hdra;
  std::int32_t j1, j2, jstep, jcnt;
  IDXMAP(frep, irep, i1, i2, j1, j2, jstep, jcnt);
  LDDATA(iunit, ftyp, iarr, itypa, j1, j2, jstep, flen, isc);
}

void STINDX(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr) {
  const std::int32_t atyp = hw(ihdra, QQDTYP);
  const std::int32_t arep = hw(ihdra, QQDREP);
  const std::int32_t ascl = hw(ihdra, QQDSCL);
  ierr = 1;
  if (atyp < DTYP_I2 || atyp > DTYP_R8 || iarr.type() != atyp) {
    PUTMSG("STINDX   01> ILLEGAL ARRAY TYPE");
    return;
  }
  if (itypf < DTYP_I2 || itypf > DTYP_R4) {
    PUTMSG("STINDX   02> ILLEGAL FILE TYPE");
    return;
  }
  SCNHDR hdrf;
  UPDHDR(ihdra, hdrf, itypf, irep, i1, i2, ierr);
  if (ierr != 0) {
    PUTMSG("STINDX   03>");
    return;
  }
  const ElementRange r = element_range(arep, irep, i1, i2);
  if (r.j2 > static_cast<std::int64_t>(iarr.size())) {
    ierr = 1;
    PUTMSG("STINDX   04> RANGE TOO LARGE FOR ARRAY");
    return;
  }
  std::int32_t j1, j2, jstep, jcnt;
  IDXMAP(arep, irep, i1, i2, j1, j2, jstep, jcnt);
  std::int32_t ish = ascl;
  if (itypf == DTYP_I2 || itypf == DTYP_I4) {
    switch (atyp) {
      case DTYP_I2: BEXPS(iarr.as<std::int16_t>(), j1, j2, jstep, ish); break;
      case DTYP_I4: BEXPI(iarr.as<std::int32_t>(), j1, j2, jstep, ish); break;
      case DTYP_R4: BEXPR(iarr.as<float>(), j1, j2, jstep, ish); break;
      default: BEXPD(iarr.as<double>(), j1, j2, jstep, ish); break;
    }
  }
  hw(hdrf, QQDSCL) = wrap_add(ascl, -static_cast<std::int64_t>(ish));
  ihdrf = hdrf;
  begin_scan(iunit);
  WRHDR(iunit, ihdrf);
  STDATA(iunit, itypf, iarr, atyp, j1, j2, jstep, ish);
  end_scan(iunit);
}

void GETINT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr) {
  if (hw(ihdrf, QQDKND) != DKND_IFG) {
    ierr = 1;
    PUTMSG("GETINT   01> - SCAN NOT INTERFEROGRAM");
    return;
  }
  LDINDX(iunit, ihdrf, iarr, ihdra, itypa, irep, i1, i2, ierr);
  if (ierr != 0) PUTMSG("GETINT   02>");
}

void GETSPT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, double w1, double w2, std::int32_t& ierr) {
  if (hw(ihdrf, QQDKND) != DKND_SPT) {
    ierr = 1;
    PUTMSG("GETSPT   01> - SCAN NOT SPECTRUM");
    return;
  }
  double s, b;
  SPTLIN(ihdrf, s, b);
  const std::int32_t i1 = range_point(XTOIND(w1, s, b), -GUARD_POINTS);
  const std::int32_t i2 = range_point(XTOIND(w2, s, b), GUARD_POINTS);
  LDINDX(iunit, ihdrf, iarr, ihdra, itypa, irep, i1, i2, ierr);
  if (ierr != 0) PUTMSG("GETSPT   02>");
}

void PUTINT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr) {
  if (hw(ihdra, QQDKND) != DKND_IFG) {
    ierr = 1;
    PUTMSG("PUTINT   01> - ARRAY NOT INTERFEROGRAM");
    return;
  }
  STINDX(iunit, ihdrf, iarr, ihdra, itypf, irep, i1, i2, ierr);
  if (ierr != 0) PUTMSG("PUTINT   02>");
}

void PUTSPT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, double w1, double w2, std::int32_t& ierr) {
  if (hw(ihdra, QQDKND) != DKND_SPT) {
    ierr = 1;
    PUTMSG("PUTSPT   01> - ARRAY NOT SPECTRUM");
    return;
  }
  double s, b;
  SPTLIN(ihdra, s, b);
  const std::int32_t i1 = range_point(XTOIND(w1, s, b), -GUARD_POINTS);
  const std::int32_t i2 = range_point(XTOIND(w2, s, b), GUARD_POINTS);
  STINDX(iunit, ihdrf, iarr, ihdra, itypf, irep, i1, i2, ierr);
  if (ierr != 0) PUTMSG("PUTSPT   02>");
}

}  // namespace scanlib
