// value.h - questions about a spectrum held in memory with its array header:
// its value or slope at any wavenumber, the instrument line shape of the scan
// and the offsets of its zeros, and the positions and strengths of its maxima
// or minima in a wavenumber range; and the loading of a spectrum scan's
// points between two wavenumbers.
//
// Point i of a spectrum array A (numbered from 1) lies at wavenumber S*i + B,
// S and B from SPTLIN of the array header. Arrays loaded with GETSPT carry
// eight guard points beyond each end of the requested range; the value and
// the peak search read up to eight points beyond the point nearest to a
// wavenumber on each side, so they rely on those guard points.
//
// Reports and ends: SPTPKS and GETSPF report faults by error flag and
// message line; the other routines have no error flag and write nothing.
// None of them ends the process (GETSPF's record reads can, as every
// loading routine's can, at a scan file that ends inside a scan's data).
#pragma once

#include <cstdint>
#include <span>

#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/records.h"

namespace scanlib {

// Value (IORD 0), first derivative per point step (IORD 1) or second
// derivative per point step squared (IORD 2) of A at wavenumber X; any other
// IORD gives 0. X must lie within the loaded points; outside them the
// interpolation reads nothing beyond A and gives a not-a-number.
float SPTVAL(const SCNHDR& ihdr, std::span<const float> a, double x, std::int32_t iord);

// Line shape of the scan (by its apodization code) at wavenumber offset DV
// from the line centre, per unit of wavenumber. 0 for an apodization code
// outside 0..5 and for a header whose nominal resolution is 0.
float SCNILS(const SCNHDR& ihdr, double dv);

// SCNILS at every offset DV(i), into OUT(i), with the same bits as one at a
// time; OUT must hold as many elements as DV.
void scan_line_shapes(const SCNHDR& ihdr, std::span<const double> dv, std::span<float> out);

// DV = wavenumber offset of the K-th zero (K = 1 the first) of the scan's
// line shape. A header whose apodization code is outside 0..5 has no line
// shape and gives DV = 0.
void ILSZER(const SCNHDR& ihdr, std::int32_t k, double& dv);

// Peaks of A between wavenumbers XLO and XHI (either order), searched with a
// step of STEP wavenumbers (0 or less: one wavenumber unit). MODE 0 finds
// maxima, 1 minima. Keeps the MAXPK strongest: POS their wavenumbers, WGT the
// magnitude of the second derivative per wavenumber squared, in descending
// order of WGT; NPK the number found. No more entries are kept than POS and
// WGT hold. Reports (IERR = 1, NPK, POS and WGT untouched): 01 the header is
// not a spectrum's, 02 its QQDTYP is not single real, 03 its QQDREP is not
// real, 04 / 05 XLO / XHI outside the usable range (the TSTDBL line first).
void SPTPKS(std::span<const float> a, const SCNHDR& ihdr, double xlo, double xhi, double step,
            std::int32_t maxpk, std::int32_t mode, std::span<double> pos, std::span<float> wgt,
            std::int32_t& npk, std::int32_t& ierr);

// The same search over points I1..I2 with a step of DSTEP points: POS in
// fractional point numbers, WGT per point step squared. A step that is not a
// positive finite number finds nothing (NPK = 0).
void PKSRCH(std::span<const float> a, std::int32_t i1, std::int32_t i2, float dstep,
            std::int32_t maxpk, std::int32_t mode, std::span<double> pos, std::span<float> wgt,
            std::int32_t& npk);

// Loads the points of the current spectrum scan on LU (file header HDR)
// nearest to XLO..XHI into ARRAY as type ITYPE and representation IREP,
// without guard points; XLOA, XHIA = the wavenumbers of the first and last
// point loaded, NPTS their count; AHDR = the array header. Reports
// (IERR = 1): 01 the scan is not a spectrum (nothing else set), 02 the range
// holds no point (XLOA, XHIA and NPTS set, nothing read), the trace 03 when
// LDINDX fails (its own messages first).
void GETSPF(std::int32_t lu, const SCNHDR& hdr, DataSpan array, SCNHDR& ahdr, std::int32_t itype,
            std::int32_t irep, std::int32_t& npts, double xlo, double xhi, double& xloa,
            double& xhia, std::int32_t& ierr);

}  // namespace scanlib
