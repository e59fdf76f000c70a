// scratch.h - a private scratch folder for one test program and whole-file
// reads, for tests that look at the bytes a unit left in a file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace scantest {

// Made on first use and removed when the test program ends normally.
inline const std::string& scratch_dir() {
  struct Dir {
    std::string path;
    Dir() {
      char tmpl[] = "/tmp/scantest_XXXXXX";
      const char* d = ::mkdtemp(tmpl);
      path = d ? d : "";
    }
    ~Dir() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir;
  return dir.path;
}

// A fresh path in the scratch folder (the file does not exist).
inline std::string scratch_path(const std::string& name) {
  std::string p = scratch_dir() + "/" + name;
  std::remove(p.c_str());
  return p;
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void put_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

}  // namespace scantest
