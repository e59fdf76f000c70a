// elements.cpp - the Sun's and the Moon's mean elements, the lunar series,
// nutation and obliquity, and the illuminated fraction of the Moon.
//
// The Moon comes from the published low-precision lunar theory whose mean
// elements are polynomials in T from 1900 January 0.5: 50 periodic terms in
// longitude, 45 in latitude and a constant with 30 terms in parallax. Its
// coefficients are single-precision constants.

#include <array>
#include <cmath>
#include <cstdint>

#include "scanlib/ephemeris/ephconst.h"
#include "scanlib/ephemeris/ephemeris.h"

namespace scanlib {

using eph::PI;
using eph::single;

namespace {

// One periodic term: coefficient in degrees, then the multipliers of D, M,
// M' and F in its argument.
struct Term {
  // Stored in double, but series rounds it to the nearest single real before use.
  double coef;
  // Small signed multipliers. Every table uses only 0, ±1 or ±2 for m, so the eccentricity factor
  // in series covers each case that occurs.
  std::int8_t d, m, mp, f;
};

// Longitude terms, summed as sines; the result is in degrees.
constexpr std::array<Term, 50> kLongitude = {{
    {6.288750, 0, 0, 1, 0},    {1.274018, 2, 0, -1, 0},   {0.658309, 2, 0, 0, 0},
    {0.213616, 0, 0, 2, 0},    {-0.185596, 0, 1, 0, 0},   {-0.114336, 0, 0, 0, 2},
    {0.058793, 2, 0, -2, 0},   {0.057212, 2, -1, -1, 0},  {0.053320, 2, 0, 1, 0},
    {0.045874, 2, -1, 0, 0},   {0.041024, 0, -1, 1, 0},   {-0.034718, 1, 0, 0, 0},
    {-0.030465, 0, 1, 1, 0},   {0.015326, 2, 0, 0, -2},   {-0.012528, 0, 0, 1, 2},
    {-0.010980, 0, 0, -1, 2},  {0.010674, 4, 0, -1, 0},   {0.010034, 0, 0, 3, 0},
    {0.008548, 4, 0, -2, 0},   {-0.007910, 2, 1, -1, 0},  {-0.006783, 2, 1, 0, 0},
    {0.005162, -1, 0, 1, 0},   {0.005000, 1, 1, 0, 0},    {0.004049, 2, -1, 1, 0},
    {0.003996, 2, 0, 2, 0},    {0.003862, 4, 0, 0, 0},    {0.003665, 2, 0, -3, 0},
    {0.002695, 0, -1, 2, 0},   {0.002602, -2, 0, 1, -2},  {0.002396, 2, -1, -2, 0},
    {-0.002349, 1, 0, 1, 0},   {0.002249, 2, -2, 0, 0},   {-0.002125, 0, 1, 2, 0},
    {-0.002079, 0, 2, 0, 0},   {0.002059, 2, -2, -1, 0},  {-0.001773, 2, 0, 1, -2},
    {-0.001595, 2, 0, 0, 2},   {0.001220, 4, -1, -1, 0},  {-0.001110, 0, 0, 2, 2},
    {0.000892, -3, 0, 1, 0},   {-0.000811, 2, 1, 1, 0},   {0.000761, 4, -1, -2, 0},
    {0.000717, 0, -2, 1, 0},   {0.000704, -2, -2, 1, 0},  {0.000693, 2, 1, -2, 0},
    {0.000598, 2, -1, 0, -2},  {0.000550, 4, 0, 1, 0},    {0.000538, 0, 0, 4, 0},
    {0.000521, 4, -1, 0, 0},   {0.000486, -1, 0, 2, 0},
}};

// Latitude terms, summed as sines. Every F multiplier is odd (±1 or ±3). MOONEC scales the sum by
// omega1.
constexpr std::array<Term, 45> kLatitude = {{
    {5.128189, 0, 0, 0, 1},    {0.280606, 0, 0, 1, 1},    {0.277693, 0, 0, 1, -1},
    {0.173238, 2, 0, 0, -1},   {0.055413, 2, 0, -1, 1},   {0.046272, 2, 0, -1, -1},
    {0.032573, 2, 0, 0, 1},    {0.017198, 0, 0, 2, 1},    {0.009267, 2, 0, 1, -1},
    {0.008823, 0, 0, 2, -1},   {0.008247, 2, -1, 0, -1},  {0.004323, 2, 0, -2, -1},
    {0.004200, 2, 0, 1, 1},    {0.003372, -2, -1, 0, 1},  {0.002472, 2, -1, -1, 1},
    {0.002222, 2, -1, 0, 1},   {0.002072, 2, -1, -1, -1}, {0.001877, 0, -1, 1, 1},
    {0.001828, 4, 0, -1, -1},  {-0.001803, 0, 1, 0, 1},   {-0.001750, 0, 0, 0, 3},
    {0.001570, 0, -1, 1, -1},  {-0.001487, 1, 0, 0, 1},   {-0.001481, 0, 1, 1, 1},
    {0.001417, 0, -1, -1, 1},  {0.001350, 0, -1, 0, 1},   {0.001330, -1, 0, 0, 1},
    {0.001106, 0, 0, 3, 1},    {0.001020, 4, 0, 0, -1},   {0.000833, 4, 0, -1, 1},
    {0.000781, 0, 0, 1, -3},   {0.000670, 4, 0, -2, 1},   {0.000606, 2, 0, 0, -3},
    {0.000597, 2, 0, 2, -1},   {0.000492, 2, -1, 1, -1},  {0.000450, -2, 0, 2, -1},
    {0.000439, 0, 0, 3, -1},   {0.000423, 2, 0, 2, 1},    {0.000422, 2, 0, -3, -1},
    {-0.000367, 2, 1, -1, 1},  {-0.000353, 2, 1, 0, 1},   {0.000331, 4, 0, 0, 1},
    {0.000317, 2, -1, 1, 1},   {0.000306, 2, -2, 0, -1},  {-0.000283, 0, 0, 1, 3},
}};

// Mean parallax in degrees, about 0.95°. Like the term coefficients, it is rounded through
// single().
constexpr double kParallaxConstant = 0.950724;
// Parallax terms, summed as cosines and added to kParallaxConstant.
constexpr std::array<Term, 30> kParallax = {{
    {0.051818, 0, 0, 1, 0},    {0.009531, 2, 0, -1, 0},   {0.007843, 2, 0, 0, 0},
    {0.002824, 0, 0, 2, 0},    {0.000857, 2, 0, 1, 0},    {0.000533, 2, -1, 0, 0},
    {0.000401, 2, -1, -1, 0},  {0.000320, 0, -1, 1, 0},   {-0.000271, 1, 0, 0, 0},
    {-0.000264, 0, 1, 1, 0},   {-0.000198, 0, 0, -1, 2},  {0.000173, 0, 0, 3, 0},
    {0.000167, 4, 0, -1, 0},   {-0.000111, 0, 1, 0, 0},   {0.000103, 4, 0, -2, 0},
    {-0.000084, -2, 0, 2, 0},  {-0.000083, 2, 1, 0, 0},   {0.000079, 2, 0, 2, 0},
    {0.000072, 4, 0, 0, 0},    {0.000064, 2, -1, 1, 0},   {-0.000063, 2, 1, -1, 0},
    {0.000041, 1, 1, 0, 0},    {0.000035, 0, -1, 2, 0},   {-0.000033, -2, 0, 3, 0},
    {-0.000030, 1, 0, 1, 0},   {-0.000029, -2, 0, 0, 2},  {-0.000029, 0, 1, 2, 0},
    {0.000026, 2, -2, 0, 0},   {-0.000023, -2, 0, 1, 2},  {0.000019, 4, -1, -1, 0},
}};

// A missing term would be filled with zeros without a word.
static_assert(kLongitude.back().coef != 0 && kLatitude.back().coef != 0 &&
              kParallax.back().coef != 0);

// Sum of a series in degrees; terms with the Sun's anomaly M once carry the
// eccentricity factor E, twice E squared.
template <std::size_t N>
double series(const std::array<Term, N>& terms, bool cosine, double d, double m, double mp,
              double f, double e) {
  // Accumulates in double. Only the coefficients pass through single precision.
  double sum = 0.0;
  for (const Term& t : terms) {
    // The elements are in radians, so the argument is in radians too. For {1.274018, 2, 0, -1, 0}
    // the argument is 2D - M'.
    const double arg = t.d * d + t.m * m + t.mp * mp + t.f * f;
    double v = single(t.coef) * (cosine ? std::cos(arg) : std::sin(arg));
    // For example, {0.057212, 2, -1, -1, 0} is multiplied by E once. At T = 1, E = 1 - 0.002495 -
    // 0.00000752 = 0.99749748.
    if (t.m == 1 || t.m == -1) v = v * e;
    if (t.m == 2 || t.m == -2) v = v * e * e;
    sum = sum + v;
  }
  return sum;
}

// The Sun's mean anomaly, reduced (shared by SUNMN and MOONEC).
double sun_mean_anomaly(double t) {
  // Polynomial in radians, plus a small periodic term. Its argument matches s1 in MOONEC.
  double m = 6.256583575 + 628.3019466 * t - 2.617993878e-06 * t * t -
             5.759586532e-08 * t * t * t - 3.10319541e-05 * std::sin(0.893608577 + 0.352556508 * t);
  // For T < 0 (dates before 1900) m stays negative, because ANGRED keeps the sign.
  ANGRED(m);
  return m;
}

}  // namespace

namespace eph {

double apparent_sun_longitude(double l, double eqc, double om) {
  // The two constants are 0.00569° and 0.00479° in radians. om is the Moon's node as MOONEC
  // returns it.
  double lam = l + eqc - 9.930923443847735e-05 - 8.360127117052839e-05 * std::sin(om);
  ANGRED(lam);
  return lam;
}

double true_obliquity(double jde) {
  double eps0 = 0, deps = 0, dpsi = 0;
  // Each call runs SUNMN and the full lunar series inside NUTOBL. dpsi is computed but not used
  // here.
  NUTOBL(jde, eps0, deps, dpsi);
  double eps = eps0 + deps;
  ANGRED(eps);
  return eps;
}

}  // namespace eph

void SUNMN(double jde, double& l, double& m, double& eqc) {
  const double t = eph::centuries(jde);
  // In degrees, then turned into radians. At T = 0, l = 279.69668°, or about 4.8815 rad.
  l = (279.69668 + 36000.76892 * t + 0.0003025 * t * t) * PI / 180.0;
  ANGRED(l);
  m = sun_mean_anomaly(t);
  // The equation of the centre in degrees, from sines of m, 2m and 3m, turned into radians at the
  // end.
  eqc = ((1.91946 - 0.004789 * t - 0.000014 * t * t) * std::sin(m) +
         (0.020094 - 0.0001 * t) * std::sin(2.0 * m) + 0.000293 * std::sin(3.0 * m)) *
        PI / 180.0;
  ANGRED(eqc);
}

void MOONEC(double jde, double& lam, double& beta, double& par, double& lm, double& mm,
            double& d, double& f, double& om) {
  // The same T as SUNMN and NUTOBL, so all the elements refer to one instant.
  const double t = eph::centuries(jde);
  const double t2 = t * t, t3 = t2 * t;

  // Mean elements in radians. The node o decreases with T.
  double lp = 4.719966572 + 8399.709144 * t - 1.977458043e-05 * t2 + 3.316125579e-08 * t3;
  double mp = 5.16800034 + 8328.691104 * t + 0.0001604306648 * t2 + 2.513274123e-07 * t3;
  double dd = 6.121523941 + 7771.377194 * t - 2.506292806e-05 * t2 + 3.316125579e-08 * t3;
  double ff = 0.1963650568 + 8433.46629 * t - 5.604252228e-05 * t2 - 5.235987756e-09 * t3;
  double o = 4.523601515 - 33.7571461 * t + 3.626794186e-05 * t2 + 3.839724354e-08 * t3;

  // Additive terms.
  const double s1 = std::sin(0.893608577 + 0.352556508 * t);
  // s2 is added unchanged to all four arguments.
  const double s2 = 6.918485155e-05 * std::sin(6.048613056 + 2.31901898 * t - 0.0001601007976 * t2);
  const double so = std::sin(o);
  lp = lp + 4.066617157e-06 * s1 + s2 + 3.427826651e-05 * so;
  mp = mp + 1.425933999e-05 * s1 + s2 + 4.434881629e-05 * so;
  dd = dd + 3.509857126e-05 * s1 + s2 + 3.427826651e-05 * so;
  // This extra term has the same argument as the second cosine in omega1.
  ff = ff + s2 - 0.0004309392456 * so - 7.553785003e-05 * std::sin(o + 4.8005281 - 0.0401425728 * t);

  const double m = sun_mean_anomaly(t);
  // The arguments are reduced before they are copied out, so lm through om are the reduced mean
  // arguments without the periodic series.
  ANGRED(lp);
  ANGRED(mp);
  ANGRED(dd);
  ANGRED(ff);
  ANGRED(o);
  lm = lp;
  mm = mp;
  d = dd;
  f = ff;
  om = o;

  // E is the eccentricity factor applied by series to the terms in M.
  const double e = 1.0 - 0.002495 * t - 0.00000752 * t2;

  double dl = series(kLongitude, false, dd, m, mp, ff, e) * PI / 180.0;
  // dl is reduced on its own. Then lam is reduced again, because lp + dl can exceed one turn.
  ANGRED(dl);
  lam = lp + dl;
  ANGRED(lam);

  // Multiplies the latitude sum. It differs from 1 by at most about 0.00054.
  const double omega1 = 1.0 - 0.0004664 * std::cos(o) -
                        0.0000754 * std::cos(o + 4.800528049468994 - 0.0401425728 * t);
  beta = omega1 * series(kLatitude, false, dd, m, mp, ff, e) * PI / 180.0;
  ANGRED(beta);

  // The sum is in degrees before the final conversion, about 0.95° (0.0166 rad).
  par = (single(kParallaxConstant) + series(kParallax, true, dd, m, mp, ff, e)) * PI / 180.0;
  ANGRED(par);
}

void NUTOBL(double jde, double& eps0, double& deps, double& dpsi) {
  const double t = eph::centuries(jde);
  // In radians. At T = 0, eps0 = 0.4093198 rad, or about 23.4523°.
  eps0 = 0.40931975841522217 - 0.0002271109689 * t - 2.862339973e-08 * t * t +
         8.779006138e-09 * t * t * t;
  ANGRED(eps0);

  // The nutation series needs the Sun's mean l and m, and the Moon's mean L', M' and node o.
  double l = 0, m = 0, eqc = 0;
  SUNMN(jde, l, m, eqc);
  double lam = 0, beta = 0, par = 0, lp = 0, mp = 0, d = 0, f = 0, o = 0;
  MOONEC(jde, lam, beta, par, lp, mp, d, f, o);

  // Arc-seconds.
  const double ps = -(17.2327 + 0.01737 * t) * std::sin(o) - (1.2729 + 0.00013 * t) * std::sin(2.0 * l) +
                    0.2088 * std::sin(2.0 * o) - 0.2037 * std::sin(2.0 * lp) +
                    (0.1261 - 0.00031 * t) * std::sin(m) + 0.0675 * std::sin(mp) -
                    (0.0497 - 0.00012 * t) * std::sin(2.0 * l + m) - 0.0342 * std::sin(2.0 * lp - o) -
                    0.0261 * std::sin(2.0 * lp + mp) + 0.0214 * std::sin(2.0 * l - m) -
                    0.0149 * std::sin(2.0 * l - 2.0 * lp + mp) + 0.0124 * std::sin(2.0 * l - o) +
                    0.0114 * std::sin(2.0 * lp - mp);
  const double ep = (9.21 + 0.00091 * t) * std::cos(o) + (0.5522 - 0.00029 * t) * std::cos(2.0 * l) -
                    0.0904 * std::cos(2.0 * o) + 0.0884 * std::cos(2.0 * lp) +
                    0.0216 * std::cos(2.0 * l + m) + 0.0183 * std::cos(2.0 * lp - o) +
                    0.0113 * std::cos(2.0 * lp + mp) - 0.0093 * std::cos(2.0 * l - m) -
                    0.0066 * std::cos(2.0 * l - o);
  // Arc-seconds to radians: 17.2327 arc-seconds / 3600 × π / 180 ≈ 8.355e-05 rad.
  dpsi = ps / 3600.0 * PI / 180.0;
  deps = ep / 3600.0 * PI / 180.0;
}

// The elongation psi comes from the difference in longitude and from the latitude. The phase angle
// i is π - psi less a small correction in degrees, and k = (1 + cos i)/2. Near full Moon psi ≈ π,
// so i ≈ 0 and k ≈ 1. Near new Moon psi ≈ 0, so i ≈ π and k ≈ 0.
void MOONFR(double jde, double& k) {
  double lam = 0, beta = 0, par = 0, lp = 0, mp = 0, d = 0, f = 0, o = 0;
  MOONEC(jde, lam, beta, par, lp, mp, d, f, o);
  double l = 0, m = 0, eqc = 0;
  SUNMN(jde, l, m, eqc);
  // The Sun's apparent longitude is used, with the node o from the same MOONEC call.
  const double lams = eph::apparent_sun_longitude(l, eqc, o);
  // acos already gives 0 to π, so ANGRED leaves psi unchanged.
  double psi = std::acos(std::cos(lam - lams) * std::cos(beta));
  ANGRED(psi);
  // 0.1468° times sin psi, scaled by the Moon's and the Sun's anomaly factors, then turned into
  // radians.
  double i = PI - psi -
             (0.1468 * std::sin(psi) * (1.0 - 0.0549 * std::sin(mp)) / (1.0 - 0.0167 * std::sin(m))) *
                 PI / 180.0;
  ANGRED(i);
  // In the range 0 to 1 for any real i.
  k = (1.0 + std::cos(i)) / 2.0;
}

}  // namespace scanlib
