// docs_test.cpp - holds the operators' manual (docs/*.md) to the programs.
//
// Every page is read as a sequence of fenced blocks, worked through in page
// order in one scratch folder per page:
//   ```scanfile NAME    a scan file described by its header words and values;
//                       built here byte by byte (tests/support/scanfixture.h)
//   ```file NAME        a text file, its lines as shown
//   ```transcript PROG  a run as the terminal shows it: the answer typed at a
//   [status=N]          question stands between « and » at the end of the
//                       line where the operator types it, «^D» for the end
//                       of the input (Ctrl-D at a terminal); the run ends
//                       with status N (0 when not given)
//   ```report           what the last run wrote on standard error
//   ```output NAME      a text file the runs so far have written, as shown;
//                       a form feed shows as the sign for it, U+240C
// Any other block is prose. The console ends every line with CR LF and a
// stop text ends without one; the page shows lines, so the comparison turns
// CR LF into LF and checks apart that every line ended in CR LF.
//
// Besides the runs: the keyword table of the scan file page is held against
// the library's own table; the page's script for making scan files must make
// every scan file the manual describes exactly as the writer here does;
// every message line and stop text in the sources must appear on some page;
// every program must have a worked run; and every link between the pages
// must lead to a page and a heading on it.
//
// DOCS_FIXTURES_TO=DIR puts each page's input files in DIR/PAGE as they are
// built, for whoever writes a new worked run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "scanlib/scanfile/header.h"
#include "support/scanfixture.h"

namespace fs = std::filesystem;

namespace {

struct Block {
  std::string kind;                 // the first word of the info string
  std::vector<std::string> args;    // the rest of the info string
  std::vector<std::string> lines;   // the block's lines, as on the page
  int line_no = 0;                  // line of the opening fence
};

std::string read_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

std::vector<Block> blocks_of(const fs::path& page) {
  std::vector<Block> out;
  const std::vector<std::string> lines = split_lines(read_text(page));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("```", 0) != 0) continue;
    Block b;
    b.line_no = static_cast<int>(i + 1);
    std::vector<std::string> info = words(lines[i].substr(3));
    b.kind = info.empty() ? "other" : info[0];
    if (!info.empty()) b.args.assign(info.begin() + 1, info.end());
    for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) b.lines.push_back(lines[i]);
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<fs::path> pages() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(DOCS_DIR))
    if (e.path().extension() == ".md") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Keyword -> word number, from the header word table of the scan file page
// (rows that start with a single word number and a keyword).
std::map<std::string, int> keyword_table() {
  std::map<std::string, int> kw;
  const std::regex row(R"(^\|\s*(\d+)\s*\|\s*`(QQ[A-Z0-9]{4})`)");
  for (const std::string& l : split_lines(read_text(fs::path(DOCS_DIR) / "scan-file.md"))) {
    std::smatch m;
    if (std::regex_search(l, m, row)) kw[m[2]] = std::stoi(m[1]);
  }
  return kw;
}

// ---- scan files described on a page ----

struct ScanDescription {
  scanfix::Header h = scanfix::blank_header();
  int type = 0;
  scanfix::Order order = scanfix::Order::Native;
  std::vector<double> values;
};

std::vector<double> numbers(const std::string& list) {
  std::vector<double> v;
  std::string item;
  std::istringstream in(list);
  while (std::getline(in, item, ',')) v.push_back(std::stod(item));
  return v;
}

// values cosine N=.. CENTRE=.. AMP=a1,a2,.. PERIOD=p1,p2,..  : value i (1..N)
// is the sum over k of a_k cos(2 pi (i - 1 - CENTRE) / p_k).
std::vector<double> cosine_values(const std::vector<std::string>& w) {
  std::map<std::string, std::string> arg;
  for (std::size_t k = 2; k < w.size(); ++k) {
    const auto eq = w[k].find('=');
    if (eq == std::string::npos) throw std::runtime_error("bad cosine argument " + w[k]);
    arg[w[k].substr(0, eq)] = w[k].substr(eq + 1);
  }
  const int n = std::stoi(arg.at("N"));
  const double centre = std::stod(arg.at("CENTRE"));
  const std::vector<double> amp = numbers(arg.at("AMP"));
  const std::vector<double> per = numbers(arg.at("PERIOD"));
  if (amp.size() != per.size()) throw std::runtime_error("AMP and PERIOD differ in count");
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (std::size_t k = 0; k < amp.size(); ++k)
      s += amp[k] * std::cos(2.0 * M_PI * (i - 1 - centre) / per[k]);
    v.push_back(s);
  }
  return v;
}

