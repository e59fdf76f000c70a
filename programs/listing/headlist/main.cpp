// headlist - prints the complete header of each scan of the chosen ranges of
// one scan file on a new print file, one page per scan.
//
// A page shows the source and remark texts and every numeric header word
// under its keyword, in three sections: the one-byte words, the four-byte
// words and the user area. No scan data is read. The operator gives scan
// ranges again and again; a range starting at 0, or the end of the input
// file, ends the run. Every faulty answer is fatal.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "programs/listing/headopen.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace headlist {
namespace {

using namespace headlisting;

// Every prompt is 33 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME   (NAME) : ";
constexpr std::string_view ASK_PRINT = "ENTER PRINT FILE NAME   (NAME) : ";
constexpr std::string_view ASK_RANGE = "ACCESS SCANS       (#FROM,#TO) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 33 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_PRINT) && prompt_shape(ASK_RANGE));

constexpr std::string_view MSG_INPUT = "HEADLIST 01> - INPUT FILE";
constexpr std::string_view MSG_PRINT = "HEADLIST 02> - PRINT FILE";
constexpr std::string_view MSG_ANSWER = "HEADLIST 03>";
constexpr std::string_view MSG_RANGE = "HEADLIST 04> - RANGE ERROR";
constexpr std::string_view MSG_TRACE = "HEADLIST 05>";
constexpr std::string_view MSG_EOF = "HEADLIST 05> - END OF INPUT";
constexpr std::string_view STOP_OK = "#HEADLIST     - OK";

// A range whose #TO is left out reaches this far.
constexpr std::int32_t TO_DEFAULT = 10000;

constexpr scanlib::RangeDialogue SCAN_RANGES = {
    .prompt = ASK_RANGE, .itodef = TO_DEFAULT, .ansmsg = MSG_ANSWER,
    .rngmsg = MSG_RANGE, .errmsg = MSG_TRACE, .eofmsg = MSG_EOF};

// The page: its heading, the scan with its texts, then the three sections
// of (keyword, value) pairs, six pairs to a line of 120 columns.
constexpr std::string_view PAGE_LINE = "/,1X,\"PAGE \",I3.3,5X,A,5X,A";
constexpr std::string_view SCAN_LINE = "/,/,\" SCAN : \",I3,5X,\"SOURCE : \",A,5X,\" REMARK : \",A";
constexpr std::string_view BYTE_DATA = "/,\" BYTE DATA\",/,/,6(2X,A,\":\",I11)";
constexpr std::string_view INTEGER_DATA = "/,\" INTEGER*4 DATA\",/,/,6(2X,A,\":\",I11)";
constexpr std::string_view USER_DATA = "/,\" USER DATA\",/,/,6(2X,A,\":\",I11)";

// Words 1 to 64 show only as the two texts; the sections cover the rest.
constexpr int FIRST_BYTE_WORD = scanlib::QQSYSV;                     // 65
constexpr int FIRST_INTEGER_WORD = scanlib::HDR_LAST_BYTE_WORD + 1;  // 129
constexpr int FIRST_USER_WORD = scanlib::HDR_FIRST_USER_WORD;        // 193
constexpr std::size_t BYTE_WORDS = FIRST_INTEGER_WORD - FIRST_BYTE_WORD;
constexpr std::size_t INTEGER_WORDS = FIRST_USER_WORD - FIRST_INTEGER_WORD;
constexpr std::size_t USER_WORDS = scanlib::HDR_WORDS + 1 - FIRST_USER_WORD;
static_assert(BYTE_WORDS == 64 && INTEGER_WORDS == 64 && USER_WORDS == 32);

constexpr std::size_t KEY_LEN = 6;
using Key = std::array<char, KEY_LEN>;

// Item J of a section's list: keyword and value in turn.
template <std::size_t J, std::size_t N>
const auto& item(const std::array<Key, N>& keys, const std::array<std::int32_t, N>& values) {
  if constexpr (J % 2 == 0) {
    return keys[J / 2];
  } else {
    return values[J / 2];
  }
}

// One statement writes a whole section, so the layout's group repeats over
// the pairs exactly as it stands; the pairs become one list of items.
template <const std::string_view& LAYOUT, std::size_t N, std::size_t... J>
void write_pairs(const std::array<Key, N>& keys, const std::array<std::int32_t, N>& values,
                 std::index_sequence<J...>) {
  scanlib::write_fmt(PRINT_UNIT, LAYOUT, item<J>(keys, values)...);
}

// The N words from FIRST on, each under its keyword, as read from the file.
template <const std::string_view& LAYOUT, std::size_t N>
void print_section(const scanlib::SCNHDR& hdr, int first) {
  std::array<Key, N> keys;
  std::array<std::int32_t, N> values;
  for (std::size_t k = 0; k < N; ++k) {
    const int word = first + static_cast<int>(k);
    scanlib::HDRKEY(keys[k], word);
    values[k] = scanlib::hw(hdr, word);
  }
  write_pairs<LAYOUT>(keys, values, std::make_index_sequence<2 * N>{});
}

// The page of scan ISCAN; every page after the first starts with a form
// feed line.
void print_page(const scanlib::SCNHDR& hdr, std::int32_t iscan, std::int32_t page,
                const Name& input, const Stamp& stamp) {
  std::array<char, scanlib::HDR_TEXT_LEN> source;
  std::array<char, scanlib::HDR_TEXT_LEN> remark;
  scanlib::GETSRC(hdr, source);
  scanlib::GETRMK(hdr, remark);

  if (page > 1) scanlib::NEWPAG(PRINT_UNIT);
  scanlib::write_fmt(PRINT_UNIT, PAGE_LINE, page, stamp, input);
  scanlib::write_fmt(PRINT_UNIT, SCAN_LINE, iscan, source, remark);
  print_section<BYTE_DATA, BYTE_WORDS>(hdr, FIRST_BYTE_WORD);
  print_section<INTEGER_DATA, INTEGER_WORDS>(hdr, FIRST_INTEGER_WORD);
  print_section<USER_DATA, USER_WORDS>(hdr, FIRST_USER_WORD);
}

}  // namespace
}  // namespace headlist

int main() {
  using namespace scanlib;
  using namespace headlist;

  Name input;
  Name print;
  Stamp stamp;
  open_files(ASK_INPUT, ASK_PRINT, MSG_INPUT, MSG_PRINT, input, print, stamp);

  SCNHDR hdr{};
  std::int32_t curscn = 1;
  std::int32_t page = 1;
  walk_ranges(INPUT_UNIT, SCAN_RANGES, hdr, curscn, [&](SCNHDR& h, std::int32_t nxtscn) {
    SKPSCN(INPUT_UNIT, h);
    print_page(h, nxtscn, page, input, stamp);
    page = bump(page);
  });
  stop_run(STOP_OK);
}
