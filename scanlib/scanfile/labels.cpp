// labels.cpp - composition of unit labels from the unit codes of a header.
//
// Labels are composed in working texts of LBL_ESC_BUFLEN characters, long
// enough for the longest label the codes can produce (a ratio of two powered
// compound units is under a hundred characters with its escapes), so no step
// of a composition loses characters; only the copy into the caller's text
// variable cuts, and then N says how much was kept. Inputs are copied into a
// working text before any output is written, which is what lets an output
// share its storage with an input.
//
// Texts are compared as the operators' tools always compare them: the
// shorter one padded with blanks, so a label "1" equals "1   " but not "".
#include "scanlib/scanfile/labels.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace scanlib {
namespace {

// A label being composed.
struct Work {
  std::array<char, LBL_ESC_BUFLEN> t{};
  int n = 0;
  std::int32_t a = 1;

  void append(std::string_view s) {
    for (char c : s) {
      if (n < LBL_ESC_BUFLEN) t[static_cast<std::size_t>(n++)] = c;
    }
  }
  void append(const Work& w) { append(w.view()); }
  std::string_view view() const { return {t.data(), static_cast<std::size_t>(n)}; }
};

Work make(std::string_view s, std::int32_t atom) {
  Work w;
  w.append(s);
  w.a = atom;
  return w;
}

// The first N characters of an input text, N clipped to the text.
Work from(std::string_view t, std::int32_t n, std::int32_t atom) {
  std::size_t len = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), t.size());
  return make(t.substr(0, len), atom);
}

// Copies a label into the caller's variables, cut to the text's length.
void put(const Work& w, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  std::size_t len = std::min(static_cast<std::size_t>(w.n), text.size());
  std::copy_n(w.t.begin(), len, text.begin());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(len), text.end(), ' ');
  n = static_cast<std::int32_t>(len);
  iatom = w.a;
}

// Text comparison with the shorter text padded with blanks.
bool same(std::string_view x, std::string_view y) {
  std::size_t len = std::max(x.size(), y.size());
  for (std::size_t i = 0; i < len; ++i) {
    char cx = i < x.size() ? x[i] : ' ';
    char cy = i < y.size() ? y[i] : ' ';
    if (cx != cy) return false;
  }
  return true;
}
bool is_one(const Work& w) { return same(w.view(), "1"); }

// The superscript marks, spelt out once.
constexpr char SUP_BEGIN[] = {LBL_ESC, 'J', '\0'};
constexpr char SUP_END[] = {LBL_ESC, 'L', '\0'};
std::string_view sup_begin() { return {SUP_BEGIN, 2}; }
std::string_view sup_end() { return {SUP_END, 2}; }

Work unit_text(std::int32_t code, std::int32_t table) {
  Work w;
  w.a = 1;
  switch (table) {
    case 0:  // data Y unit
      switch (code) {
        case 0: w.append("ARB"); return w;
        case 1: w.append("VOLTS"); return w;
        case 2:
          w.append("PHOTONS/CM");
          w.append(sup_begin());
          w.append("2");
          w.append(sup_end());
          w.append("-SEC-SR");
          w.a = 0;
          return w;
        case 3:
          w.append("WATTS/CM");
          w.append(sup_begin());
          w.append("2");
          w.append(sup_end());
          w.append("-SR");
          w.a = 0;
          return w;
        default: break;
      }
      break;
    case 1:  // X unit
      switch (code) {
        case 0: w.append("SMP"); return w;
        case 1: w.append("SCM"); return w;
        case 2: w.append("CM"); return w;
        case 3: w.append("SEC"); return w;
        default: break;
      }
      break;
    case 2:  // spectrum sample unit
      switch (code) {
        case 0:
        case 1:
          w.append(code == 0 ? "SCM" : "CM");
          w.append(sup_begin());
          w.append("-1");
          w.append(sup_end());
          return w;
        case 2: w.append("HZ"); return w;
        default: break;
      }
      break;
    case 3:  // interferogram sample unit
      switch (code) {
        case 0: w.append("SCM"); return w;
        case 1: w.append("CM"); return w;
        case 2: w.append("SEC"); return w;
        default: break;
      }
      break;
    default:  // digit
      if (code >= 0 && code <= 9) {
        w.append(std::string_view(&"0123456789"[code], 1));
        return w;
      }
      break;
  }
  w.append("*");
  return w;
}

Work par(const Work& w) {
  if (w.a != 0) return w;
  Work r;
  r.append("(");
  r.append(w);
  r.append(")");
  r.a = 1;
  return r;
}

