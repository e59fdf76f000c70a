// scratch.cpp - scratch folders and whole-file reads and writes.
#include "support/scratch.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace scratch {

// mkdtemp creates the folder and writes its name over the six X's in tmpl, which path_ then keeps;
// an unset or empty TMPDIR falls back to /tmp.
Dir::Dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/scantest-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder in " + tmpl);
  path_ = tmpl;
}

// The error_code form of remove_all keeps a failed removal from throwing out of the destructor.
Dir::~Dir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string Dir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string Dir::fresh(std::string_view name) const {
  std::string p = file(name);
  // Any failure here, such as no file of that name, is ignored.
  std::remove(p.c_str());
  return p;
}

const Dir& shared() {
  // Made on the first call and removed at process exit.
  static const Dir dir;
  return dir;
}

std::string read_text(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, std::string_view bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so it throws here too.
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace scratch
