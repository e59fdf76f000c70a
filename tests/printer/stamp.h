// stamp.h - the date and time stamp of the listing page headings, checked by
// pattern: every heading must carry a stamp of the form dd-Mon-yy, two
// blanks, hh:mm:ss, the same one in every heading of a print file, and taken
// while the listing ran. The stamps are then replaced by STAMP_MARK so the
// rest of the print file can be compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

namespace printtest {

inline constexpr std::string_view STAMP_MARK = "dd-Mon-yy  hh:mm:ss";

// The stamp as the local clock would give it at time T.
inline std::string stamp_at(std::time_t t) {
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%s-%02d  %02d:%02d:%02d", tm.tm_mday, months[static_cast<std::size_t>(tm.tm_mon)],
                tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Checks and masks the stamps of TEXT in place. BEFORE and AFTER bound the
// moment the listing took its stamp.
inline ::testing::AssertionResult mask_stamps(std::string& text, std::time_t before, std::time_t after) {
  static constexpr std::string_view lead = "      PAGE ";
  std::string first;
  std::size_t at = 0;
  int found = 0;
  while ((at = text.find(lead, at)) != std::string::npos) {
    // A heading starts a line.
    if (at != 0 && text[at - 1] != '\n') {
      at += lead.size();
      continue;
    }
    const std::size_t s = at + lead.size() + 3 + 5;
    if (s + STAMP_MARK.size() > text.size())
      return ::testing::AssertionFailure() << "page heading cut short at offset " << at;
    const std::string stamp = text.substr(s, STAMP_MARK.size());
    if (first.empty()) {
      first = stamp;
      bool in_run = false;
      for (std::time_t t = before; t <= after && !in_run; ++t) in_run = stamp == stamp_at(t);
      if (!in_run)
        return ::testing::AssertionFailure() << "stamp \"" << stamp << "\" is not a time of the run ("
                                             << stamp_at(before) << " .. " << stamp_at(after) << ")";
    } else if (stamp != first) {
      return ::testing::AssertionFailure() << "stamp \"" << stamp << "\" differs from the first \"" << first << "\"";
    }
    text.replace(s, STAMP_MARK.size(), STAMP_MARK);
    at = s;
    ++found;
  }
  return ::testing::AssertionSuccess() << found << " headings";
}

}  // namespace printtest
