// numeric_test.cpp - the spectra fourierx stores, checked value by value
// against a direct DFT, in double precision, of the same prepared samples:
// the samples around the centre as loaded, mean removal, sample-spacing
// scaling, phase weighting and apodization, then the phase correction, band
// order, guard points and the stored range, all written out here without
// the program's FFT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fourierx/samples.h"
#include "scanlib/spectral/windows.h"

namespace {

using namespace fxsamples;
using cplx = std::complex<double>;

// The field order matters: one test fills a Case positionally. apod 0 means no apodization, and
// 1..5 select the KB windows. out_type 0, 1 and 2 answer LO, HI and RE. rep 0, 1 and 2 answer RE,
// IM and CMPLX.
struct Case {
  const char* what;
  int in_type;                      // QQDTYP of the input: 0, 1 or 2
  scanfix::Order order;
  std::int32_t len, cen;            // interferogram length and true centre
  std::int32_t hdr_cen;             // QQICEN written in the header
  std::int32_t alia;                // QQALIA of the input
  std::int32_t ismp;                // QQISMP (QQISUN 1, QQISLP 1)
  bool dc, delx;
  int apod;
  bool interp;
  int out_type, rep;
  std::optional<double> from, to;   // in bins: the answer is bin / K
  std::optional<std::int32_t> centre;
  std::int32_t nshort, nlong;
  std::optional<std::int32_t> nphase;
  int weight;                       // 0 FL, 1 ST, 2 RA
};

// The answers of a case. FROM and TO are given as bin numbers of the
// transform and turned into wavenumbers with the case's own K.
std::string answers_of(const Case& c, double k, std::size_t nscans) {
  // Builds the answers in question order. FROM and TO are printed with 17 significant digits so
  // bin / k reads back as the same double, and an unset value leaves its entry empty for the
  // default. Scans 1..nscans are asked for, and the final 0,0 ends the run.
  char buf[128];
  std::string a = "in.scn\nout.scn\n";
  a += c.dc ? "Y\n" : "N\n";
  a += c.delx ? "DELX\n" : "SMPL\n";
  a += std::to_string(c.apod) + "\n";
  a += c.interp ? "Y\n" : "N\n";
  a += std::string(c.out_type == 0 ? "LO" : c.out_type == 1 ? "HI" : "RE") + "\n";
  a += std::string(c.rep == 0 ? "RE" : c.rep == 1 ? "IM" : "CMPLX") + "\n";
  std::string range;
  if (c.from) {
    std::snprintf(buf, sizeof buf, "%.17g", *c.from / k);
    range += buf;
  }
  range += ",";
  if (c.to) {
    std::snprintf(buf, sizeof buf, "%.17g", *c.to / k);
    range += buf;
  }
  a += range + "\n";
  a += c.centre ? std::to_string(*c.centre) + "\n" : "\n";
  a += std::to_string(c.nshort) + "," + std::to_string(c.nlong) + "\n";
  a += c.nphase ? std::to_string(*c.nphase) + "\n" : "\n";
  a += std::string(c.weight == 0 ? "FL" : c.weight == 1 ? "ST" : "RA") + "\n";
  a += "1," + std::to_string(nscans) + "\n0,0\n";
  return a;
}

// Appends the scan of a case to FILE; LOADED = its samples as the program
// loads them (single reals with the file's scale exponent applied).
void append_case(std::vector<std::uint8_t>& file, const Case& c, std::vector<double>& loaded) {
  // The header centre and the true centre of the values are set separately, so a case can test the
  // centre answer. Integer scans store loaded values of x·2^(QQDSCL−15) for two bytes and
  // x·2^(QQDSCL−31) for four bytes, rounded to float: a two-byte 16384 with scale 1 loads as 1.0.
  // Single reals load as they are.
  scanfix::Header h = ifg_header(c.len, c.hdr_cen, 1);
  scanfix::word(h, QQALIA) = c.alia;
  scanfix::word(h, QQISMP) = c.ismp;
  const std::vector<double> v = ifg_values(c.len, c.cen, 7);
  loaded.clear();
  if (c.in_type == 0) {
    scanfix::word(h, QQDSCL) = 1;
    const auto s = as_i2(v, 1);
    for (auto x : s) loaded.push_back(static_cast<float>(std::ldexp(double(x), 1 - 15)));
    scanfix::append_scan(file, h, s, c.order);
  } else if (c.in_type == 1) {
    scanfix::word(h, QQDSCL) = -2;
    const auto s = as_i4(v, -2);
    for (auto x : s) loaded.push_back(static_cast<float>(std::ldexp(double(x), -2 - 31)));
    scanfix::append_scan(file, h, s, c.order);
  } else {
    const auto s = as_r4(v);
    for (auto x : s) loaded.push_back(x);
    scanfix::append_scan(file, h, s, c.order);
  }
}

// The argument of a window weighting as the weighting forms it.
float window_arg(std::int64_t i, std::int64_t icen, std::int64_t iwid) {
  // The factor 2/iwid is rounded to float, and so is the product. Samples iwid/2 either side of
  // icen reach ±1. A negative iwid mirrors the argument.
  const float f = static_cast<float>(2.0 / static_cast<double>(iwid));
  return static_cast<float>(static_cast<double>(i - icen) * static_cast<double>(f));
}

// Below −1 the weight is 0, above 1 it is 2, and between, the step (code 1) gives 1 and the ramp
// gives x + 1. Code 0 is never passed here.
double phase_weight(int code, float x) {
  if (x < -1.0f) return 0.0;
  if (x > 1.0f) return 2.0;
  return code == 1 ? 1.0 : x + 1.0;
}

// Every code other than 1..4 falls to the KB5 window. The callers pass 1..5.
float kb(int code, float x) {
  switch (code) {
    case 1: return scanlib::APKB1(x);
    case 2: return scanlib::APKB2(x);
    case 3: return scanlib::APKB3(x);
    case 4: return scanlib::APKB4(x);
    default: return scanlib::APKB5(x);
  }
}

// Bins 0..NH of the DFT of size N of the samples X(1..), sample CPOS at
// time 0 and sample CPOS - m at time N - m.
std::vector<cplx> dft(const std::vector<double>& x, std::int64_t cpos, std::int64_t n) {
  // Element i is sample i+1, at time t = i + 1 − cpos. Reducing k·t modulo n before forming the
  // angle keeps it exact: for n = 8, k = 3 and t = −2, m = 2. Each bin sums over all samples.
  const double pi = 3.14159265358979323846;
  std::vector<cplx> out(static_cast<std::size_t>(n / 2 + 1));
  for (std::int64_t k = 0; k <= n / 2; ++k) {
    cplx s = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::int64_t t = static_cast<std::int64_t>(i) + 1 - cpos;
      const std::int64_t m = ((k * t) % n + n) % n;
      s += x[i] * std::polar(1.0, -2.0 * pi * static_cast<double>(m) / static_cast<double>(n));
    }
    out[static_cast<std::size_t>(k)] = s;
  }
  return out;
}