void set_text(scanfix::Header& h, int first, const std::string& line, std::size_t skip) {
  std::string t = line.substr(std::min(line.size(), skip));
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  for (int k = 0; k < 32; ++k)
    scanfix::word(h, first + k) = k < static_cast<int>(t.size()) ? static_cast<unsigned char>(t[k]) : 32;
}

template <class T>
std::vector<T> as_type(const std::vector<double>& v) {
  std::vector<T> out;
  for (double x : v) {
    if constexpr (std::is_same_v<T, float>) {
      out.push_back(static_cast<float>(x));
    } else {
      const long r = std::lround(x);
      if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        throw std::runtime_error("value does not fit the data type");
      out.push_back(static_cast<T>(r));
    }
  }
  return out;
}

std::vector<std::uint8_t> build_scan_file(const Block& b, const std::map<std::string, int>& kw) {
  std::vector<ScanDescription> scans;
  for (const std::string& l : b.lines) {
    const std::vector<std::string> w = words(l);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "scan") {
      scans.emplace_back();
    } else if (scans.empty()) {
      throw std::runtime_error("a scan file block must start with 'scan'");
    }
    ScanDescription& s = scans.back();
    if (w[0] == "source") {
      set_text(s.h, 1, l, l.find("source") + 7);
    } else if (w[0] == "remark") {
      set_text(s.h, 33, l, l.find("remark") + 7);
    } else if (w[0] == "order") {
      s.order = w.at(1) == "reverse" ? scanfix::Order::Reverse : scanfix::Order::Native;
    } else if (w[0] == "values") {
      if (w.size() > 1 && w[1] == "cosine") {
        for (double x : cosine_values(w)) s.values.push_back(x);
      } else {
        for (std::size_t k = 1; k < w.size(); ++k) s.values.push_back(std::stod(w[k]));
      }
    } else {
      for (std::size_t k = w[0] == "scan" ? 1 : 0; k < w.size(); ++k) {
        const auto eq = w[k].find('=');
        if (eq == std::string::npos) throw std::runtime_error("expected KEYWORD=VALUE: " + w[k]);
        const std::string key = w[k].substr(0, eq);
        const auto it = kw.find(key);
        if (it == kw.end()) throw std::runtime_error("keyword not in the table: " + key);
        const std::int32_t v = std::stoi(w[k].substr(eq + 1));
        scanfix::word(s.h, it->second) = v;
        if (it->second == scanfix::W_DTYP) s.type = v;
      }
    }
  }
  std::vector<std::uint8_t> file;
  for (const ScanDescription& s : scans) {
    switch (s.type) {
      case 0: scanfix::append_scan(file, s.h, as_type<std::int16_t>(s.values), s.order); break;
      case 1: scanfix::append_scan(file, s.h, as_type<std::int32_t>(s.values), s.order); break;
      case 2: scanfix::append_scan(file, s.h, as_type<float>(s.values), s.order); break;
      default: throw std::runtime_error("QQDTYP must be 0, 1 or 2 in a file");
    }
  }
  return file;
}

// ---- comparisons ----

// The stop texts, written without a line end.
bool is_stop_text(const std::string& l) {
  static const std::regex stop(R"(^(#[A-Z-]{8}     - OK|#FRNGORTH - OK|#ERROR| \*OK| ERROR EXIT| EOF READ, EXIT)$)");
  return std::regex_match(l, stop);
}

// Every LF follows a CR and no CR stands anywhere else; then the text with
// CR LF turned into LF.
::testing::AssertionResult crlf_lines(const std::string& raw, std::string& lf) {
  lf.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      if (i + 1 >= raw.size() || raw[i + 1] != '\n')
        return ::testing::AssertionFailure() << "CR without LF at byte " << i;
      continue;
    }
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
      return ::testing::AssertionFailure() << "line end without CR at byte " << i;
    lf += raw[i];
  }
  return ::testing::AssertionSuccess();
}

