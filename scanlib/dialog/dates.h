// dates.h - day numbers, times of day, weekdays, the date and time texts and
// the reading of the local clock.
//
// The suite counts dates as day numbers and times of day as milliseconds
// since midnight:
//   - day 1 is 1 January of year 1 in the Gregorian calendar applied to all
//     dates (1 January 2000 is day 730120); day 0 is 31 December of year -1;
//   - there is no year 0: the year before 1 is -1, and for the leap rule a
//     negative year Y counts as Y + 1 (so year -1 is a leap year);
//   - a time of day runs from 0 to 86399999 milliseconds;
//   - weekday codes run from 1 (Sunday) to 7 (Saturday); day 1 is a Monday.
//
// The calendar routines check nothing: a day beyond the end of its month
// counts on into the next one, and out-of-range arguments give whatever the
// arithmetic gives (computed in 64 bits and wrapped to 32, never undefined).
//
// The clock routines read the local clock once per call; the creation stamp
// of every written scan header comes from CURDTM.
//
// Reports and ends: no routine here has an error flag, writes a message or
// ends the process; each returns its result for any argument.
#pragma once

#include <cstdint>
#include <span>

namespace scanlib {

// Calendar routines: inputs first, then outputs.
// YDTODN: day number of day IDOY of year IYEAR; DNTOYD the reverse.
// MDTODY: day of the year of IMON/IDAY in IYEAR; DYTOMD the reverse.
// YMDTDN: day number of a calendar date; DNTYMD the reverse.
// WDAYDN, WDAYYD, WDYYMD: the weekday code (1 Sunday .. 7 Saturday) of a day
// number, a year and day of the year, a calendar date.
// HMSTMS: milliseconds of day of hours, minutes, seconds and milliseconds;
// MSTHMS the reverse.
void YDTODN(std::int32_t iyear, std::int32_t idoy, std::int32_t& idayn);
void DNTOYD(std::int32_t idayn, std::int32_t& iyear, std::int32_t& idoy);
void MDTODY(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& idoy);
void DYTOMD(std::int32_t idoy, std::int32_t iyear, std::int32_t& imon, std::int32_t& iday);
void YMDTDN(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& idayn);
void DNTYMD(std::int32_t idayn, std::int32_t& iyear, std::int32_t& imon, std::int32_t& iday);
void WDAYDN(std::int32_t idayn, std::int32_t& iwday);
void WDAYYD(std::int32_t iyear, std::int32_t idoy, std::int32_t& iwday);
void WDYYMD(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& iwday);
void HMSTMS(std::int32_t ih, std::int32_t im, std::int32_t is, std::int32_t imsec,
            std::int32_t& ims);
void MSTHMS(std::int32_t ims, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
            std::int32_t& imsec);

// Text routines. Each fills the first characters of TEXT (8 for the date
// mm/dd/yy, 12 for the time hh:mm:ss.mmm) and leaves the rest as it was; a
// field that does not fit its two or three columns is written as asterisks.
void DATTXT(std::span<char> text, std::int32_t idayn);
void TIMTXT(std::span<char> text, std::int32_t ims);

// Clock routines. The two-digit year is year - 1900 before 2000 and
// year - 2000 from 2000 on; the texts cover the years 1900 to 2099.
void DATSTR(std::span<char> text);   // first 9 characters: dd-Mon-yy
void DATNUM(std::int32_t& imon, std::int32_t& iday, std::int32_t& iyear);  // today, 2-digit year
void TIMSTR(std::span<char> text);   // hh:mm:ss, rest blank (needs 8 characters)
void DTMSTR(std::span<char> text);   // first 19 characters: dd-Mon-yy  hh:mm:ss
void CURDTM(std::int32_t& idayn, std::int32_t& ims);  // time to the whole second
float ELPSEC(float start);           // seconds since local midnight minus START
// The next pseudo-random number in [0, 1) of the sequence ISEED stands for:
// ISEED becomes ISEED * 69069 + 1 modulo 2^32, the number its top 24 bits.
float RNDNUM(std::int32_t& iseed);

// One reading of the local clock.
struct ClockReading {
  std::int32_t year = 0, month = 0, day = 0;
  std::int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Reads the local clock (or the substitute installed below).
ClockReading read_local_clock();

// For tests only: makes every clock routine read SOURCE instead of the
// system's local clock, so a stamp at a chosen moment can be checked.
// A null SOURCE restores the system clock. Returns the previous substitute.
using ClockSource = ClockReading (*)();
ClockSource set_clock_source_for_tests(ClockSource source);

}  // namespace scanlib