// Returns the smallest power of two at or above v, for example 47 to 64, 64 to 64, and any v ≤ 1
// to 1.
std::int64_t pow2_above(std::int64_t v) {
  std::int64_t p = 1;
  while (p < v) p *= 2;
  return p;
}

// values holds the stored points in order, with real, imaginary or both per point. The integers
// are the header words a scan must carry.
struct Expected {
  std::vector<double> values;
  double peak;   // the largest magnitude of the stored points
  std::int32_t soff, slen, alia, nfft, resl, phcr, phsz, pwgt;
};

// For SHORT 16 and LONG 40 there are 55 samples, an apodization width of 79, NFFT 128 and nh 64.
Expected reference(const Case& c, const std::vector<double>& loaded) {
  const double pi = 3.14159265358979323846;
  const std::int64_t lo = std::min(c.nshort, c.nlong), hi = std::max(c.nshort, c.nlong);
  const std::int64_t npts = c.nshort + c.nlong - 1, napod = 2 * hi - 1, nsym = 2 * lo - 1;
  const std::int64_t nfft = pow2_above(napod) * (c.interp ? 2 : 1), nh = nfft / 2;
  // k turns a wavenumber into a bin. The defaults map to bins alia·nh and (alia+1)·nh, so b is the
  // band of FROM. For dx 1e-4 and NFFT 1024, k is 0.1024, and bin 512 gives b = 1.
  const double dx = c.ismp * 1e-10;
  const double k = static_cast<double>(nfft) * dx;
  const double from = c.from ? *c.from / k : c.alia / (2 * dx);
  const double to = c.to ? *c.to / k : (c.alia + 1) / (2 * dx);
  const std::int64_t b = std::llround(from * k) / nh;

  const std::int64_t cen = c.centre ? *c.centre : c.hdr_cen;
  // The longer side follows the centre's half of the interferogram. For centre 100 of 256 and
  // SHORT 16, x takes samples 86..140 of loaded, counted from 1, and cpos 16 marks sample 101.
  const std::int64_t before = 2 * cen < c.len ? c.nshort - 1 : c.nlong - 1;
  const std::int64_t first = cen - before + 1, cpos = before + 1;
  std::vector<double> x(loaded.begin() + (first - 1), loaded.begin() + (first - 1 + npts));

  if (c.dc) {
    double sum = 0;
    for (double v : x) sum += v;
    // The mean and dx are both rounded to float before use.
    const double mean = static_cast<float>(sum / static_cast<double>(npts));
    for (double& v : x) v -= mean;
  }
  if (c.delx)
    for (double& v : x) v *= static_cast<float>(dx);

  std::vector<cplx> ph;
  std::int64_t nphfft = 1;
  // The phase samples are the 2n − 1 around cpos under a KB5 window of that width. With n = 1
  // there is no phase spectrum, but the weighting below still applies.
  if (c.nphase) {
    const std::int64_t n = *c.nphase, nphz = 2 * n - 1;
    nphfft = pow2_above(nphz);
    if (n > 1) {
      std::vector<double> p;
      for (std::int64_t j = 1; j <= nphz; ++j)
        p.push_back(x[static_cast<std::size_t>(cpos - n + j - 1)] *
                    scanlib::APKB5(window_arg(j, n, nphz)));
      ph = dft(p, n, nphfft);
    }
    // If fewer samples precede the centre than follow it, the weight rises across the
    // interferogram; otherwise the negative width mirrors it. SHORT 20, LONG 6 and centre 100 give
    // before 19, 38 ≥ 25, so the width is −11.
    const std::int64_t width = 2 * before < npts ? nsym : -nsym;
    if (c.weight != 0)
      for (std::int64_t i = 1; i <= npts; ++i)
        x[static_cast<std::size_t>(i - 1)] *= phase_weight(c.weight, window_arg(i, cpos, width));
  }
  // The apodization window spans napod around cpos, whatever the weighting did.
  if (c.apod > 0)
    for (std::int64_t i = 1; i <= npts; ++i)
      x[static_cast<std::size_t>(i - 1)] *= kb(c.apod, window_arg(i, cpos, napod));

  std::vector<cplx> bins = dft(x, cpos, nfft);

  // Each of the r = nfft/nphfft bins between phase bins gets a rotation stepping linearly from the
  // previous phase to the next. The difference is first brought into [−π, π]. A zero phase bin
  // counts as phase 0. Bin 0 turns by 0, and bin nh is never turned. In case 2, 64/16 gives r = 4.
  if (!ph.empty() && nphfft < nfft) {
    // The phase of each phase bin, turned linearly across the bins between.
    const std::int64_t r = nfft / nphfft;
    double prev = 0;
    for (std::int64_t kk = 1; kk <= nphfft / 2; ++kk) {
      const cplx p = ph[static_cast<std::size_t>(kk)];
      const double phi = (p.real() == 0 && p.imag() == 0) ? 0.0 : std::atan2(p.imag(), p.real());
      double d = phi - prev;
      if (d > pi) d -= 2 * pi;
      else if (d < -pi) d += 2 * pi;
      const double step = d / static_cast<double>(r);
      for (std::int64_t j = 0; j < r; ++j)
        bins[static_cast<std::size_t>((kk - 1) * r + j)] *=
            std::polar(1.0, -(prev + static_cast<double>(j) * step));
      prev = phi;
    }
  } else if (!ph.empty()) {
    for (std::int64_t j = 1; j < nh; ++j) {
      const cplx p = ph[static_cast<std::size_t>(j)];
      if (std::abs(p) > 0) bins[static_cast<std::size_t>(j)] *= std::conj(p / std::abs(p));
    }
  }
  // In an odd band bin nh comes first, so the stored band runs upwards in wavenumber.
  if (b % 2 != 0) std::reverse(bins.begin(), bins.end());

  // Complex points 1..NH+17: 8 guards, bins 0..NH, 8 guards.
  std::vector<cplx> pts(static_cast<std::size_t>(nh + 18));
  for (std::int64_t kk = 0; kk <= nh; ++kk) pts[static_cast<std::size_t>(9 + kk)] = bins[static_cast<std::size_t>(kk)];
  for (std::int64_t m = 1; m <= 8; ++m) {
    pts[static_cast<std::size_t>(9 - m)] = std::conj(pts[static_cast<std::size_t>(9 + m)]);
    pts[static_cast<std::size_t>(9 + nh + m)] = std::conj(pts[static_cast<std::size_t>(9 + nh - m)]);
  }

  // The stored points: FROM and TO widened by the guard points.
  const std::int64_t i1 = std::llround(from * k) - b * nh + 9 - 8;
  const std::int64_t i2 = std::llround(to * k) - b * nh + 9 + 8;
  Expected e{};
  for (std::int64_t i = i1; i <= i2; ++i) {
    const cplx z = pts[static_cast<std::size_t>(i)];
    e.peak = std::max(e.peak, std::abs(z));
    if (c.rep != 1) e.values.push_back(z.real());
    if (c.rep != 0) e.values.push_back(z.imag());
  }
  e.soff = static_cast<std::int32_t>(b * nh - 8 + i1 - 1);
  e.slen = static_cast<std::int32_t>(i2 - i1 + 1);
  e.alia = static_cast<std::int32_t>(b);
  e.nfft = static_cast<std::int32_t>(nfft);
  // The resolution word holds the apodization width when phase points were given, and the sample
  // count otherwise.
  e.resl = static_cast<std::int32_t>(c.nphase ? napod : npts);
  e.phcr = c.nphase ? 1 : 0;
  e.phsz = c.nphase ? static_cast<std::int32_t>(2 * *c.nphase - 1) : 0;
  e.pwgt = c.nphase ? c.weight : 0;
  return e;
}

