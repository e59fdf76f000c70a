// positions_test.cpp - nutation, sidereal time, the Sun's and the Moon's
// positions against published worked examples of the low-precision method,
// closed-form cases at the poles, and the integer entry points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "scanlib/ephemeris/ephemeris.h"

namespace {

using namespace scanlib;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

// Julian date of a calendar date and universal time in hours.
double jd_of(double y, double m, double d, double h) {
  double jd = 0;
  CALJD(y, m, d, h, jd);
  return jd;
}

// Dynamical time of a moment given in universal time, by the method's own
// Delta T, so that results can be compared with those published for UT.
double jde_of_ut(double y, double m, double d, double h) {
  double jde = 0;
  UTTOTD(jd_of(y, m, d, h), jde);
  return jde;
}

// Difference of two angles in radians, folded into (-pi, pi].
double angle_diff(double a, double b) {
  double d = std::fmod(a - b, 2 * kPi);
  if (d > kPi) d -= 2 * kPi;
  if (d <= -kPi) d += 2 * kPi;
  return d;
}

TEST(EphNutation, ObliquityAndNutationOf1987April10) {
  double eps0 = 0, deps = 0, dpsi = 0;
  NUTOBL(2446895.5, eps0, deps, dpsi);
  EXPECT_NEAR(eps0 / kArcsec, (23 * 60 + 26) * 60 + 27.407, 0.1);
  EXPECT_NEAR(deps / kArcsec, 9.443, 0.05);
  EXPECT_NEAR(dpsi / kArcsec, -3.788, 0.05);
}

TEST(EphSiderealTime, ApparentGreenwichSiderealTime) {
  struct Row {
    double y, m, d, h_ut;
    double theta_hours;
  };
  const Row rows[] = {
      {1987, 4, 10, 0.0, 13 + 10 / 60.0 + 46.1351 / 3600.0},
      {1987, 4, 10, 19 + 21 / 60.0, 8 + 34 / 60.0 + 56.853 / 3600.0},
  };
  for (const Row& r : rows) {
    double theta = 0;
    GAST(jde_of_ut(r.y, r.m, r.d, r.h_ut), theta);
    // 0.2 s of time: the 1900 sidereal-time polynomial of the method.
    EXPECT_NEAR(angle_diff(theta, r.theta_hours * 15 * kDeg) / kDeg * 240.0, 0.0, 0.2);
  }
}

TEST(EphSun, MeanElementsAndApparentPositionOf1992October13) {
  const double jde = 2448908.5;
  double l = 0, m = 0, eqc = 0;
  SUNMN(jde, l, m, eqc);
  EXPECT_NEAR(angle_diff(l, 201.80720 * kDeg) / kDeg, 0.0, 0.001);
  EXPECT_NEAR(angle_diff(m, 278.99397 * kDeg) / kDeg, 0.0, 0.01);
  EXPECT_NEAR(eqc / kDeg, -1.89732, 0.0005);

  double ra = 0, dec = 0, par = 0;
  SUNEQ(jde, ra, dec, par);
  EXPECT_NEAR(angle_diff(ra, 198.38083 * kDeg) / kDeg, 0.0, 0.002);
  EXPECT_NEAR(dec / kDeg, -7.78507, 0.001);
  EXPECT_NEAR(par / kArcsec, 8.794, 0.001);
}

TEST(EphMoon, EclipticPositionParallaxAndPhaseOf1992April12) {
  const double jde = 2448724.5;
  double lam = 0, beta = 0, par = 0, lm = 0, mm = 0, d = 0, f = 0, om = 0;
  MOONEC(jde, lam, beta, par, lm, mm, d, f, om);
  EXPECT_NEAR(angle_diff(lam, 133.162655 * kDeg) / kDeg, 0.0, 0.003);
  EXPECT_NEAR(beta / kDeg, -3.229126, 0.001);
  EXPECT_NEAR(par / kDeg, 0.991990, 0.0001);
  // The arguments of that date; the additive terms of this theory move
  // them by up to a few hundredths of a degree from the published ones.
  EXPECT_NEAR(angle_diff(lm, 134.290186 * kDeg) / kDeg, 0.0, 0.05);
  EXPECT_NEAR(angle_diff(mm, 5.150839 * kDeg) / kDeg, 0.0, 0.05);
  EXPECT_NEAR(angle_diff(d, 113.842309 * kDeg) / kDeg, 0.0, 0.05);
  EXPECT_NEAR(angle_diff(f, 219.889726 * kDeg) / kDeg, 0.0, 0.05);
  EXPECT_NEAR(angle_diff(om, 274.400656 * kDeg) / kDeg, 0.0, 0.05);

  double k = 0;
  MOONFR(jde, k);
  EXPECT_NEAR(k, 0.6786, 0.002);

  double ra = 0, dec = 0, par2 = 0;
  MOONEQ(jde, ra, dec, par2);
  // The published position includes the nutation in longitude (0.0046
  // degrees that day), which this method leaves out.
  EXPECT_NEAR(angle_diff(ra, 134.688470 * kDeg) / kDeg, 0.0, 0.01);
  EXPECT_NEAR(dec / kDeg, 13.768368, 0.003);
  EXPECT_EQ(par2, par);
}

TEST(EphTopocentric, ShiftMatchesTheSiteSeenAsAVector) {
  // The body at 1 / sin(par) equatorial radii, the site at (rho_c, rho_s)
  // on the meridian of hour angle 0; the topocentric direction is their
  // difference, whatever the hour angle and the side of the sky.
  const double jde = 2448724.5;
  double theta = 0;
  GAST(jde, theta);
  struct Row {
    double lat, lon, hgt, par, ha, dec;
  };
  const Row rows[] = {
      {.lat = 45, .lon = 10, .hgt = 0, .par = 0.0166, .ha = 0.7, .dec = 0.3},
      {.lat = 45, .lon = 10, .hgt = 0, .par = 0.0166, .ha = -0.7, .dec = 0.3},
      {.lat = -33, .lon = -150, .hgt = 2500, .par = 0.0170, .ha = 2.5, .dec = -0.4},
      {.lat = -33, .lon = -150, .hgt = 2500, .par = 0.0170, .ha = -2.5, .dec = 0.1},
      {.lat = 10, .lon = 100, .hgt = 0, .par = 0.0160, .ha = 3.1, .dec = 0.0},
      {.lat = 60, .lon = 0, .hgt = 0, .par = 4.26e-5, .ha = 1.2, .dec = 0.2},
  };
  for (const Row& r : rows) {
    const double phi = r.lat * kDeg;
    const double ra = theta - r.lon * kDeg - r.ha;
    const double u = std::atan(0.9966471868221031 * std::tan(phi));
    const double rc = std::cos(u) + r.hgt / 6378140.0 * std::cos(phi);
    const double rs = 0.9966471868221031 * std::sin(u) + r.hgt / 6378140.0 * std::sin(phi);
    const double dist = 1.0 / std::sin(r.par);
    const double x = dist * std::cos(r.dec) * std::cos(r.ha) - rc;
    const double y = dist * std::cos(r.dec) * std::sin(r.ha);
    const double z = dist * std::sin(r.dec) - rs;
    const double ha2 = std::atan2(y, x);
    const double dec2_expect = std::atan2(z, std::hypot(x, y));

    double ra2 = 0, dec2 = 0;
    TOPEQ(jde, r.lat, r.lon, r.hgt, r.par, ra, r.dec, ra2, dec2);
    EXPECT_NEAR(angle_diff(ra2, ra + (r.ha - ha2)), 0.0, 1e-9) << r.lat << " " << r.ha;
    EXPECT_NEAR(dec2, dec2_expect, 1e-9) << r.lat << " " << r.ha;
  }
}

TEST(EphHorizontal, VenusOverWashington) {
  // 1987 April 10, 19:21 UT; site 38°55'17" N, 77°03'56" W.
  const double jde = jde_of_ut(1987, 4, 10, 19 + 21 / 60.0);
  const double lat = 38 + 55 / 60.0 + 17 / 3600.0;
  const double lon = 77 + 3 / 60.0 + 56 / 3600.0;
  const double ra = (23 + 9 / 60.0 + 16.641 / 3600.0) * 15 * kDeg;
  const double dec = -(6 + 43 / 60.0 + 11.61 / 3600.0) * kDeg;
  double az = 0, el = 0;
  EQTHZ(jde, lat, lon, ra, dec, az, el);
  EXPECT_NEAR(az / kDeg, 68.0337 + 180.0, 0.002);
  EXPECT_NEAR(el / kDeg, 15.1249, 0.002);
}

TEST(EphHorizontal, PolesAndZenith) {
  // At a pole the elevation is the declination (south: its negative), and
  // the azimuth turns with the hour angle.
  const double jde = 2451545.0;
  double theta = 0;
  GAST(jde, theta);
  struct Row {
    double lat, lon, ra, dec;
  };
  const Row rows[] = {
      {90, 0, 1.0, 0.3},   {90, 45, 4.0, -0.2},  {90, -120, 5.5, 1.2},
      {-90, 0, 1.0, 0.3},  {-90, 10, 2.0, -1.0}, {-90, 170, 6.0, 0.0},
  };
  for (const Row& r : rows) {
    double az = 0, el = 0;
    EQTHZ(jde, r.lat, r.lon, r.ra, r.dec, az, el);
    EXPECT_NEAR(el, r.lat > 0 ? r.dec : -r.dec, 1e-9) << r.lat << " " << r.dec;
    EXPECT_GE(az, 0.0);
    EXPECT_LT(az, 2 * kPi);
    if (r.lat > 0) {
      const double h = theta - r.lon * kDeg - r.ra;
      EXPECT_NEAR(angle_diff(az, h + kPi), 0.0, 1e-9) << r.lon;
    }
  }
  // Straight overhead on the meridian the elevation is 90 degrees, not a
  // failed arcsine, for every declination.
  for (double dec = -89.0; dec <= 89.0; dec += 0.25) {
    const double lon = 30.0;
    double az = 0, el = 0;
    EQTHZ(jde, dec, lon, theta - lon * kDeg, dec * kDeg, az, el);
    ASSERT_FALSE(std::isnan(el)) << dec;
    EXPECT_NEAR(el / kDeg, 90.0, 1e-5) << dec;
  }
}

TEST(EphHorizontal, SunAndMoonAtThePoleStandAtTheirTopocentricDeclination) {
  const double jdes[] = {2451545.0, 2451700.3, 2452000.7, 2448724.5};
  for (double jde : jdes) {
    // Seen from the pole, the polar radius (0.99664719 equatorial radii)
    // above the centre, towards a body 1 / sin(par) equatorial radii away.
    const auto seen_from_pole = [](double dec, double par) {
      return std::atan((std::sin(dec) - 0.9966471868221031 * std::sin(par)) / std::cos(dec));
    };
    double ra = 0, dec = 0, par = 0, az = 0, el = 0, shad = 0;
    SUNEQ(jde, ra, dec, par);
    SUNHZ(jde, 90, 0, 0, az, el, shad);
    EXPECT_NEAR(el, seen_from_pole(dec, par), 1e-7) << jde;
    MOONEQ(jde, ra, dec, par);
    MOONHZ(jde, 90, 0, 0, az, el);
    EXPECT_NEAR(el, seen_from_pole(dec, par), 1e-7) << jde;
  }
}

// Day number of a Gregorian date (1 January 2000 is 730120).
std::int32_t day_number(int y, int m, int d) {
  // Days from 1 January 2000, by the civil-from-days method.
  const int yy = m <= 2 ? y - 1 : y;
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 730425 + 730120;  // 730425: 1 January 2000 from 1 March of year 0
}

TEST(EphEntryPoints, DayNumberAndMillisecondsAreTheUniversalTime) {
  // Greenwich, and a site in the south-west; morning, noon and night.
  struct Row {
    int y, m, d;
    std::int32_t imsec, ilat, ilon, ihgt;
  };
  const Row rows[] = {
      {.y = 2000, .m = 1, .d = 1, .imsec = 0, .ilat = 185317, .ilon = 0, .ihgt = 0},
      {.y = 2000, .m = 1, .d = 1, .imsec = 43200000, .ilat = 185317, .ilon = 0, .ihgt = 0},
      {.y = 2002, .m = 3, .d = 27, .imsec = 50709750, .ilat = 185317, .ilon = 0, .ihgt = 50},
      {.y = 1995, .m = 7, .d = 14, .imsec = 30000000, .ilat = -120000, .ilon = 250000, .ihgt = 2000},
      {.y = 2010, .m = 12, .d = 31, .imsec = 86399999, .ilat = 0, .ilon = -432000, .ihgt = 0},
  };
  for (const Row& r : rows) {
    const double jde = jde_of_ut(r.y, r.m, r.d, r.imsec / 3600000.0);
    const double lat = r.ilat / 3600.0, lon = r.ilon / 3600.0;

    std::int32_t iaz = 0, iel = 0, ieast = 0, ishad = 0, ipct = 0;
    SUNAE(day_number(r.y, r.m, r.d), r.imsec, r.ilat, r.ilon, r.ihgt, iaz, iel, ieast, ishad);
    double az = 0, el = 0, shad = 0;
    SUNHZ(jde, lat, lon, r.ihgt, az, el, shad);
    EXPECT_NEAR(iaz, az / kArcsec, 1.5) << r.y << " " << r.imsec;
    EXPECT_NEAR(iel, el / kArcsec, 1.5) << r.y << " " << r.imsec;
    EXPECT_NEAR(ishad, shad * 1000.0, 1.5) << r.y << " " << r.imsec;

    MOONAE(day_number(r.y, r.m, r.d), r.imsec, r.ilat, r.ilon, r.ihgt, iaz, iel, ieast, ipct);
    MOONHZ(jde, lat, lon, r.ihgt, az, el);
    EXPECT_NEAR(iaz, az / kArcsec, 1.5) << r.y << " " << r.imsec;
    EXPECT_NEAR(iel, el / kArcsec, 1.5) << r.y << " " << r.imsec;
  }
  EXPECT_EQ(day_number(2000, 1, 1), 730120);
  EXPECT_EQ(day_number(2002, 3, 27), 730936);
}

TEST(EphEntryPoints, FlagsShadowAndTruncationThroughADay) {
  // Every ten minutes of a day at a mid-latitude site: the east flag
  // follows the azimuth, elevations are truncated toward zero, and the
  // shadow height is 0 by day and grows with depth by night.
  const std::int32_t iday = day_number(2003, 7, 5);
  const std::int32_t ilat = 45 * 3600, ilon = -7 * 3600;
  int east = 0, west = 0, night = 0;
  for (std::int32_t ms = 0; ms < 86400000; ms += 600000) {
    std::int32_t iaz = 0, iel = 0, ieast = 0, ishad = 0;
    SUNAE(iday, ms, ilat, ilon, 0, iaz, iel, ieast, ishad);
    EXPECT_EQ(ieast, (iaz >= 0 && iaz < 648000) ? 1 : 0) << ms;
    EXPECT_GE(iaz, 0);
    EXPECT_LT(iaz, 1296000);
    double az = 0, el = 0, shad = 0;
    SUNHZ(jde_of_ut(2003, 7, 5, ms / 3600000.0), 45, -7, 0, az, el, shad);
    const double exact = el / kArcsec;
    EXPECT_LE(std::fabs(iel), std::fabs(exact) + 1e-6) << ms;
    EXPECT_NEAR(iel, exact, 1.0 + 1e-6) << ms;
    if (iel > 0) {
      EXPECT_EQ(ishad, 0) << ms;
    } else if (iel < 0) {
      ++night;
      EXPECT_NEAR(ishad, (1.0 / std::cos(el) - 1.0) * 6378140.0, 2.0) << ms;
    }
    (ieast ? east : west) += 1;
  }
  EXPECT_GT(east, 0);
  EXPECT_GT(west, 0);
  EXPECT_GT(night, 0);
}

TEST(EphEntryPoints, ShadowHeightBelowTheHorizon) {
  // The shadow height of an elevation of -10 degrees, then the Sun seen
  // from the south pole when its declination is about +10 degrees.
  EXPECT_EQ(std::trunc((1.0 / std::cos(10 * kDeg) - 1.0) * static_cast<double>(6378.14f) * 1000),
            98393.0);
  const double jde = jde_of_ut(2003, 4, 16, 12);
  double ra = 0, dec = 0, par = 0, az = 0, el = 0, shad = 0;
  SUNEQ(jde, ra, dec, par);
  SUNHZ(jde, -90, 0, 0, az, el, shad);
  EXPECT_NEAR(el, -dec, 10 * kArcsec);
  EXPECT_NEAR(dec / kDeg, 10.0, 0.5);
  EXPECT_NEAR(shad, (1.0 / std::cos(el) - 1.0) * 6378.14, 1e-3);
  EXPECT_NEAR(shad, 98.4, 10.0);
}

TEST(EphEntryPoints, ShadowHeightNearTheNadirIsHeldAtTheLargestValue) {
  // Sites near the point opposite the Sun: the Sun stands almost straight
  // below, and the shadow height leaves the four-byte range from about
  // -89.83 degrees on.
  const std::int32_t iday = day_number(2001, 12, 21);
  const std::int32_t imsec = 6 * 3600000;
  const double jde = jde_of_ut(2001, 12, 21, 6);
  double ra = 0, dec = 0, par = 0, theta = 0;
  SUNEQ(jde, ra, dec, par);
  GAST(jde, theta);
  // West longitude where the hour angle of the Sun is 180 degrees.
  double lon = angle_diff(theta - ra - kPi, 0.0) / kDeg;
  struct Row {
    double lat_offset;  // degrees from the antisolar latitude
    bool clamped;
  };
  const Row rows[] = {{0.0, true}, {0.1, true}, {0.15, true}, {0.2, false}, {0.5, false},
                      {5.0, false}};
  for (const Row& r : rows) {
    const double lat = -dec / kDeg + r.lat_offset;
    const auto ilat = static_cast<std::int32_t>(std::lround(lat * 3600));
    const auto ilon = static_cast<std::int32_t>(std::lround(lon * 3600));
    std::int32_t iaz = 0, iel = 0, ieast = 0, ishad = 0;
    SUNAE(iday, imsec, ilat, ilon, 0, iaz, iel, ieast, ishad);
    EXPECT_LT(iel, -(90 * 3600 - 6 * 3600)) << r.lat_offset;
    if (r.clamped) {
      EXPECT_EQ(ishad, std::numeric_limits<std::int32_t>::max()) << r.lat_offset;
    } else {
      EXPECT_GT(ishad, 0) << r.lat_offset;
      EXPECT_LT(ishad, std::numeric_limits<std::int32_t>::max()) << r.lat_offset;
      const double el = iel * kArcsec;
      EXPECT_NEAR(ishad / ((1.0 / std::cos(el) - 1.0) * 6378140.0), 1.0, 0.01) << r.lat_offset;
    }
  }
}

TEST(EphEntryPoints, IlluminatedPercentageAtThePhases) {
  struct Row {
    int y, m, d;
    double h_ut;
    int lo, hi;
  };
  const Row rows[] = {
      // full Moon (total eclipse): never rounds up to 100
      {.y = 2000, .m = 1, .d = 21, .h_ut = 4.73, .lo = 99, .hi = 99},
      // new Moon
      {.y = 2000, .m = 1, .d = 6, .h_ut = 18.23, .lo = 0, .hi = 0},
      // first quarter
      {.y = 2000, .m = 1, .d = 14, .h_ut = 13.57, .lo = 48, .hi = 52},
      // last quarter
      {.y = 2000, .m = 1, .d = 28, .h_ut = 7.95, .lo = 48, .hi = 52},
  };
  for (const Row& r : rows) {
    const auto ms = static_cast<std::int32_t>(r.h_ut * 3600000);
    std::int32_t iaz = 0, iel = 0, ieast = 0, ipct = -1;
    MOONAE(day_number(r.y, r.m, r.d), ms, 0, 0, 0, iaz, iel, ieast, ipct);
    EXPECT_GE(ipct, r.lo) << r.m << "-" << r.d;
    EXPECT_LE(ipct, r.hi) << r.m << "-" << r.d;
  }
}

}  // namespace
