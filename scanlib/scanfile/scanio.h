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
// IEOF = 1.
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
// when NXTSCN lies behind CURSCN. At the end of the file: message 03 with the
// number of the last scan held, IEOF = 1, IERR = 0, CURSCN = the missing scan.
void GETHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::int32_t& ierr, std::int32_t& ieof);

// Skips the QQFLEN data records of the current scan (IHDR its header).
void SKPSCN(std::int32_t iunit, const SCNHDR& ihdr);

// Writes IHDR (stamped in place) as a new scan header on OUNIT and copies
// the current scan's data records from IUNIT, in the order the stamp states.
void CPYSCN(std::int32_t iunit, SCNHDR& ihdr, std::int32_t ounit);

// IHDRD = the header of points I1..I2 of the data described by IHDRS, as
// data type ITYP and representation IREP.
void UPDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd, std::int32_t ityp, std::int32_t irep,
            std::int32_t i1, std::int32_t i2, std::int32_t& ierr);

// Element range J1..J2 by JSTEP (JCNT elements) of points I1..I2 of data of
// representation IREPS, taken as representation IREPD.
void IDXMAP(std::int32_t ireps, std::int32_t irepd, std::int32_t i1, std::int32_t i2,
            std::int32_t& j1, std::int32_t& j2, std::int32_t& jstep, std::int32_t& jcnt);

// Loads points I1..I2 of the current scan (file header IHDRF) into IARR(1...)
// as type ITYPA and representation IREP; IHDRA = the array header. IARR is
// the program's array; its length is the capacity the load may fill. A range
// that does not fit the array, or reaches beyond the values of the scan's
// QQFLEN data records, fails before any record is read.
void LDINDX(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// Stores points I1..I2 of IARR (array header IHDRA) as one new scan of file
// type ITYPF and representation IREP on IUNIT; IHDRF = the file header
// written. Integer files get the shift that fills their width.
void STINDX(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// LDINDX for an interferogram scan.
void GETINT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// LDINDX for a spectrum scan between wavenumbers W1 and W2, widened by the
// guard points at each side.
void GETSPT(std::int32_t iunit, const SCNHDR& ihdrf, DataSpan iarr, SCNHDR& ihdra,
            std::int32_t itypa, std::int32_t irep, double w1, double w2, std::int32_t& ierr);

// STINDX for an interferogram array.
void PUTINT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, std::int32_t i1, std::int32_t i2,
            std::int32_t& ierr);

// STINDX for a spectrum array between wavenumbers W1 and W2, widened by the
// guard points at each side.
void PUTSPT(std::int32_t iunit, SCNHDR& ihdrf, DataView iarr, const SCNHDR& ihdra,
            std::int32_t itypf, std::int32_t irep, double w1, double w2, std::int32_t& ierr);

}  // namespace scanlib