// The page's dd-Mon-yy  hh:mm:ss stands for the date and time of the run.
std::string mask_stamps(const std::string& s) {
  static const std::regex stamp(R"(\d\d-[A-Z][a-z]{2}-\d\d  \d\d:\d\d:\d\d)");
  return std::regex_replace(s, stamp, "dd-Mon-yy  hh:mm:ss");
}

struct Transcript {
  std::string input;      // the answers typed, each with its line end
  std::string expected;   // the console output with LF line ends
  bool ended = false;     // the input ended («^D») and nothing is typed after
};

Transcript transcript_of(const Block& b) {
  Transcript t;
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    const std::string& l = b.lines[i];
    const auto open = l.rfind("\xC2\xAB");   // «
    const std::string close = "\xC2\xBB";     // »
    if (open != std::string::npos && l.size() >= close.size() &&
        l.compare(l.size() - close.size(), close.size(), close) == 0) {
      t.expected += l.substr(0, open);
      const std::string answer = l.substr(open + 2, l.size() - close.size() - open - 2);
      if (t.ended) throw std::runtime_error("an answer after the end of the input: " + l);
      if (answer == "^D") {
        t.ended = true;
      } else {
        t.input += answer + "\n";
      }
    } else {
      t.expected += l;
      if (!(i + 1 == b.lines.size() && is_stop_text(l))) t.expected += "\n";
    }
  }
  return t;
}

class Page : public ::testing::TestWithParam<fs::path> {};

