// scanio.h - what the scan programs call to reach scan files: positioning an
// input unit on a scan by number, skipping and copying scans, the header of a
// sub-range of points, loading a point range of the current scan into a
// typed array and storing a point range of an array as a new scan, and the
// interferogram and spectrum forms of these.
//
// Scan counting: a program keeps CURSCN, the number of the scan whose header
// comes next on the unit (1 after opening). After GETHDR succeeds the unit
// stands at the scan's first data record; the program then loads, skips
// (SKPSCN) or copies (CPYSCN) the scan and adds 1 to CURSCN itself. A load
// that fails its checks reads no data record, so the program skips the scan.
//
// Faults travel as error flags (0 success, 1 failure): the routine that finds
// a fault writes its message line, each routine that passes it on writes a
// trace line. The end of an input file is no fault: GETHDR reports it with
// IEOF = 1. A check that fails reads and writes nothing, so an input unit
// still stands at the current scan's data and an output unit is unchanged.
//
// What ends the process: none of these routines stops the program on a
// fault it reports. A scan file that ends inside a scan's data records, and
// any failed record transfer, end it through the record layer's unhandled
// input or output failure (report on standard error, non-zero status), and
// so does a read on a unit outside 1..100.
//
// A header argument that a routine fills may be the same array as the header
// it reads from: every routine takes the words it needs on entry.
#pragma once

#include <cstdint>

#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/records.h"

namespace scanlib {

// Spectra carry this many guard points beyond each end of their range.
inline constexpr std::int32_t GUARD_POINTS = 8;

// Positions IUNIT on scan NXTSCN and reads its header into IHDR, rewinding
// when NXTSCN lies behind CURSCN and reading and skipping the scans between.
// On success IERR = 0, IEOF = 0, CURSCN = NXTSCN and the unit stands at the
// scan's first data record. Asking for CURSCN itself reads the next record as
// a header, so the previous scan's data must have been read or skipped.
// Reports: CURSCN < 1 (message 01) or NXTSCN < 1 (message 02): IERR = 1,
// nothing read, IEOF unchanged. The end of the file before scan NXTSCN:
// message 03 with the number of the last scan held (six digits), IEOF = 1,
// IERR = 0, CURSCN = the missing scan's number, IHDR the header last read.
void GETHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::int32_t& ierr, std::int32_t& ieof);

// Skips the QQFLEN data records of the current scan (IHDR its header); the
// unit then stands at the next scan's header. Reports nothing.
void SKPSCN(std::int32_t iunit, const SCNHDR& ihdr);

// Writes IHDR (stamped in place: format version, byte-order flag 1,
// creation day and time) as a new scan header on OUNIT and copies the
// current scan's QQFLEN data records from IUNIT, in the order the stamp
// states (a foreign-order scan is reversed record by record on the way).
// Reports nothing.
void CPYSCN(std::int32_t iunit, SCNHDR& ihdr, std::int32_t ounit);

// IHDRD = the header of points I1..I2 of the data described by IHDRS, as
// data type ITYP and representation IREP: value count, record count and the
// axis fields of the sub-range (QQDSCL is left as copied). IHDRS and IHDRD
// may be one array. Reports (IERR = 1, IHDRD unchanged, first failing check
// only): 01 ITYP not 0..3, 02 IREP not 0..2, 03/04/05 the wanted part not in
// the source's representation, 06 I1 < 1 or I2 < I1, 07 I2 beyond the
// source's QQILEN or QQSLEN, 08 a word of the sub-range (its value count,
// the offset QQIOFF or QQSOFF of its first point, its centre QQICEN) that
// does not fit four bytes.
void UPDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd, std::int32_t ityp, std::int32_t irep,
            std::int32_t i1, std::int32_t i2, std::int32_t& ierr);

// Element range J1..J2 by JSTEP (JCNT elements) of points I1..I2 of data of
// representation IREPS, taken as representation IREPD (real from real or
// complex, imaginary from imaginary or complex, complex from complex).
// Reports nothing; callers pass only pairs UPDHDR has accepted.
void IDXMAP(std::int32_t ireps, std::int32_t irepd, std::int32_t i1, std::int32_t i2,
            std::int32_t& j1, std::int32_t& j2, std::int32_t& jstep, std::int32_t& jcnt);

// Loads points I1..I2 of the current scan (file header IHDRF) into IARR(1...)
// as type ITYPA and representation IREP; IHDRA = the array header. IARR is
// the program's array; its length is the capacity the load may fill. Integer
// arrays keep the file's fixed-point values (IHDRA's QQDSCL = the file's),
// real arrays receive true values (QQDSCL 0). On success the unit stands at
// the next scan's header. Reports (IERR = 1, no record read, IHDRA
// unchanged): 01 ITYPA not 0..3 or not IARR's element type, 02 the file's
// QQDTYP not 0..2, 03 a single-real file into an integer array, the trace
// 03 after an UPDHDR fault, 04 more elements than IARR holds, 05 a range
// beyond the values of the scan's QQFLEN data records.
void LDINDX(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// Stores points I1..I2 of IARR (array header IHDRA) as one new scan of file
// type ITYPF and representation IREP, appended on IUNIT; IHDRF = the file
// header written (stamped). Integer files get the shift that lets the
// largest magnitude fill their width, and QQDSCL records it. Reports
// (IERR = 1, nothing written, IHDRF unchanged): 01 IHDRA's QQDTYP not 0..3
// or not IARR's element type, 02 ITYPF not 0..2, the trace 03 after an
// UPDHDR fault, 04 a range beyond the end of IARR.
void STINDX(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// LDINDX for an interferogram scan. Reports 01 (IERR = 1, nothing read)
// when IHDRF's QQDKND is not 0, the trace 02 when LDINDX fails.
void GETINT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// LDINDX for a spectrum scan between wavenumbers W1 and W2: the points
// nearest to them on the scan's axis, widened by the guard points at each
// side. Reports 01 (IERR = 1, nothing read) when IHDRF's QQDKND is not 1,
// the trace 02 when LDINDX fails (a wavenumber outside the scan's usable
// range fails there, in UPDHDR 06 or 07).
void GETSPT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, double w1, double w2, std::int32_t& ierr);

// STINDX for an interferogram array. Reports 01 (IERR = 1, nothing written)
// when IHDRA's QQDKND is not 0, the trace 02 when STINDX fails.
void PUTINT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// STINDX for a spectrum array between wavenumbers W1 and W2 (the points
// nearest to them on the array header's axis), widened by the guard points
// at each side. Reports 01 (IERR = 1, nothing written) when IHDRA's QQDKND
// is not 1, the trace 02 when STINDX fails.
void PUTSPT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, double w1, double w2, std::int32_t& ierr);

}  // namespace scanlib
