// pickrecs-out - gathers ranges of the scans of one or more input scan files
// into one new output scan file, one input after another.
//
// The output stays open for the whole run; each input is read from its first
// scan and closed when its ranges end (a range starting at 0, or the end of
// that input), and the next input name is asked for until QUIT.
//
// An input that is the output file itself (the same file on the same device,
// whatever name reaches it) is refused like an input that cannot be opened:
// copying from it would keep appending the file to itself until the disk is
// full.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "programs/listing/copyscans.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"

namespace {

// The file a name reaches, taken as the open routines take it: without its
// leading and trailing blanks.
struct FileId {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

FileId file_id(std::string_view name) {
  const std::size_t a = name.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const std::size_t b = name.find_last_not_of(' ');
  const std::string path(name.substr(a, b - a + 1));
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino};
}

bool same_file(const FileId& x, const FileId& y) {
  return x.known && y.known && x.dev == y.dev && x.ino == y.ino;
}

}  // namespace

int main() {
  using namespace scanlib;
  using namespace pickrecs;

  Name fname;
  SCNHDR ihdr{};
  std::int32_t ierr = 0;

  BLKLIN(1);
  PROMPT(ASK_OUTPUT);
  GETLIN(fname, ierr);
  ERRSTP(ierr, MSG_OUTPUT);
  if (is_quit(fname)) stop_run(STOP_OK);
  OPFOUT(OUTPUT_UNIT, text(fname), ierr);
  ERRSTP(ierr, MSG_OUTPUT);
  const FileId output = file_id(text(fname));

  for (;;) {
    PROMPT(ASK_INPUT);
    GETLIN(fname, ierr);
    ERRSTP(ierr, MSG_INPUT);
    if (is_quit(fname)) break;
    ERRSTP(same_file(file_id(text(fname)), output) ? 1 : 0, MSG_INPUT);
    OPFINP(INPUT_UNIT, text(fname), ierr);
    ERRSTP(ierr, MSG_INPUT);
    std::int32_t curscn = 1;
    copy_ranges(ihdr, curscn);
    close_unit(INPUT_UNIT);
  }
  stop_run(STOP_OK);
}