TEST_P(Page, WorkedRunsShowWhatTheProgramsShow) {
  const std::map<std::string, int> kw = keyword_table();
  ASSERT_FALSE(kw.empty());
  console::Folder dir;
  console::Result last;
  bool ran = false;
  const char* keep = std::getenv("DOCS_FIXTURES_TO");   // for writing pages: the inputs as built
  for (const Block& b : blocks_of(GetParam())) {
    const std::string where = GetParam().filename().string() + ":" + std::to_string(b.line_no);
    if (b.kind == "scanfile" || b.kind == "file") {
      ASSERT_EQ(b.args.size(), 1u) << where;
      if (b.kind == "scanfile") {
        dir.put(b.args[0], build_scan_file(b, kw));
      } else {
        std::string text;
        for (const std::string& l : b.lines) text += l + "\n";
        dir.put(b.args[0], text);
      }
      if (keep != nullptr) {
        const fs::path to = fs::path(keep) / GetParam().stem();
        fs::create_directories(to);
        fs::copy_file(dir.file(b.args[0]), to / b.args[0], fs::copy_options::overwrite_existing);
      }
    } else if (b.kind == "transcript") {
      ASSERT_GE(b.args.size(), 1u) << where;
      int status = 0;
      for (std::size_t k = 1; k < b.args.size(); ++k)
        if (b.args[k].rfind("status=", 0) == 0) status = std::stoi(b.args[k].substr(7));
      const Transcript t = transcript_of(b);
      const console::Result r = dir.run(b.args[0], t.input);
      EXPECT_FALSE(r.timed_out) << where;
      EXPECT_EQ(r.status, status) << where;
      // A run that ends well writes nothing on standard error; the page
      // shows what any other run writes there in a report block.
      if (status == 0) {
        EXPECT_EQ(r.err, "") << where;
      }
      std::string lf;
      EXPECT_TRUE(crlf_lines(r.out, lf)) << where;
      EXPECT_TRUE(console::same_bytes(t.expected, lf)) << where;
      last = r;
      ran = true;
    } else if (b.kind == "report") {
      ASSERT_TRUE(ran) << where << ": a report block needs a run before it";
      std::string lf;
      EXPECT_TRUE(crlf_lines(last.err, lf)) << where;
      std::string expected;
      for (const std::string& l : b.lines) expected += l + "\n";
      EXPECT_TRUE(console::same_bytes(expected, lf)) << where;
    } else if (b.kind == "output") {
      ASSERT_EQ(b.args.size(), 1u) << where;
      ASSERT_TRUE(dir.exists(b.args[0])) << where << ": " << b.args[0] << " was not written";
      const std::vector<std::uint8_t> bytes = dir.get(b.args[0]);
      std::string lf;
      EXPECT_TRUE(crlf_lines(std::string(bytes.begin(), bytes.end()), lf)) << where;
      std::string expected;
      for (const std::string& l : b.lines) expected += l + "\n";
      expected = std::regex_replace(expected, std::regex("\xE2\x90\x8C"), "\f");
      EXPECT_TRUE(console::same_bytes(expected, mask_stamps(lf))) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Manual, Page, ::testing::ValuesIn(pages()),
                         [](const ::testing::TestParamInfo<fs::path>& p) {
                           std::string n = p.param.stem().string();
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The scan file page names every header word with a meaning by the
// library's own keyword.
TEST(Manual, KeywordTableIsTheLibrarys) {
  const std::map<std::string, int> kw = keyword_table();
  std::set<int> seen;
  for (const auto& [key, word] : kw) {
    std::array<char, 6> lib{};
    scanlib::HDRKEY(lib, word);
    EXPECT_EQ(std::string(lib.data(), 6), key) << "word " << word;
    seen.insert(word);
  }
  for (int w = 65; w <= 192; ++w) {
    std::array<char, 6> lib{};
    scanlib::HDRKEY(lib, w);
    const std::string key(lib.data(), 6);
    if (key != "UNDEFD") {
      EXPECT_TRUE(seen.count(w)) << key << " (word " << w << ") is not on the page";
    }
  }
}

// Every message line and stop text written by a program or the library is
// on some page, with its number.
TEST(Manual, EveryMessageLineIsDocumented) {
  std::string all;
  for (const fs::path& p : pages()) all += read_text(p);
  const std::regex tagged(R"re("([A-Z][A-Z0-9 ]{4,8}[0-9]{2}>[^"\n]*)")re");
  const std::regex named(R"re(constexpr std::string_view (?:MSG|STOP|SAY)_\w+ = "([^"]+)")re");
  std::set<std::string> texts;
  for (const char* area : {"programs", "scanlib"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / area)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string src = read_text(e.path());
      for (const std::regex* re : {&tagged, &named})
        for (std::sregex_iterator it(src.begin(), src.end(), *re), end; it != end; ++it)
          texts.insert((*it)[1]);
    }
  }
  ASSERT_GT(texts.size(), 100u);
  for (std::string t : texts) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    EXPECT_NE(all.find(t), std::string::npos) << '"' << t << "\" is on no page of the manual";
  }
}

// The literal pieces of a printf format: the text between its conversions
// (%s, %d, %.*s), without the line end.
std::vector<std::string> format_pieces(std::string f) {
  static const std::regex conversion(R"(%[-0-9.*]*[sd]|\\r|\\n)");
  std::vector<std::string> pieces;
  std::sregex_token_iterator it(f.begin(), f.end(), conversion, -1), end;
  for (; it != end; ++it) {
    std::string p = *it;
    while (!p.empty() && p.back() == ' ') p.pop_back();
    while (!p.empty() && p.front() == ' ') p.erase(p.begin());
    if (p.size() > 2) pieces.push_back(p);
  }
  return pieces;
}

// Every "? " report the runtime and the programs can write is on the page of
// the common dialogue: the words of each failure, the kinds of statement the
// second line names, the words a routine puts together for a report, and
// the reports of the internal checks, read from the sources. So are the status numbers the runtime defines, in the six digits
// an IOSTAT line shows them with.
TEST(Manual, EveryReportAndStatusIsOnTheDialoguePage) {
  const std::string page = read_text(fs::path(DOCS_DIR) / "dialogue.md");
  struct Source {
    const char* what;
    std::regex re;
    bool routine = false;   // the report begins with the name of a routine
  };
  const std::vector<Source> sources = {
      // the words of a failure handed to the report
      {"io_fail", std::regex(R"re(io_fail\(\s*[^,()]+,\s*"([^"]+)")re")},
      // the reason of a faulty layout, after the words that begin its report
      {"layout_fail", std::regex(R"re(layout_fail\(\s*[^,()]+,\s*"([^"]+)")re")},
      {"layout words", std::regex(R"re(memcpy\(what,\s*"([^"]+)")re")},
      // the report of a status the runtime has no words for
      {"status words", std::regex(R"re(snprintf\(\s*text,[^"]*"([^"]+)")re")},
      // the kind of statement, the last argument of every report
      {"statement", std::regex(R"re((?:io_fail|io_fail_status|fail_status|layout_fail)\([^;]*,\s*"([^"]+)"\))re")},
      {"statement", std::regex(R"re([A-Z_]+_STATEMENT = "([^"]+)")re")},
      // the second line of every report
      {"report lines", std::regex(R"re(snprintf\(\s*report,[^"]*"\? [^"]*\? ([^"]+)")re")},
      // the internal checks, which write their line themselves
      {"internal check", std::regex(R"re(fprintf\(\s*stderr,\s*"\? ([^"]+)")re"), true},
  };
  // A failure whose words a routine puts together (io_fail(unit,
  // routine(...), ...)): the texts in that routine's body.
  const std::regex built(R"re(io_fail\(\s*[^,()]+,\s*(?:scanlib::)?([A-Za-z_]+)\()re");
  const std::regex literal(R"re("([^"]+)")re");
  std::map<std::string, std::string> sources_by_file;
  std::set<std::string> builders;
  std::map<std::string, std::set<std::string>> found;   // piece -> where
  std::string failure_words;
  for (const char* area : {"programs", "scanlib"}) {
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / area)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string src = read_text(e.path());
      const std::string file = e.path().filename().string();
      sources_by_file[e.path().string()] = src;
      for (std::sregex_iterator it(src.begin(), src.end(), built), end; it != end; ++it)
        builders.insert((*it)[1]);
      for (const Source& s : sources)
        for (std::sregex_iterator it(src.begin(), src.end(), s.re), end; it != end; ++it) {
          std::string text = (*it)[1];
          // A routine's name stands for whichever routine failed.
          if (s.routine) text = std::regex_replace(text, std::regex("^(%s|[a-z_]+): "), "");
          for (const std::string& p : format_pieces(text)) found[p].insert(file + " (" + s.what + ")");
        }
      // The words of the statuses the runtime names itself.
      const auto at = src.find("const char* failure_words(int ios) {");
      if (at != std::string::npos) failure_words = src.substr(at, src.find("\n}\n", at) - at);
    }
  }
  ASSERT_FALSE(failure_words.empty()) << "the runtime's words for a failure were not found";
  for (const std::string& name : builders) {
    bool defined = false;
    for (const auto& [path, src] : sources_by_file) {
      const std::regex head("\\b" + name + R"re(\([^;{]*\)\s*\{)re");
      std::smatch m;
      if (!std::regex_search(src, m, head)) continue;
      defined = true;
      const auto from = static_cast<std::size_t>(m.position(0) + m.length(0));
      const std::string body = src.substr(from, src.find("\n}\n", from) - from);
      for (std::sregex_iterator it(body.begin(), body.end(), literal), end; it != end; ++it)
        for (const std::string& p : format_pieces((*it)[1]))
          found[p].insert(fs::path(path).filename().string() + " (" + name + ")");
    }
    EXPECT_TRUE(defined) << "the routine " << name << " that puts a report's words together was not found";
  }
  const std::regex named(R"re(return "([^"]+)";)re");
  int words = 0;
  for (std::sregex_iterator it(failure_words.begin(), failure_words.end(), named), end; it != end; ++it) {
    found[(*it)[1]].insert("units.cpp (failure_words)");
    ++words;
  }
  EXPECT_GE(words, 6);
  EXPECT_GT(found.size(), 20u);
  for (const auto& [piece, where] : found)
    EXPECT_NE(page.find(piece), std::string::npos)
        << '"' << piece << "\" (" << *where.begin() << ") is not on dialogue.md";

  // The status numbers, as an IOSTAT line writes them (six digits), or as
  // they stand when negative.
  const std::string textio = read_text(fs::path(SOURCE_DIR) / "scanlib/dialog/textio.h");
  const std::regex status(R"(inline constexpr int (IOS_[A-Z_]+) = (-?\d+);)");
  int statuses = 0;
  for (std::sregex_iterator it(textio.begin(), textio.end(), status), end; it != end; ++it) {
    const int v = std::stoi((*it)[2]);
    char shown[16];
    std::snprintf(shown, sizeof shown, v < 0 ? "`%d`" : "`%06d`", v);
    EXPECT_NE(page.find(shown), std::string::npos)
        << (*it)[1] << " (" << shown << ") is not on dialogue.md";
    ++statuses;
  }
  EXPECT_GE(statuses, 5);
}

// The scan file page's recipe for making an input file (a Python script)
// writes every scan file the manual describes byte for byte as the tests'
// own writer does.
TEST(Manual, RecipeMakesTheSameScanFiles) {
  if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::string script;
  for (const Block& b : blocks_of(fs::path(DOCS_DIR) / "scan-file.md"))
    if (b.kind == "python" && b.args == std::vector<std::string>{"makescan.py"})
      for (const std::string& l : b.lines) script += l + "\n";
  ASSERT_FALSE(script.empty()) << "no makescan.py on the scan file page";
  const std::map<std::string, int> kw = keyword_table();
  console::Folder dir;
  dir.put("makescan.py", script);
  // One Python process runs the script once per description, as
  // "python3 makescan.py madeK.scn < descK.txt" would.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> expected;
  std::string driver =
      "import sys\ncode = compile(open('makescan.py').read(), 'makescan.py', 'exec')\n"
      "for k in range(1, int(sys.argv[1]) + 1):\n"
      "    sys.argv = ['makescan.py', 'made%d.scn' % k]\n"
      "    sys.stdin = open('desc%d.txt' % k)\n"
      "    exec(code, {'__name__': '__main__'})\n";
  for (const fs::path& p : pages()) {
    for (const Block& b : blocks_of(p)) {
      if (b.kind != "scanfile") continue;
      std::string desc;
      for (const std::string& l : b.lines) desc += l + "\n";
      const std::string k = std::to_string(expected.size() + 1);
      dir.put("desc" + k + ".txt", desc);
      expected.emplace_back(p.filename().string() + ":" + std::to_string(b.line_no),
                            build_scan_file(b, kw));
    }
  }
  dir.put("driver.py", driver);
  const std::string cmd =
      "cd '" + dir.path() + "' && python3 driver.py " + std::to_string(expected.size());
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int made = 0;
  for (const auto& [where, bytes] : expected) {
    ++made;
    EXPECT_TRUE(dir.get("made" + std::to_string(made) + ".scn") == bytes) << where;
  }
  EXPECT_GT(made, 5);
}

// Every program of the suite has a worked run somewhere in the manual.
TEST(Manual, EveryProgramHasAWorkedRun) {
  std::set<std::string> shown;
  for (const fs::path& p : pages())
    for (const Block& b : blocks_of(p))
      if (b.kind == "transcript" && !b.args.empty()) shown.insert(b.args[0]);
  const std::regex exe(R"(add_executable\(([A-Za-z0-9_-]+))");
  int programs = 0;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / "programs")) {
    if (e.path().filename() != "CMakeLists.txt") continue;
    const std::string text = read_text(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), exe), end; it != end; ++it) {
      ++programs;
      EXPECT_TRUE(shown.count((*it)[1])) << (*it)[1] << " has no worked run in the manual";
    }
  }
  EXPECT_EQ(programs, 18);
}

// The anchor a heading gets: lower case, letters, digits, blanks, hyphens
// and underscores kept, blanks made hyphens.
std::string slug(const std::string& heading) {
  std::string out;
  for (char c : heading) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_') out += static_cast<char>(std::tolower(u));
    else if (c == ' ') out += '-';
  }
  return out;
}

// Links between the pages lead to pages that exist, and to headings on them.
TEST(Manual, LinksLeadToPages) {
  const std::regex link(R"(\]\(([A-Za-z0-9_.-]+\.md)?(#[^)]*)?\))");
  for (const fs::path& p : pages()) {
    const std::string text = read_text(p);
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string file = (*it)[1].matched ? (*it)[1].str() : p.filename().string();
      const fs::path target = fs::path(DOCS_DIR) / file;
      if (!fs::exists(target)) {
        ADD_FAILURE() << p.filename() << " links to " << file;
        continue;
      }
      if (!(*it)[2].matched) continue;
      std::set<std::string> anchors;
      for (const std::string& l : split_lines(read_text(target))) {
        // A heading: one or more '#' and a blank (a "#ERROR" line is none).
        const std::size_t level = l.find_first_not_of('#');
        if (level != 0 && level != std::string::npos && l[level] == ' ')
          anchors.insert(slug(l.substr(level + 1)));
      }
      EXPECT_TRUE(anchors.count((*it)[2].str().substr(1)))
          << p.filename() << " links to " << file << (*it)[2].str() << ", a heading it does not have";
    }
  }
}

}  // namespace