// Compares one stored scan with the reference of its case.
void check_scan(const Case& c, const scanfix::Scan& scan, const std::vector<double>& loaded) {
  SCOPED_TRACE(c.what);
  const scanfix::Header& h = scan.header;
  const Expected e = reference(c, loaded);

  EXPECT_EQ(scanfix::word(h, QQDKND), 1);
  EXPECT_EQ(scanfix::word(h, QQDTYP), c.out_type);
  EXPECT_EQ(scanfix::word(h, QQDREP), c.rep);
  EXPECT_EQ(scanfix::word(h, QQSOFF), e.soff);
  EXPECT_EQ(scanfix::word(h, QQSLEN), e.slen);
  EXPECT_EQ(scanfix::word(h, QQALIA), e.alia);
  EXPECT_EQ(scanfix::word(h, QQTSIZ), e.nfft);
  EXPECT_EQ(scanfix::word(h, QQSTSZ), e.nfft);
  EXPECT_EQ(scanfix::word(h, QQSSMP), c.ismp);
  EXPECT_EQ(scanfix::word(h, QQSSUN), 1);
  EXPECT_EQ(scanfix::word(h, QQSSLP), 1);
  EXPECT_EQ(scanfix::word(h, QQRESL), e.resl);
  EXPECT_EQ(scanfix::word(h, QQPHCR), e.phcr);
  EXPECT_EQ(scanfix::word(h, QQPHSZ), e.phsz);
  EXPECT_EQ(scanfix::word(h, QQPWGT), e.pwgt);
  EXPECT_EQ(scanfix::word(h, QQAPOD), c.apod);
  EXPECT_EQ(scanfix::word(h, QQNTRP), c.interp ? 1 : 0);
  EXPECT_EQ(scanfix::word(h, QQDXUN), c.delx ? 2 : 0);
  EXPECT_EQ(scanfix::word(h, QQTTYP), 2);
  EXPECT_EQ(scanfix::word(h, QQTSFT), 0);

  // The tolerance is 2e-6 of the peak magnitude, or one stored integer step (2^(scl−15) or
  // 2^(scl−31)) if larger; real output has no step. Only the worst difference is reported, with
  // its index.
  const std::vector<double> got = true_values(scan);
  ASSERT_EQ(got.size(), e.values.size());
  const double peak = e.peak;
  // Single-real rounding of the transform, or one step of an integer file.
  const std::int32_t scl = scanfix::word(h, QQDSCL);
  const double step = c.out_type == 0 ? std::ldexp(1.0, scl - 15)
                      : c.out_type == 1 ? std::ldexp(1.0, scl - 31) : 0.0;
  const double tol = std::max(2e-6 * peak, 1.01 * step);
  double worst = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::abs(got[i] - e.values[i]) > worst) {
      worst = std::abs(got[i] - e.values[i]);
      at = i;
    }
  }
  EXPECT_LE(worst, tol) << "worst at value " << at << ": " << got[at] << " against "
                        << e.values[at] << " (peak " << peak << ")";
}

