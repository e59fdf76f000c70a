// make_seeds.cpp - writes the scan-file seeds of the fuzz corpus (small valid
// files in both byte orders, and one cut inside its last scan) with the
// tests' own byte-level writer. The text seeds are plain files kept as they
// are. Run from the repository top after changing a seed:
//   build-fuzz/fuzz/make_seeds tests/fuzz/corpus
#include <cstdint>
#include <string>
#include <vector>

#include "support/scanfixture.h"

namespace {

using scanfix::Header;
using scanfix::Order;
using scanfix::word;

// Trailing bytes: the harnesses take their choices from the end of an input.
void controls(std::vector<std::uint8_t>& f, std::uint8_t seed) {
  for (int k = 0; k < 48; ++k) f.push_back(static_cast<std::uint8_t>(seed + 37 * k));
}

Header spectrum(int rep) {
  Header h = scanfix::blank_header();
  word(h, 67) = 1;          // spectrum
  word(h, 68) = rep;
  word(h, 83) = 1;          // axis in CM
  word(h, 160) = 10000000;  // sample interval 1e-3 cm
  word(h, 161) = 1000;      // transform size: bins of 1 per cm
  word(h, 162) = 1;
  word(h, 163) = 1000;      // point 1 at 1000 per cm
  word(h, 164) = 200;
  return h;
}

Header interferogram() {
  Header h = scanfix::blank_header();
  word(h, 67) = 0;
  word(h, 145) = 6328;
  word(h, 146) = 1;
  word(h, 147) = -150;
  word(h, 148) = 300;
  word(h, 149) = 150;
  word(h, 139) = 1000;
  return h;
}

template <class T>
std::vector<T> ramp(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<T>(static_cast<int>(i * 37 % 2001) - 1000);
  return v;
}

void three_scans(std::vector<std::uint8_t>& f, Order o) {
  scanfix::append_scan(f, interferogram(), ramp<std::int16_t>(300), o);
  scanfix::append_scan(f, spectrum(0), ramp<std::int32_t>(200), o);
  scanfix::append_scan(f, spectrum(2), ramp<float>(400), o);
}

void save(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& f) {
  scanfix::write_file(dir + "/" + name, f);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string top = argc > 1 ? argv[1] : "tests/fuzz/corpus";
  for (Order o : {Order::Native, Order::Reverse}) {
    const std::string tag = o == Order::Native ? "native" : "reverse";
    std::vector<std::uint8_t> f;
    three_scans(f, o);
    controls(f, o == Order::Native ? 3 : 11);
    save(top + "/records", tag + "-three-scans", f);

    std::vector<std::uint8_t> cut;
    three_scans(cut, o);
    cut.resize(cut.size() - scanfix::REC);
    controls(cut, 5);
    save(top + "/records", tag + "-cut-last-scan", cut);

    std::vector<std::uint8_t> s;
    scanfix::append_scan(s, spectrum(2), ramp<float>(400), o);
    controls(s, o == Order::Native ? 1 : 9);
    save(top + "/load", tag + "-complex-spectrum", s);

    std::vector<std::uint8_t> r;
    scanfix::append_scan(r, spectrum(0), ramp<std::int16_t>(200), o);
    controls(r, 17);
    save(top + "/load", tag + "-spectrum", r);

    std::vector<std::uint8_t> i;
    scanfix::append_scan(i, interferogram(), ramp<std::int32_t>(300), o);
    controls(i, 23);
    save(top + "/load", tag + "-interferogram", i);
  }
  return 0;
}