Work mul(const Work& w1, const Work& w2) {
  bool one1 = is_one(w1);
  bool one2 = is_one(w2);
  if (!one1 && !one2) {
    Work r;
    r.append(par(w1));
    r.append("-");
    r.append(par(w2));
    r.a = 0;
    return r;
  }
  if (one1 && !one2) return w2;
  if (!one1) return w1;
  return make("1", 1);
}

Work div(const Work& w1, const Work& w2) {
  if (same(w1.view(), w2.view())) return make("1", 1);
  if (is_one(w2)) return w1;
  Work r;
  if (is_one(w1)) {
    r.append("1/");
  } else {
    r.append(par(w1));
    r.append("/");
  }
  r.append(par(w2));
  r.a = 0;
  return r;
}

std::int64_t gcd64(std::int64_t a, std::int64_t b) {
  a = a < 0 ? -a : a;
  b = b < 0 ? -b : b;
  // Remainders instead of single subtractions: the same result, in a number
  // of steps that does not grow with the ratio of the two values.
  while (b != 0) {
    std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

Work digit(std::int64_t v) {
  return unit_text(v >= 0 && v <= 9 ? static_cast<std::int32_t>(v) : -1, 4);
}

Work powtxt(std::int32_t num, std::int32_t iden) {
  if (iden == 0) return make("*", 1);
  if (num == 0) return make("0", 1);
  std::int64_t g = gcd64(num, iden);
  std::int64_t a = std::llabs(num) / g;
  std::int64_t b = std::llabs(iden) / g;
  Work r = div(digit(a), digit(b));
  if ((num < 0) != (iden < 0)) {
    Work s;
    s.append("-");
    s.append(r);
    s.a = 0;
    return s;
  }
  return r;
}

// Returns false (and leaves OUT alone) when IDEN is 0.
bool powlbl(const Work& w, std::int32_t num, std::int32_t iden, Work& out) {
  if (iden == 0) return false;
  Work p = powtxt(num, iden);
  if (same(p.view(), "0") || is_one(w)) {
    out = make("1", 1);
  } else if (same(p.view(), "1")) {
    out = w;
  } else {
    Work r = par(w);
    r.append(sup_begin());
    r.append(p);
    r.append(sup_end());
    r.a = 1;
    out = r;
  }
  return true;
}

Work cmplbl(std::int32_t yu1, std::int32_t yp1, std::int32_t xu1, std::int32_t xp1,
            std::int32_t yu2, std::int32_t yp2, std::int32_t xu2, std::int32_t xp2,
            std::int32_t iden) {
  // A power over 0 has no meaning; such a label is unknown, like one with a
  // negative power.
  if (yp1 < 0 || xp1 < 0 || yp2 < 0 || xp2 < 0 || iden <= 0) return make("*", 1);
  auto cancel = [](std::int32_t u1, std::int32_t u2, std::int32_t& p1, std::int32_t& p2) {
    if (u1 != u2) return;
    if (p1 > p2) {
      p1 -= p2;
      p2 = 0;
    } else {
      p2 -= p1;
      p1 = 0;
    }
  };
  cancel(yu1, yu2, yp1, yp2);
  cancel(xu1, xu2, xp1, xp2);
  Work y1 = unit_text(yu1, 0);
  Work y2 = unit_text(yu2, 0);
  Work x1 = unit_text(xu1, 1);
  Work x2 = unit_text(xu2, 1);
  powlbl(y1, yp1, iden, y1);
  powlbl(y2, yp2, iden, y2);
  powlbl(x1, xp1, iden, x1);
  powlbl(x2, xp2, iden, x2);
  return div(mul(y1, x1), mul(y2, x2));
}

Work datlbl(const SCNHDR& ihdr, std::int32_t iden) {
  // The power words plus 1 wrap as the stored four-byte words would, so that
  // the largest word becomes a negative power.
  std::int32_t yp1 = wrap_add(hw(ihdr, QQDYPW), 1);
  std::int32_t xp1 = hw(ihdr, QQDKND) != DKND_IFG ? 1 : 0;
  std::int32_t yp2 = 0;
  std::int32_t xp2 = 0;
  if (hw(ihdr, QQDRAT) != 0) {
    yp2 = wrap_add(hw(ihdr, QQCYPW), 1);
    xp2 = xp1;
  }
  return cmplbl(hw(ihdr, QQDYUN), yp1, hw(ihdr, QQDXUN), xp1, hw(ihdr, QQCYUN), yp2,
                hw(ihdr, QQCXUN), xp2, iden);
}

Work lblesc(const Work& w, std::string_view sup, std::string_view sub) {
  Work r;
  bool esc = false;
  for (int i = 0; i < w.n; ++i) {
    char c = w.t[static_cast<std::size_t>(i)];
    if (!esc) {
      if (c == LBL_ESC) {
        esc = true;
      } else {
        r.append(std::string_view(&c, 1));
      }
      continue;
    }
    if (c == 'J') {
      r.append(sup);
      esc = false;
    } else if (c == 'L') {
      r.append(sub);
      esc = false;
    } else if (c == LBL_ESC) {
      r.append(std::string_view(&c, 1));
    } else {
      char pair[2] = {LBL_ESC, c};
      r.append(std::string_view(pair, 2));
      esc = false;
    }
  }
  r.a = w.a;
  return r;
}

}  // namespace

void YUNTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(unit_text(code, 0), text, n, iatom);
}
void XUNTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(unit_text(code, 1), text, n, iatom);
}
void SSUNTX(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(unit_text(code, 2), text, n, iatom);
}
void ISUNTX(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(unit_text(code, 3), text, n, iatom);
}
void DIGTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(unit_text(code, 4), text, n, iatom);
}