// One run over a file holding one scan per case; the settings are those of
// the first case (the others differ only in their scans).
void check_run(const std::vector<Case>& cases) {
  // k comes from the first case alone, so every case of one run must share SHORT, LONG,
  // interpolation and ISMP, or the FROM and TO answers would mean other bins.
  const Case& c = cases.front();
  const std::int64_t napod = 2 * std::max(c.nshort, c.nlong) - 1;
  const std::int64_t nfft = pow2_above(napod) * (c.interp ? 2 : 1);
  const double k = static_cast<double>(nfft) * (c.ismp * 1e-10);

  console::Folder dir;
  std::vector<std::uint8_t> file;
  std::vector<std::vector<double>> loaded(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) append_case(file, cases[i], loaded[i]);
  dir.put("in.scn", file);
  const console::Result r = dir.run("fourierx", answers_of(c, k, cases.size()));
  ASSERT_EQ(r.status, 0) << r.out;
  // The run must write one output scan for each input scan, and check_scan matches them by
  // position.
  const auto scans = scanfix::split_scans(dir.get("out.scn"));
  ASSERT_EQ(scans.size(), cases.size()) << r.out;
  for (std::size_t i = 0; i < cases.size(); ++i) check_scan(cases[i], scans[i], loaded[i]);
}

