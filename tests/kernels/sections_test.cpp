// Fill, zero, add, subtract, multiply, divide and gather over array sections:
// which elements a section visits, in what order, and what each routine
// leaves there, for every element type and the complex pairs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "scanlib/kernels/kernels.h"

using namespace scanlib;

namespace {

// One section as a routine sees it: start I1, end I2 and step ISTEP, indexes from 1, with the
// elements the routine must visit. The rows show the rule: steps go from I1 towards I2 and stop
// before passing it. When the step points away from I2, as in (5, 4, 1) or (1, -1000, 1), nothing
// is visited. A step longer than the section, as in (5, 12, 100), still visits I1.
struct Section {
  std::int32_t i1, i2, istep;
  std::vector<int> visited;  // indexes from 1, in visiting order
};

// Sections over an array of 12 elements (or 12 pairs).
const std::vector<Section> kSections = {
    {1, 10, 3, {1, 4, 7, 10}},
    {1, 9, 3, {1, 4, 7}},
    {10, 1, -3, {10, 7, 4, 1}},
    {5, 4, 1, {}},
    {4, 5, -1, {}},
    {3, 3, 1, {3}},
    {3, 3, -1, {3}},
    {1, 12, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {12, 1, -1, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {2, 12, 5, {2, 7, 12}},
    {2, 11, 5, {2, 7}},
    {5, 12, 100, {5}},
    {12, 12, -7, {12}},
    {1, -1000, 1, {}},
};

// Every index in kSections lies in 1..12. This is the length of the real arrays, the gather
// destinations and the count of pairs in the complex tests.
constexpr int kLen = 12;

// A routine under test on an array of one element type, driven through
// double values that every type holds exactly, and the effect it should have
// on each visited element.
struct ElementRoutine {
  // Names the routine in failure messages.
  std::string name;
  // Takes the doubles, the section start, end and step, and leaves the routine's result in the
  // same doubles.
  std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> run;
  // Maps an element's old value to the value the routine should leave; it is applied only at
  // visited indexes.
  std::function<double(double)> effect;
};

// Wraps a routine that takes no value, such as the zero fills. It copies the doubles into an array
// of T, runs the routine on it and copies the result back. The conversions are exact because the
// ramp values and every effect's results are small integers or short binary fractions.
template <class T>
std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> on(
    void (*f)(std::span<T>, std::int32_t, std::int32_t, std::int32_t)) {
  return [f](std::vector<double>& v, std::int32_t i1, std::int32_t i2, std::int32_t s) {
    std::vector<T> a(v.begin(), v.end());
    f(a, i1, i2, s);
    v.assign(a.begin(), a.end());
  };
}

// The same wrapper for routines that take one value of the element type. The value is captured
// once, when the table is built.
template <class T>
std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> on(
    void (*f)(std::span<T>, std::int32_t, std::int32_t, std::int32_t, T), T value) {
  return [f, value](std::vector<double>& v, std::int32_t i1, std::int32_t i2, std::int32_t s) {
    std::vector<T> a(v.begin(), v.end());
    f(a, i1, i2, s, value);
    v.assign(a.begin(), a.end());
  };
}

// The effects must match each routine's sign rule: ADDI with -9 gives x - 9, while SUBI with -9
// gives x + 9. The divisors 4 and -8 have exact reciprocals, 0.25 and -0.125, so x / 4 and x / -8
// match here whether the routine divides or multiplies by the reciprocal.
std::vector<ElementRoutine> element_routines() {
  return {
      {"SETS", on<std::int16_t>(SETS, -7), [](double) { return -7.0; }},
      {"SETI", on<std::int32_t>(SETI, 123456789), [](double) { return 123456789.0; }},
      {"SETR", on<float>(SETR, 2.5f), [](double) { return 2.5; }},
      {"SETD", on<double>(SETD, -0.125), [](double) { return -0.125; }},
      {"ZERS", on<std::int16_t>(ZERS), [](double) { return 0.0; }},
      {"ZERI", on<std::int32_t>(ZERI), [](double) { return 0.0; }},
      {"ZERR", on<float>(ZERR), [](double) { return 0.0; }},
      {"ZERD", on<double>(ZERD), [](double) { return 0.0; }},
      {"ADDS", on<std::int16_t>(ADDS, 5), [](double x) { return x + 5; }},
      {"ADDI", on<std::int32_t>(ADDI, -9), [](double x) { return x - 9; }},
      {"ADDR", on<float>(ADDR, 0.5f), [](double x) { return x + 0.5; }},
      {"ADDD", on<double>(ADDD, 0.25), [](double x) { return x + 0.25; }},
      {"SUBS", on<std::int16_t>(SUBS, 5), [](double x) { return x - 5; }},
      {"SUBI", on<std::int32_t>(SUBI, -9), [](double x) { return x + 9; }},
      {"SUBR", on<float>(SUBR, 0.5f), [](double x) { return x - 0.5; }},
      {"SUBD", on<double>(SUBD, 0.25), [](double x) { return x - 0.25; }},
      {"MULR", on<float>(MULR, -2.0f), [](double x) { return -2 * x; }},
      {"MULD", on<double>(MULD, 0.5), [](double x) { return 0.5 * x; }},
      {"DIVR", on<float>(DIVR, 4.0f), [](double x) { return x / 4; }},
      {"DIVD", on<double>(DIVD, -8.0), [](double x) { return x / -8; }},
  };
}

// Element i holds 10 * i, so a change is visible everywhere.
std::vector<double> ramp(int n) {
  // Values 10, 20, ..., 10n are distinct and nonzero. A fill, a zero or a stray write to an
  // unvisited element therefore always changes what the comparison sees.
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = 10.0 * (i + 1);
  return v;
}

}  // namespace

// The expected array applies the effect exactly once at each visited index and leaves the rest
// alone. A skipped element, one visited twice or a write outside the section all fail the
// whole-array comparison.
TEST(Sections, EveryRealRoutineChangesExactlyTheVisitedElements) {
  for (const ElementRoutine& r : element_routines()) {
    for (const Section& s : kSections) {
      std::vector<double> a = ramp(kLen);
      std::vector<double> want = a;
      for (int i : s.visited) want[i - 1] = r.effect(want[i - 1]);
      r.run(a, s.i1, s.i2, s.istep);
      EXPECT_EQ(a, want) << r.name << " (" << s.i1 << ", " << s.i2 << ", " << s.istep << ")";
    }
  }
}

// The destination starts as -1 everywhere. Only the first visited.size() slots may change, and
// they must hold the source values in visiting order. Empty sections must leave every slot at -1.
TEST(Sections, GatherWritesTheVisitedElementsDenselyInVisitingOrder) {
  for (const Section& s : kSections) {
    const std::vector<double> src = ramp(kLen);
    std::vector<double> want(kLen, -1.0);
    for (std::size_t k = 0; k < s.visited.size(); ++k) want[k] = src[s.visited[k] - 1];
    const std::string where =
        "(" + std::to_string(s.i1) + ", " + std::to_string(s.i2) + ", " + std::to_string(s.istep) + ")";

    // The same expected doubles serve all four types, since -1 and the ramp values are exact in
    // each.
    std::vector<std::int16_t> as(src.begin(), src.end()), bs(kLen, -1);
    PAKS(as, s.i1, s.i2, s.istep, bs);
    EXPECT_EQ(std::vector<double>(bs.begin(), bs.end()), want) << "PAKS " << where;
    std::vector<std::int32_t> ai(src.begin(), src.end()), bi(kLen, -1);
    PAKI(ai, s.i1, s.i2, s.istep, bi);
    EXPECT_EQ(std::vector<double>(bi.begin(), bi.end()), want) << "PAKI " << where;
    std::vector<float> ar(src.begin(), src.end()), br(kLen, -1);
    PAKR(ar, s.i1, s.i2, s.istep, br);
    EXPECT_EQ(std::vector<double>(br.begin(), br.end()), want) << "PAKR " << where;
    std::vector<double> ad = src, bd(kLen, -1);
    PAKD(ad, s.i1, s.i2, s.istep, bd);
    EXPECT_EQ(bd, want) << "PAKD " << where;
  }
}

// The gather may write into its own source: element by element in visiting
// order, as the transform's packing of the points around the centre does.
TEST(Sections, GatherIntoItsOwnArrayFollowsVisitingOrder) {
  std::vector<float> a = {1, 2, 3, 4, 5, 6, 7, 8};
  // The write position never gets ahead of the read position: destination k reads source k + 2. So
  // the forward copy is correct, and the last two elements, 7 and 8, are never written.
  PAKR(a, 3, 8, 1, a);
  EXPECT_EQ(a, (std::vector<float>{3, 4, 5, 6, 7, 8, 7, 8}));
  std::vector<float> b = {1, 2, 3, 4, 5, 6, 7, 8};
  // Visits 8, 6, 4, 2. Writes a[0]=8, a[1]=6 and a[2]=4, then reads index 2, which now holds 6,
  // into a[3].
  PAKR(b, 8, 2, -2, b);
  // B(2) = A(6) lands on A(2) before A(2) is read for B(4).
  EXPECT_EQ(b, (std::vector<float>{8, 6, 4, 6, 5, 6, 7, 8}));
  // A destination two places further on re-reads what it wrote: the pattern
  // repeats, where a memmove would shift the whole run.
  std::vector<float> c = {1, 2, 3, 4, 5, 6, 7, 8};
  // The destination starts at c[2]. Step one copies c[0]=1 into c[2], step two copies c[1]=2 into
  // c[3], and step three reads c[2], which now holds 1. So 1, 2 repeats to the end.
  PAKR(c, 1, 6, 1, std::span<float>(c).subspan(2));
  EXPECT_EQ(c, (std::vector<float>{1, 2, 1, 2, 1, 2, 1, 2}));
}

// Minus zero is a value like any other, not a zero fill.
TEST(Sections, FillWithMinusZeroKeepsItsSign) {
  std::vector<float> a(5, 1.0f);
  // -0.0f compares equal to 0.0f, so the loop checks the sign bit as well.
  SETR(a, 1, 5, 1, -0.0f);
  for (float x : a) EXPECT_TRUE(x == 0.0f && std::signbit(x));
  std::vector<double> d(3, 1.0);
  // Only pair 1 is set: real part -0, imaginary part +0. d[2] keeps 1.0.
  CSETD(d, 1, 1, 1, {-0.0, 0.0});
  EXPECT_TRUE(std::signbit(d[0]));
  EXPECT_FALSE(std::signbit(d[1]));
  // The zero fill must write plus zero even over the minus zero just stored.
  ZERD(d, 1, 3, 1);
  for (double x : d) EXPECT_FALSE(std::signbit(x));
}

namespace {

using Pair = std::array<double, 2>;

// Like ElementRoutine, but the effect maps a whole (real, imaginary) pair.
struct ComplexRoutine {
  std::string name;
  std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> run;
  std::function<Pair(Pair)> effect;
};

// A pair routine without a value takes the same flat span of T as a real one, so the real wrapper
// serves unchanged.
template <class T>
std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> con(
    void (*f)(std::span<T>, std::int32_t, std::int32_t, std::int32_t)) {
  return on<T>(f);
}

// Wraps a routine whose value is a (real, imaginary) pair of T. It copies through an array of T as
// on does.
template <class T>
std::function<void(std::vector<double>&, std::int32_t, std::int32_t, std::int32_t)> con(
    void (*f)(std::span<T>, std::int32_t, std::int32_t, std::int32_t, std::array<T, 2>),
    std::array<T, 2> value) {
  return [f, value](std::vector<double>& v, std::int32_t i1, std::int32_t i2, std::int32_t s) {
    std::vector<T> a(v.begin(), v.end());
    f(a, i1, i2, s, value);
    v.assign(a.begin(), a.end());
  };
}

// The expected results stay exact in float: the ramp's first pair (10, 20) times (2, 3) gives (20
// - 60, 30 + 40) = (-40, 70). CMULD by (0, -1) sends x + yi to y - xi. CDIVR by (0, 2) multiplies
// by -0.5i, giving (0.5y, -0.5x).
std::vector<ComplexRoutine> complex_routines() {
  return {
      {"CSETS", con<std::int16_t>(CSETS, {3, -4}), [](Pair) { return Pair{3, -4}; }},
      {"CSETI", con<std::int32_t>(CSETI, {-1, 99}), [](Pair) { return Pair{-1, 99}; }},
      {"CSETR", con<float>(CSETR, {0.5f, 1.5f}), [](Pair) { return Pair{0.5, 1.5}; }},
      {"CSETD", con<double>(CSETD, {7, 8}), [](Pair) { return Pair{7, 8}; }},
      {"CZERS", con<std::int16_t>(CZERS), [](Pair) { return Pair{0, 0}; }},
      {"CZERI", con<std::int32_t>(CZERI), [](Pair) { return Pair{0, 0}; }},
      {"CZERR", con<float>(CZERR), [](Pair) { return Pair{0, 0}; }},
      {"CZERD", con<double>(CZERD), [](Pair) { return Pair{0, 0}; }},
      {"CADDS", con<std::int16_t>(CADDS, {1, -2}), [](Pair p) { return Pair{p[0] + 1, p[1] - 2}; }},
      {"CADDI", con<std::int32_t>(CADDI, {1, -2}), [](Pair p) { return Pair{p[0] + 1, p[1] - 2}; }},
      {"CADDR", con<float>(CADDR, {1, -2}), [](Pair p) { return Pair{p[0] + 1, p[1] - 2}; }},
      {"CADDD", con<double>(CADDD, {1, -2}), [](Pair p) { return Pair{p[0] + 1, p[1] - 2}; }},
      {"CSUBS", con<std::int16_t>(CSUBS, {1, -2}), [](Pair p) { return Pair{p[0] - 1, p[1] + 2}; }},
      {"CSUBI", con<std::int32_t>(CSUBI, {1, -2}), [](Pair p) { return Pair{p[0] - 1, p[1] + 2}; }},
      {"CSUBR", con<float>(CSUBR, {1, -2}), [](Pair p) { return Pair{p[0] - 1, p[1] + 2}; }},
      {"CSUBD", con<double>(CSUBD, {1, -2}), [](Pair p) { return Pair{p[0] - 1, p[1] + 2}; }},
      // (a + bi)(x + yi) = (ax - by) + (bx + ay)i
      {"CMULR", con<float>(CMULR, {2, 3}), [](Pair p) { return Pair{2 * p[0] - 3 * p[1], 3 * p[0] + 2 * p[1]}; }},
      {"CMULD", con<double>(CMULD, {0, -1}), [](Pair p) { return Pair{p[1], -p[0]}; }},
      // 1/(0 + 2i) = -0.5i; 1/(4 + 0i) = 0.25
      {"CDIVR", con<float>(CDIVR, {0, 2}), [](Pair p) { return Pair{0.5 * p[1], -0.5 * p[0]}; }},
      {"CDIVD", con<double>(CDIVD, {4, 0}), [](Pair p) { return Pair{0.25 * p[0], 0.25 * p[1]}; }},
  };
}

}  // namespace

TEST(Sections, EveryComplexRoutineChangesExactlyTheVisitedPairs) {
  for (const ComplexRoutine& r : complex_routines()) {
    for (const Section& s : kSections) {
      // Twice kLen doubles hold 12 pairs. Pair i occupies flat indexes 2i-2 and 2i-1, so the same
      // section table applies with pair indexes.
      std::vector<double> a = ramp(2 * kLen);
      std::vector<double> want = a;
      for (int i : s.visited) {
        // For example, visited pair 3 reads want[4] and want[5] and writes the effect back to
        // both.
        const Pair p = r.effect({want[2 * i - 2], want[2 * i - 1]});
        want[2 * i - 2] = p[0];
        want[2 * i - 1] = p[1];
      }
      r.run(a, s.i1, s.i2, s.istep);
      EXPECT_EQ(a, want) << r.name << " (" << s.i1 << ", " << s.i2 << ", " << s.istep << ")";
    }
  }
}

TEST(Sections, ComplexSectionTouchesOnlyItsPairs) {
  std::vector<float> a(10, 9.0f);
  // Pairs 2 and 3 are flat elements 3 to 6 (0-based a[2]..a[5]). The array's two leading and four
  // trailing values stay 9.
  CZERR(a, 2, 3, 1);
  EXPECT_EQ(a, (std::vector<float>{9, 9, 0, 0, 0, 0, 9, 9, 9, 9}));
  std::vector<float> b(8, 9.0f);
  CZERR(b, 1, 2, 1);
  EXPECT_EQ(b, (std::vector<float>{0, 0, 0, 0, 9, 9, 9, 9}));
}

TEST(Sections, ComplexGatherCopiesWholePairsDensely) {
  const std::vector<std::int32_t> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<std::int32_t> b(8, 0);
  // Visits pairs 5, 3 and 1, which are (9,10), (5,6) and (1,2). They are packed into b[0..5], and
  // b[6..7] keep their zeros.
  CPAKI(a, 5, 1, -2, b);
  EXPECT_EQ(b, (std::vector<std::int32_t>{9, 10, 5, 6, 1, 2, 0, 0}));
  const std::vector<double> d = {1, 2, 3, 4, 5, 6};
  std::vector<double> e(4, 0);
  // Pairs 2 and 3 of d are (3,4) and (5,6).
  CPAKD(d, 2, 3, 1, e);
  EXPECT_EQ(e, (std::vector<double>{3, 4, 5, 6}));
}

// A value argument is taken once on entry: an element of the section itself
// may be passed and the later elements still get its old value.
TEST(Sections, ValueArgumentIsReadBeforeAnyElementChanges) {
  std::vector<float> a = {1, 2, 3, 4};
  // a[0] is 1 at the call. After element 1 becomes 2, elements 2 to 4 still get +1, not +2.
  ADDR(a, 1, 4, 1, a[0]);
  EXPECT_EQ(a, (std::vector<float>{2, 3, 4, 5}));
  std::vector<double> c = {1, 2, 3, 4};
  // The value pair (1, 2) is built from c before the call, so pair 2 is multiplied by the old
  // first pair, not by -3+4i.
  CMULD(c, 1, 2, 1, {c[0], c[1]});
  // (1+2i)^2 = -3+4i, (1+2i)(3+4i) = -5+10i
  EXPECT_EQ(c, (std::vector<double>{-3, 4, -5, 10}));
}

TEST(Sections, IntegerSumsWrapAroundTheType) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Row {
    const char* what;
    // Runs the routine on a one-element section and returns the element widened to 64 bits. The
    // wrapped expected values then compare without further narrowing.
    std::function<std::int64_t()> got;
    std::int64_t want;
  };
  // Worked wraps: 30000 + 30000 = 60000, less 65536, gives -5536. 0 - (-32768) = 32768 wraps to
  // -32768. -1 - min = 2^31 - 1 = max, so that one does not wrap at all.
  const std::vector<Row> rows = {
      {"ADDS 32767 + 1", [] { std::vector<std::int16_t> a = {32767}; ADDS(a, 1, 1, 1, 1); return a[0]; }, -32768},
      {"ADDS -32768 + -1", [] { std::vector<std::int16_t> a = {-32768}; ADDS(a, 1, 1, 1, -1); return a[0]; }, 32767},
      {"ADDS 30000 + 30000", [] { std::vector<std::int16_t> a = {30000}; ADDS(a, 1, 1, 1, 30000); return a[0]; }, 60000 - 65536},
      {"SUBS -32768 - 1", [] { std::vector<std::int16_t> a = {-32768}; SUBS(a, 1, 1, 1, 1); return a[0]; }, 32767},
      {"SUBS 0 - -32768", [] { std::vector<std::int16_t> a = {0}; SUBS(a, 1, 1, 1, -32768); return a[0]; }, -32768},
      {"SUBS 5 - -32768", [] { std::vector<std::int16_t> a = {5}; SUBS(a, 1, 1, 1, -32768); return a[0]; }, 5 - 32768},
      {"ADDI max + 1", [] { std::vector<std::int32_t> a = {kMax}; ADDI(a, 1, 1, 1, 1); return a[0]; }, kMin},
      {"ADDI min + min", [] { std::vector<std::int32_t> a = {kMin}; ADDI(a, 1, 1, 1, kMin); return a[0]; }, 0},
      {"SUBI min - 1", [] { std::vector<std::int32_t> a = {kMin}; SUBI(a, 1, 1, 1, 1); return a[0]; }, kMax},
      {"SUBI 0 - min", [] { std::vector<std::int32_t> a = {0}; SUBI(a, 1, 1, 1, kMin); return a[0]; }, kMin},
      {"SUBI -1 - min", [] { std::vector<std::int32_t> a = {-1}; SUBI(a, 1, 1, 1, kMin); return a[0]; }, kMax},
      {"CADDS imaginary 32767 + 1", [] { std::vector<std::int16_t> a = {0, 32767}; CADDS(a, 1, 1, 1, {0, 1}); return a[1]; }, -32768},
      {"CSUBI real min - 1", [] { std::vector<std::int32_t> a = {kMin, 0}; CSUBI(a, 1, 1, 1, {1, 0}); return a[0]; }, kMax},
      {"CSUBS imaginary 0 - -32768", [] { std::vector<std::int16_t> a = {0, 0}; CSUBS(a, 1, 1, 1, {0, -32768}); return a[1]; }, -32768},
  };
  // Each lambda runs here, one row at a time.
  for (const Row& r : rows) EXPECT_EQ(r.got(), r.want) << r.what;
}

// Divide multiplies by the reciprocal rounded to the element type, which is
// not the same as dividing: 5 * (1/3 rounded) rounds up where 5/3 rounds down.
TEST(Sections, DivideMultipliesByTheRoundedReciprocal) {
  std::vector<float> a = {5.0f, 3.0f};
  // 1/3 rounded to float is slightly above a third, and five times it rounds up. 3 times the same
  // reciprocal comes back to exactly 1.
  DIVR(a, 1, 2, 1, 3.0f);
  EXPECT_EQ(a[0], 5.0f * (1.0f / 3.0f));
  EXPECT_NE(a[0], 5.0f / 3.0f);
  EXPECT_EQ(a[1], 1.0f);

  std::vector<double> d = {5.0};
  // In double the test pins the same reciprocal form: the result must equal 5 times 1/3 rounded.
  DIVD(d, 1, 1, 1, 3.0);
  EXPECT_EQ(d[0], 5.0 * (1.0 / 3.0));
}

TEST(Sections, DivideByZeroGivesInfinitiesAndGoesOn) {
  std::vector<float> a = {1.0f, -2.0f, 0.0f};
  // 1 and -2 become infinities of their own sign. 0 becomes not a number.
  DIVR(a, 1, 3, 1, 0.0f);
  EXPECT_TRUE(std::isinf(a[0]) && a[0] > 0);
  EXPECT_TRUE(std::isinf(a[1]) && a[1] < 0);
  EXPECT_TRUE(std::isnan(a[2]));
  std::vector<double> c = {1.0, 1.0, 2.0, 0.0};
  // Dividing by the zero pair leaves no component of either pair finite, including the pair that
  // holds 0.
  CDIVD(c, 1, 2, 1, {0.0, 0.0});
  for (double x : c) EXPECT_FALSE(std::isfinite(x));
}

// The complex product is formed in double precision and rounded once: with
// Z = (a, 1) and A = (a, a) for a = 1 + 2^-12 the real part a*a - a equals
// 2^-12 + 2^-24, exact in single precision, while a single-precision a*a
// loses the 2^-24.
TEST(Sections, ComplexProductIsRoundedOnceFromDouble) {
  // a*a = 1 + 2^-11 + 2^-24. That needs 24 fraction bits, one more than a single real has.
  const float a = 1.0f + std::ldexp(1.0f, -12);
  std::vector<float> v = {a, a};
  // (a + ai)(a + i) = (a*a - a) + (a + a*a)i.
  CMULR(v, 1, 1, 1, {a, 1.0f});
  EXPECT_EQ(v[0], std::ldexp(1.0f, -12) + std::ldexp(1.0f, -24));
  const double ad = a;
  // The imaginary part is likewise expected from double arithmetic rounded once to float.
  EXPECT_EQ(v[1], static_cast<float>(ad + ad * ad));
}

TEST(Sections, ComplexDivideBringsAValueBackToOne) {
  std::vector<double> d = {3.0, 4.0};
  // (3+4i)/(3+4i). The tolerance allows the rounding of a reciprocal-based quotient.
  CDIVD(d, 1, 1, 1, {3.0, 4.0});
  EXPECT_NEAR(d[0], 1.0, 1e-15);
  EXPECT_NEAR(d[1], 0.0, 1e-15);
  std::vector<float> f = {3.0f, -4.0f};
  // The single-precision case uses the conjugate, 3-4i, and a tolerance near one unit in the last
  // place of 1.0f.
  CDIVR(f, 1, 1, 1, {3.0f, -4.0f});
  EXPECT_NEAR(f[0], 1.0f, 2e-7f);
  EXPECT_NEAR(f[1], 0.0f, 2e-7f);
}