void DUNLBL(const SCNHDR& ihdr, std::int32_t iden, std::string_view sup, std::string_view sub,
            std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  // Finished in a working text first: the composed label, escapes included,
  // may be longer than the caller's variable while the finished one fits.
  put(lblesc(datlbl(ihdr, iden), sup, sub), text, n, iatom);
}

void SUNLBL(const SCNHDR& ihdr, std::string_view sup, std::string_view sub, std::span<char> text,
            std::int32_t& n, std::int32_t& iatom) {
  Work w;
  if (hw(ihdr, QQDKND) == DKND_IFG) {
    w = unit_text(hw(ihdr, QQISUN), 3);
  } else if (hw(ihdr, QQDKND) == DKND_SPT) {
    w = unit_text(hw(ihdr, QQSSUN), 2);
  } else {
    w = from({text.data(), text.size()}, n, iatom);
  }
  put(lblesc(w, sup, sub), text, n, iatom);
}

void DATLBL(const SCNHDR& ihdr, std::int32_t iden, std::span<char> text, std::int32_t& n,
            std::int32_t& iatom) {
  put(datlbl(ihdr, iden), text, n, iatom);
}

void CMPLBL(std::int32_t yu1, std::int32_t yp1, std::int32_t xu1, std::int32_t xp1,
            std::int32_t yu2, std::int32_t yp2, std::int32_t xu2, std::int32_t xp2,
            std::int32_t iden, std::span<char> text, std::int32_t& n, std::int32_t& iatom) {
  put(cmplbl(yu1, yp1, xu1, xp1, yu2, yp2, xu2, xp2, iden), text, n, iatom);
}

void POWLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::int32_t num,
            std::int32_t iden, std::span<char> t2, std::int32_t& n2, std::int32_t& iatom2) {
  Work out;
  if (powlbl(from(t, n, iatom), num, iden, out)) put(out, t2, n2, iatom2);
}

void POWTXT(std::int32_t num, std::int32_t iden, std::span<char> text, std::int32_t& n,
            std::int32_t& iatom) {
  put(powtxt(num, iden), text, n, iatom);
}

void MULLBL(std::string_view t1, std::int32_t n1, std::int32_t a1, std::string_view t2,
            std::int32_t n2, std::int32_t a2, std::span<char> t, std::int32_t& n,
            std::int32_t& iatom) {
  put(mul(from(t1, n1, a1), from(t2, n2, a2)), t, n, iatom);
}

void DIVLBL(std::string_view t1, std::int32_t n1, std::int32_t a1, std::string_view t2,
            std::int32_t n2, std::int32_t a2, std::span<char> t, std::int32_t& n,
            std::int32_t& iatom) {
  put(div(from(t1, n1, a1), from(t2, n2, a2)), t, n, iatom);
}

void PARLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::span<char> t2,
            std::int32_t& n2, std::int32_t& iatom2) {
  put(par(from(t, n, iatom)), t2, n2, iatom2);
}

void CPYLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::span<char> t2,
            std::int32_t& n2, std::int32_t& iatom2) {
  put(from(t, n, iatom), t2, n2, iatom2);
}

std::int64_t IGCD(std::int32_t i, std::int32_t j) { return gcd64(i, j); }

void LBLESC(std::span<char> text, std::int32_t& n, std::string_view sup, std::string_view sub) {
  std::int32_t iatom = 1;
  Work w = from({text.data(), text.size()}, n, iatom);
  put(lblesc(w, sup, sub), text, n, iatom);
}

}  // namespace scanlib
