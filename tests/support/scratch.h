// scratch.h - scratch folders for the tests: a fresh folder under TMPDIR
// (/tmp when it is not set), removed with everything in it when the Dir
// goes, and whole-file reads and writes for the files the tests put there
// and look at.
//
//   scratch::Dir dir;                           // a folder for one test
//   scratch::write_text(dir.file("a.txt"), "x\r\n");
//   const scratch::Dir& all = scratch::shared();  // one for the test program
#pragma once

#include <string>
#include <string_view>

namespace scratch {

class Dir {
 public:
  Dir();
  ~Dir();
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;

  const std::string& path() const { return path_; }
  // The path of NAME in the folder.
  std::string file(std::string_view name) const;
  // The same, with any file of that name removed first.
  std::string fresh(std::string_view name) const;

 private:
  std::string path_;
};

// One folder shared by every test of the test program, made on first use and
// removed when the program ends normally.
const Dir& shared();

// Whole files as bytes held in a string.
std::string read_text(const std::string& path);
void write_text(const std::string& path, std::string_view bytes);

}  // namespace scratch
