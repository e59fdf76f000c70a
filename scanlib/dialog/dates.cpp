// dates.cpp - the calendar of day numbers, times of day, the date and time
// texts and the local clock.
//
// The calendar arithmetic is done in 64-bit integers and the results wrapped
// to the 32-bit arguments: the routines check nothing, so any argument must
// give a defined result, and for every real date the wide arithmetic gives
// exactly the 32-bit result. Divisions truncate toward zero unless written
// floor_div.

#include "scanlib/dialog/dates.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string_view>

#include "scanlib/dialog/textio.h"

namespace scanlib {

namespace {

using i64 = std::int64_t;

// The low 32 bits of a wide result, as a signed four-byte integer.
std::int32_t wrap32(i64 v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

i64 floor_div(i64 a, i64 b) {
  i64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Leap rule of the day-number calendar: a negative year Y counts as Y + 1.
bool is_leap(i64 iyear) {
  i64 y = iyear < 0 ? iyear + 1 : iyear;
  return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}

// Two-digit year of the clock texts.
std::int32_t two_digit_year(std::int32_t year) { return year < 2000 ? year - 1900 : year - 2000; }

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A clock gives months 1 to 12; anything else (only a substituted clock can
// give it) is shown as blanks rather than read outside the table.
std::string_view month_name(std::int32_t month) {
  if (month < 1 || month > 12) return "   ";
  return kMonthNames[static_cast<std::size_t>(month - 1)];
}

// Writes a fixed-width text into a buffer of exactly that width, then copies
// as much of it as TEXT holds: the characters of TEXT beyond it keep their
// contents, and a short TEXT is never written past its end.
void copy_front(std::span<char> text, std::span<const char> part) {
  std::size_t n = part.size() < text.size() ? part.size() : text.size();
  for (std::size_t i = 0; i < n; ++i) text[i] = part[i];
}

constexpr std::string_view kDateLayout = "I2.2,\"-\",A3,\"-\",I2.2";
constexpr std::string_view kTimeLayout = "I2.2,\":\",I2.2,\":\",I2.2";

void date_text(std::span<char, 9> out, const ClockReading& c) {
  write_fmt(std::span<char>(out), kDateLayout, c.day, month_name(c.month), two_digit_year(c.year));
}

ClockReading system_clock_reading() {
  using namespace std::chrono;
  const i64 ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const i64 secs = floor_div(ms, 1000);
  ClockReading c;
  c.millisecond = static_cast<std::int32_t>(ms - secs * 1000);
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return c;
  c.year = tm.tm_year + 1900;
  c.month = tm.tm_mon + 1;
  c.day = tm.tm_mday;
  c.hour = tm.tm_hour;
  c.minute = tm.tm_min;
  c.second = tm.tm_sec;
  return c;
}

ClockSource g_clock_source = nullptr;

}  // namespace

ClockReading read_local_clock() {
  return g_clock_source != nullptr ? g_clock_source() : system_clock_reading();
}

ClockSource set_clock_source_for_tests(ClockSource source) {
  ClockSource previous = g_clock_source;
  g_clock_source = source;
  return previous;
}

// ---------------------------------------------------------------- calendar

void YDTODN(std::int32_t iyear, std::int32_t idoy, std::int32_t& idayn) {
  // Whole 400-year cycles from the start of year 1, then centuries, 4-year
  // groups and single years of the cycle.
  const i64 y = iyear > 0 ? i64{iyear} - 1 : i64{iyear};
  const i64 q = floor_div(y, 400);
  const i64 r = y - 400 * q;
  idayn = wrap32(146097 * q + 36524 * (r / 100) + 1461 * ((r % 100) / 4) +
                 365 * ((r % 100) % 4) + idoy);
}

void DNTOYD(std::int32_t idayn, std::int32_t& iyear, std::int32_t& idoy) {
  const i64 a = i64{idayn} - 1;
  const i64 q = floor_div(a, 146097);
  i64 r = a - 146097 * q;
  i64 k = r / 36524;  // the last century of a cycle has one day more
  if (k > 3) k = 3;
  r -= 36524 * k;
  const i64 f = r / 1461;
  const i64 e = r - 1461 * f;
  i64 g = e / 365;  // the last year of a 4-year group may have 366 days
  if (g > 3) g = 3;
  idoy = wrap32(e - 365 * g + 1);
  const i64 y = 400 * q + 100 * k + 4 * f + g;
  iyear = wrap32(y >= 0 ? y + 1 : y);
}

void MDTODY(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& idoy) {
  // B counts as if February had 30 days; the leap or common correction
  // takes the missing days off from March on.
  const i64 b = (i64{imon} + 2) * 611 / 20 - 91 + iday;
  if (is_leap(iyear)) {
    idoy = wrap32(b > 60 ? b - 1 : b);
  } else {
    idoy = wrap32(b > 59 ? b - 2 : b);
  }
}

void DYTOMD(std::int32_t idoy, std::int32_t iyear, std::int32_t& imon, std::int32_t& iday) {
  i64 k = i64{idoy} + 91;
  if (is_leap(iyear)) {
    if (k > 151) k += 1;
  } else {
    if (k > 150) k += 2;
  }
  const i64 m = k * 20 / 611;
  imon = wrap32(m - 2);
  iday = wrap32(k - m * 611 / 20);
}

void YMDTDN(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& idayn) {
  std::int32_t idoy = 0;
  MDTODY(iyear, imon, iday, idoy);
  YDTODN(iyear, idoy, idayn);
}

void DNTYMD(std::int32_t idayn, std::int32_t& iyear, std::int32_t& imon, std::int32_t& iday) {
  std::int32_t idoy = 0;
  DNTOYD(idayn, iyear, idoy);
  DYTOMD(idoy, iyear, imon, iday);
}

void WDAYDN(std::int32_t idayn, std::int32_t& iwday) {
  std::int32_t w = idayn % 7;  // sign of IDAYN
  if (w < 0) w += 7;
  iwday = w + 1;
}

void WDAYYD(std::int32_t iyear, std::int32_t idoy, std::int32_t& iwday) {
  std::int32_t idayn = 0;
  YDTODN(iyear, idoy, idayn);
  WDAYDN(idayn, iwday);
}

void WDYYMD(std::int32_t iyear, std::int32_t imon, std::int32_t iday, std::int32_t& iwday) {
  std::int32_t idayn = 0;
  YMDTDN(iyear, imon, iday, idayn);
  WDAYDN(idayn, iwday);
}

void HMSTMS(std::int32_t ih, std::int32_t im, std::int32_t is, std::int32_t imsec,
            std::int32_t& ims) {
  ims = wrap32(i64{imsec} + 60000 * i64{im} + 3600000 * i64{ih} + 1000 * i64{is});
}

void MSTHMS(std::int32_t ims, std::int32_t& ih, std::int32_t& im, std::int32_t& is,
            std::int32_t& imsec) {
  ih = ims / 3600000;
  std::int32_t r = ims - ih * 3600000;
  im = r / 60000;
  r -= im * 60000;
  is = r / 1000;
  imsec = r - 1000 * is;
}

// ---------------------------------------------------------------- texts

void DATTXT(std::span<char> text, std::int32_t idayn) {
  std::int32_t iyear = 0, imon = 0, iday = 0;
  DNTYMD(idayn, iyear, imon, iday);
  std::array<char, 8> buf{};
  // Years before year 1 give a negative remainder, which shows as asterisks.
  write_fmt(buf, "I2.2,\"/\",I2.2,\"/\",I2.2", imon, iday, iyear % 100);
  copy_front(text, buf);
}

void TIMTXT(std::span<char> text, std::int32_t ims) {
  std::int32_t ih = 0, im = 0, is = 0, imsec = 0;
  MSTHMS(ims, ih, im, is, imsec);
  std::array<char, 12> buf{};
  write_fmt(buf, "I2.2,\":\",I2.2,\":\",I2.2,\".\",I3.3", ih, im, is, imsec);
  copy_front(text, buf);
}

// ---------------------------------------------------------------- clock

void DATSTR(std::span<char> text) {
  const ClockReading c = read_local_clock();
  std::array<char, 9> buf{};
  date_text(buf, c);
  copy_front(text, buf);
}

void DATNUM(std::int32_t& imon, std::int32_t& iday, std::int32_t& iyear) {
  const ClockReading c = read_local_clock();
  imon = c.month;
  iday = c.day;
  iyear = two_digit_year(c.year);
}

void TIMSTR(std::span<char> text) {
  const ClockReading c = read_local_clock();
  write_fmt(text, kTimeLayout, c.hour, c.minute, c.second);
}

void DTMSTR(std::span<char> text) {
  // One reading for both halves, so a heading made at midnight cannot pair
  // one day's date with the next day's time.
  const ClockReading c = read_local_clock();
  std::array<char, 19> buf{};
  date_text(std::span<char, 19>(buf).first<9>(), c);
  buf[9] = ' ';
  buf[10] = ' ';
  write_fmt(std::span<char>(buf).subspan(11, 8), kTimeLayout, c.hour, c.minute, c.second);
  copy_front(text, buf);
}

void CURDTM(std::int32_t& idayn, std::int32_t& ims) {
  // One reading, taken from its numeric fields: the date and the time belong
  // to the same moment, and the full year is used, so the stamp stays right
  // outside 2000 to 2099. The milliseconds are dropped: the stamp is to the
  // whole second.
  const ClockReading c = read_local_clock();
  YMDTDN(c.year, c.month, c.day, idayn);
  HMSTMS(c.hour, c.minute, c.second, 0, ims);
}

float ELPSEC(float start) {
  const ClockReading c = read_local_clock();
  // Single reals, added in this order; the milliseconds are a fraction.
  float s = static_cast<float>(c.millisecond) / 1000.0f;
  s = s + static_cast<float>(c.second);
  s = s + static_cast<float>(60 * c.minute);
  s = s + static_cast<float>(3600 * c.hour);
  return s - start;
}

float RNDNUM(std::int32_t& iseed) {
  // Linear congruential step modulo 2^32; the top 24 bits give the number.
  const std::uint32_t s = static_cast<std::uint32_t>(iseed) * 69069u + 1u;
  iseed = static_cast<std::int32_t>(s);
  return static_cast<float>(s >> 8) / 16777216.0f;
}

}  // namespace scanlib
