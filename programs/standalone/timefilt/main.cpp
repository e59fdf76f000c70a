// timefilt - filters a text file of time-series records and merges records
// that follow each other closely in time into mean records.
//
// Each record is a day number and an hour with two measured values and their
// standard deviations, three further quantities and an integer quantity. The
// operator may have records with a measured value that is not positive
// dropped. Records less than the maximum delta time apart form a group: up to
// four are held; from the fifth on, every further record of the group gives
// the mean of the last five; at a gap the held records are written, as their
// mean, or as read when only one is held. One output line per lone record or
// mean goes to a new text file.
//
// The dialogue is the program's own, on the console; the program ends without
// a closing line.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"

namespace timefilt {
namespace {

constexpr int INPUT_UNIT = 1;
constexpr int OUTPUT_UNIT = 2;

// The prompts leave the cursor on their line.
constexpr std::string_view ASK_INPUT = R"(" INPUT FILENAME: ",$)";
constexpr std::string_view ASK_OUTPUT = R"(" OUTPUT FILENAME: ",$)";
constexpr std::string_view ASK_FILTER = R"(" Filter out negative values [Y/N] : ",$)";
constexpr std::string_view ASK_DELTA = R"(" Enter maxumum delta time (min) allowed : ",$)";

// One output line, 108 columns: day, hour, value A and its sigma, value B and
// its sigma, the three quantities and the integer quantity.
constexpr std::string_view RECORD_LINE =
    R"((" ",I6,1X,F11.7,1P,2(1X,G11.4),0P,2(1X,F9.4),1P,3(1X,G11.4),1X,0P,I8))";

using Name = scanlib::FileName;

// A record as read, and its time in days.
struct Record {
  std::int32_t day = 0;
  float hour = 0;
  float a = 0;
  float sa = 0;
  float b = 0;
  float sb = 0;
  float q1 = 0;
  float q2 = 0;
  float q3 = 0;
  std::int32_t iq = 0;
  double t = 0;
};

// Four held records and the one just read.
constexpr int WINDOW = 5;
constexpr int MAX_HELD = WINDOW - 1;

// A file name answer. A line that holds more than the name keeps would name
// another file: it is refused as a file that cannot be opened is, by the
// report on standard error.
void read_name(Name& name) {
  bool longer = false;
  if (int ios = scanlib::read_answer_status(scanlib::CONSOLE_IN, name, longer))
    scanlib::io_fail_status(scanlib::CONSOLE_IN, ios, "formatted READ");
  if (longer) scanlib::io_fail(scanlib::CONSOLE_IN, scanlib::long_answer_text("", name.size()), "formatted READ");
}

void open_file(int unit, const Name& name, bool create_new) {
  const int ios = scanlib::open_unit(unit, scanlib::text_of(name),
                                     scanlib::FileKind::Text, create_new);
  if (ios != 0) scanlib::io_fail_status(unit, ios, "OPEN");
}

// Reads the next record into R: the statement's status.
int read_record(Record& r) {
  return scanlib::read_list_status(INPUT_UNIT, r.day, r.hour, r.a, r.sa, r.b, r.sb, r.q1, r.q2,
                                                r.q3, r.iq);
}

// The filter keeps a record only when both measured values are greater than
// 0; a value that is not a number is not greater.
bool dropped(const Record& r, bool filter) { return filter && !(r.a > 0.0f && r.b > 0.0f); }

void set_time(Record& r) { r.t = static_cast<double>(r.day) + static_cast<double>(r.hour) / 24.0; }

void write_record(const Record& r) {
  scanlib::write_fmt(OUTPUT_UNIT, RECORD_LINE,
                     r.day, r.hour, r.a, r.sa, r.b, r.sb, r.q1, r.q2, r.q3, r.iq);
}

// The inverse-variance weighted mean of K values and its standard deviation.
void weighted_mean(const Record* w, int k, float Record::*value, float Record::*sigma, float& mean,
                   float& sig) {
  double sum = 0.0;
  double wsum = 0.0;
  for (int i = 0; i < k; ++i) {
    const double s = static_cast<double>(w[i].*sigma);
    const double s2 = s * s;
    sum += static_cast<double>(w[i].*value) / s2;
    wsum += 1.0 / s2;
  }
  mean = static_cast<float>(sum / wsum);
  sig = static_cast<float>(1.0 / std::sqrt(wsum));
}

float plain_mean(const Record* w, int k, float Record::*q) {
  double sum = 0.0;
  for (int i = 0; i < k; ++i) sum += static_cast<double>(w[i].*q);
  return static_cast<float>(sum / k);
}

// Writes the mean record of the K records from W (K = 2 to 5).
void write_mean(const Record* w, int k) {
  double tsum = 0.0;
  for (int i = 0; i < k; ++i) tsum += w[i].t;
  // Halves and quarters by multiplication, as the stored means always were.
  const double tmean = k == 2 ? tsum * 0.5 : (k == 4 ? tsum * 0.25 : tsum / k);

  Record m;
  m.day = scanlib::trunc_i4(tmean);
  m.hour = static_cast<float>((tmean - static_cast<double>(m.day)) * 24.0);
  weighted_mean(w, k, &Record::a, &Record::sa, m.a, m.sa);
  weighted_mean(w, k, &Record::b, &Record::sb, m.b, m.sb);
  m.q1 = plain_mean(w, k, &Record::q1);
  m.q2 = plain_mean(w, k, &Record::q2);
  m.q3 = plain_mean(w, k, &Record::q3);
  // The integer sum in 64 bits: five four-byte values cannot wrap it, so the
  // mean is the true one (written as asterisks when it is too wide).
  std::int64_t isum = 0;
  for (int i = 0; i < k; ++i) isum += w[i].iq;
  m.iq = scanlib::trunc_i4(static_cast<double>(isum) / k);
  write_record(m);
}

// The records held at a gap or at the end of the input: one as read, more as
// their mean.
void write_held(const Record* w, int held) {
  if (held == 1) {
    write_record(w[0]);
  } else {
    write_mean(w, held);
  }
}

[[noreturn]] void run() {
  Name input;
  Name output;
  std::array<char, 1> answer;
  double delta = 0.0;

  scanlib::write_fmt(scanlib::CONSOLE_OUT, ASK_INPUT);
  read_name(input);
  scanlib::write_fmt(scanlib::CONSOLE_OUT, ASK_OUTPUT);
  read_name(output);
  scanlib::write_fmt(scanlib::CONSOLE_OUT, ASK_FILTER);
  scanlib::read_fmt(scanlib::CONSOLE_IN, "(A)", answer);
  const bool filter = answer[0] == 'Y' || answer[0] == 'y';
  scanlib::write_fmt(scanlib::CONSOLE_OUT, ASK_DELTA);
  // A delta time that cannot be read ends the run before any file is touched.
  if (scanlib::read_list_status(scanlib::CONSOLE_IN, delta) != 0) scanlib::stop_run("");
  delta = delta / 60.0 / 24.0;

  open_file(INPUT_UNIT, input, false);
  open_file(OUTPUT_UNIT, output, true);

  // The window; the slots keep what they last held, as a null value in a
  // record leaves that field as it was.
  std::array<Record, WINDOW> w{};

  // The first accepted record: a record that cannot be read here is not
  // provided for.
  for (;;) {
    const int ios = read_record(w[0]);
    if (ios == scanlib::IOS_EOF) scanlib::stop_run("");
    if (ios != 0) scanlib::io_fail_status(INPUT_UNIT, ios, "free-format READ");
    if (!dropped(w[0], filter)) break;
  }
  set_time(w[0]);
  int held = 1;

  for (;;) {
    Record& r = w[static_cast<std::size_t>(held)];
    const int ios = read_record(r);
    if (ios == scanlib::IOS_EOF) {
      write_held(w.data(), held);
      scanlib::stop_run("");
    }
    // Unreadable and dropped records are passed over.
    if (ios != 0 || dropped(r, filter)) continue;
    set_time(r);

    const bool gap = r.t - w[static_cast<std::size_t>(held - 1)].t > delta;
    if (gap) {
      write_held(w.data(), held);
      w[0] = r;
      held = 1;
    } else if (held < MAX_HELD) {
      ++held;
    } else {
      // A running mean of the last five; the oldest then leaves the window.
      write_mean(w.data(), WINDOW);
      for (int i = 0; i < MAX_HELD; ++i) w[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i + 1)];
    }
  }
}

}  // namespace
}  // namespace timefilt

int main() { timefilt::run(); }