constexpr auto LE = scanfix::Order::Native;
constexpr auto BE = scanfix::Order::Reverse;

TEST(FourierxSpectra, AgainstDirectDft) {
  // Each case runs alone. The last one, with dx 1e-4, gives NFFT 1024 and nh 512. FROM bin 512
  // falls in band 1, which is odd and so reversed, and TO bin 1024 ends the band.
  const Case cases[] = {
      {.what = "boxcar, two-byte in, single reals out, complex, the whole of band 0; a ramp answered "
               "without phase points weights nothing",
       .in_type = 0, .order = LE, .len = 256, .cen = 100, .hdr_cen = 100, .alia = 0, .ismp = ISMP,
       .dc = false, .delx = false, .apod = 0, .interp = false, .out_type = 2, .rep = 2, .from = {}, .to = {},
       .centre = {}, .nshort = 16, .nlong = 40, .nphase = {}, .weight = 2},
      {.what = "KB3 with DC removal and DELX, four-byte out, real part, phase interpolated, ramp",
       .in_type = 0, .order = LE, .len = 256, .cen = 100, .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = true,
       .delx = true, .apod = 3, .interp = false, .out_type = 1, .rep = 0, .from = 4.2, .to = 18.3,
       .centre = {}, .nshort = 8, .nlong = 24, .nphase = 8, .weight = 2},
      {.what = "KB5, four-byte in, two-byte out, imaginary part, band 1 reversed, phase bin by bin, step",
       .in_type = 1, .order = LE, .len = 256, .cen = 100, .hdr_cen = 100, .alia = 1, .ismp = ISMP,
       .dc = false, .delx = false, .apod = 5, .interp = false, .out_type = 0, .rep = 1, .from = {}, .to = {},
       .centre = {}, .nshort = 24, .nlong = 32, .nphase = 24, .weight = 1},
      {.what = "KB1, single reals in, interpolation, centre in the second half, flat weight", .in_type = 2,
       .order = LE, .len = 256, .cen = 200, .hdr_cen = 200, .alia = 0, .ismp = ISMP, .dc = true,
       .delx = false, .apod = 1, .interp = true, .out_type = 2, .rep = 2, .from = 3.1, .to = 60.2,
       .centre = {}, .nshort = 12, .nlong = 20, .nphase = 6, .weight = 0},
      {.what = "band 2 from FROM: even, not reversed", .in_type = 0, .order = LE, .len = 256, .cen = 100,
       .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = false, .delx = true, .apod = 2, .interp = false,
       .out_type = 2, .rep = 2, .from = 35.2, .to = 45.1, .centre = {}, .nshort = 16, .nlong = 16,
       .nphase = 4, .weight = 2},
      {.what = "SHORT above LONG, centre in the first half: the weights turn round", .in_type = 0,
       .order = LE, .len = 256, .cen = 100, .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = true,
       .delx = false, .apod = 2, .interp = false, .out_type = 2, .rep = 2, .from = {}, .to = {}, .centre = {},
       .nshort = 20, .nlong = 6, .nphase = 5, .weight = 2},
      {.what = "the same with the step weight", .in_type = 0, .order = LE, .len = 256, .cen = 100,
       .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = false, .delx = false, .apod = 0, .interp = false,
       .out_type = 2, .rep = 2, .from = {}, .to = {}, .centre = {}, .nshort = 20, .nlong = 6, .nphase = 5,
       .weight = 1},
      {.what = "phase points 1: weighted, not corrected", .in_type = 0, .order = LE, .len = 256, .cen = 100,
       .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = false, .delx = false, .apod = 4, .interp = false,
       .out_type = 2, .rep = 2, .from = {}, .to = {}, .centre = {}, .nshort = 6, .nlong = 20, .nphase = 1,
       .weight = 1},
      {.what = "foreign byte order; the centre answer replaces QQICEN", .in_type = 0, .order = BE, .len = 256,
       .cen = 120, .hdr_cen = 30, .alia = 0, .ismp = ISMP, .dc = true, .delx = true, .apod = 4,
       .interp = false, .out_type = 2, .rep = 2, .from = {}, .to = {}, .centre = 120, .nshort = 16,
       .nlong = 40, .nphase = 16, .weight = 2},
      {.what = "SHORT = LONG = 1 with interpolation: both bins are the sample", .in_type = 0, .order = LE,
       .len = 256, .cen = 100, .hdr_cen = 100, .alia = 0, .ismp = ISMP, .dc = false, .delx = false, .apod = 0,
       .interp = true, .out_type = 2, .rep = 2, .from = {}, .to = {}, .centre = {}, .nshort = 1, .nlong = 1,
       .nphase = {}, .weight = 0},
      {.what = "dx 1e-4, NFFT 1024, FROM 5000 in band 1, TO 10000", .in_type = 0, .order = LE, .len = 1100,
       .cen = 540, .hdr_cen = 540, .alia = 0, .ismp = 1000000, .dc = false, .delx = false, .apod = 3,
       .interp = false, .out_type = 2, .rep = 2, .from = 512.0, .to = 1024.0, .centre = {}, .nshort = 512,
       .nlong = 512, .nphase = 64, .weight = 2},
  };
  for (const Case& c : cases) check_run({c});
}

// Scans of one run whose centres lie in different halves of their
// interferograms put the SHORT samples on different sides: every scan must
// get the weights of its own side, also when the side changes back.
TEST(FourierxSpectra, CentreSideChangesFromScanToScan) {
  // In field order: two-byte, native order, length 256, centre 100, band 0, DC removal, DELX, KB3,
  // no interpolation, single reals, complex, defaults, SHORT 8, LONG 24, eight phase points, ramp.
  const Case first_half = {"centre in the first half", 0, LE, 256, 100, 100, 0, ISMP, true, true,
                           3, false, 2, 2, {}, {}, {}, 8, 24, 8, 2};
  Case second_half = first_half;
  second_half.what = "centre in the second half";
  second_half.cen = second_half.hdr_cen = 180;
  Case again = first_half;
  again.what = "centre in the first half again";
  again.cen = again.hdr_cen = 90;
  // The centre side changes from first to second half and back. The second run repeats this with
  // the step weight and KB5, starting from the second half.
  check_run({first_half, second_half, again});
  Case step = first_half;
  step.weight = 1;
  step.apod = 5;
  Case step_second = second_half;
  step_second.weight = 1;
  step_second.apod = 5;
  check_run({step_second, step, step_second});
}

}  // namespace
