// positions.cpp - sidereal time, equatorial, topocentric and horizontal
// positions of the Sun and the Moon, and the integer entry points.

#include <algorithm>
#include <cmath>

#include "scanlib/ephemeris/ephconst.h"
#include "scanlib/ephemeris/ephemeris.h"
#include "scanlib/kernels/convert.h"

namespace scanlib {

using eph::PI;
using eph::TWOPI;
using eph::single;

namespace {

constexpr double kArcsecPerRadian = 206264.80624709636;
constexpr double kEarthRadiusM = 6378140.0;
constexpr double kPolarRatio = 0.9966471868221031;  // b / a of the Earth's ellipsoid

// Right ascension and declination from ecliptic longitude and latitude.
void ecliptic_to_equatorial(double lam, double y, double sindec, double& ra, double& dec) {
  const double x = std::cos(lam);
  ra = eph::quadrant(std::atan(y / x), x, y);
  dec = std::asin(sindec);
  ANGRED(ra);
  ANGRED(dec);
}

}  // namespace

void GAST(double jde, double& theta) {
  double jd = 0, jd0 = 0;
  TDTOUT(jde, jd, jd0);
  const double t0 = (jd0 - 2415020.0) / 36525.0;
  const double ut = (jd - jd0) * 24.0;
  // Mean sidereal time at 0 h UT in turns, then the hours since.
  const double s0 = std::fmod(0.276919398 + 100.0021359 * t0 + 0.000001075 * t0 * t0, 1.0);
  double s = ut * single(1.0027379) + 24.0 * s0;
  // The equation of the equinoxes.
  double eps0 = 0, deps = 0, dpsi = 0;
  NUTOBL(jde, eps0, deps, dpsi);
  s = s + dpsi * 180.0 / PI / 15.0 * std::cos(eph::true_obliquity(jde));
  theta = s * TWOPI / 24.0;
  ANGRED(theta);
}

void SUNEQ(double jde, double& ra, double& dec, double& par) {
  const double eps = eph::true_obliquity(jde);
  double lam = 0, beta = 0, mpar = 0, lp = 0, mp = 0, d = 0, f = 0, om = 0;
  MOONEC(jde, lam, beta, mpar, lp, mp, d, f, om);
  double l = 0, m = 0, eqc = 0;
  SUNMN(jde, l, m, eqc);
  const double lams = eph::apparent_sun_longitude(l, eqc, om);
  ecliptic_to_equatorial(lams, std::cos(eps) * std::sin(lams), std::sin(eps) * std::sin(lams), ra,
                         dec);
  par = 4.26345151167726e-05;  // 8.794 arc-seconds
}

void MOONEQ(double jde, double& ra, double& dec, double& par) {
  double lam = 0, beta = 0, lp = 0, mp = 0, d = 0, f = 0, om = 0;
  MOONEC(jde, lam, beta, par, lp, mp, d, f, om);
  const double eps = eph::true_obliquity(jde);
  ecliptic_to_equatorial(
      lam, std::sin(lam) * std::cos(eps) - std::tan(beta) * std::sin(eps),
      std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lam), ra, dec);
}

void TOPEQ(double jde, double lat, double lon, double hgt, double par, double ra, double dec,
           double& ra2, double& dec2) {
  double theta = 0;
  GAST(jde, theta);
  const double phi = lat * PI / 180.0;
  const double h = theta - lon * PI / 180.0 - ra;
  // The site's geocentric position in Earth radii.
  const double u = std::atan(kPolarRatio * std::tan(phi));
  const double rc = std::cos(u) + (hgt / kEarthRadiusM) * std::cos(phi);
  const double rs = kPolarRatio * std::sin(u) + (hgt / kEarthRadiusM) * std::sin(phi);
  const double sp = std::sin(par);
  const double n = -rc * sp * std::sin(h);
  const double q = std::cos(dec) - rc * sp * std::cos(h);
  const double da = eph::quadrant(std::atan(n / q), q, n);
  ra2 = ra + da;
  dec2 = std::atan(((std::sin(dec) - rs * sp) * std::cos(da)) / q);
  ANGRED(ra2);
  ANGRED(dec2);
}

void EQTHZ(double jde, double lat, double lon, double ra, double dec, double& az, double& el) {
  double theta = 0;
  GAST(jde, theta);
  const double phi = lat * PI / 180.0;
  const double h = theta - lon * PI / 180.0 - ra;
  // Near the zenith or nadir rounding can carry the sine of the elevation
  // just past 1 in magnitude, and the arcsine would give no number at all.
  const double sinel =
      std::clamp(std::cos(h) * std::cos(phi) * std::cos(dec) + std::sin(dec) * std::sin(phi), -1.0, 1.0);
  el = std::asin(sinel);
  ANGRED(el);
  // A is measured from the south towards the west; AZ from the north.
  const double y = std::sin(h);
  const double x = std::sin(phi) * std::cos(h) - std::cos(phi) * std::tan(dec);
  double a = std::atan(y / x);
  ANGRED(a);
  a = eph::quadrant(a, x, y);
  az = a + PI;
  ANGRED(az);
}

void SUNHZ(double jde, double lat, double lon, double hgt, double& az, double& el,
           double& shad) {
  double ra = 0, dec = 0, par = 0, ra2 = 0, dec2 = 0;
  SUNEQ(jde, ra, dec, par);
  TOPEQ(jde, lat, lon, hgt, par, ra, dec, ra2, dec2);
  EQTHZ(jde, lat, lon, ra2, dec2, az, el);
  // Height above the site of the Earth's shadow, in kilometres.
  shad = el <= 0.0 ? (1.0 / std::cos(el) - 1.0) * single(6378.14) : 0.0;
}

void MOONHZ(double jde, double lat, double lon, double hgt, double& az, double& el) {
  double ra = 0, dec = 0, par = 0, ra2 = 0, dec2 = 0;
  MOONEQ(jde, ra, dec, par);
  TOPEQ(jde, lat, lon, hgt, par, ra, dec, ra2, dec2);
  EQTHZ(jde, lat, lon, ra2, dec2, az, el);
}

namespace {

// The common first step of SUNAE and MOONAE: dynamical time and the site.
void site_and_time(std::int32_t iday, std::int32_t imsec, std::int32_t ilat, std::int32_t ilon,
                   std::int32_t ihgt, double& jde, double& lat, double& lon, double& hgt) {
  // Day number 1 at 0 h is JD 1721425.5 (1 January of year 1).
  const double jd = static_cast<double>(imsec) / 86400000.0 + iday + 1721424.5;
  lat = static_cast<double>(ilat) / 3600.0;
  lon = static_cast<double>(ilon) / 3600.0;
  hgt = ihgt;
  UTTOTD(jd, jde);
}

// East flag: the azimuth lies from north through east up to, not
// including, south (648000 arc-seconds).
std::int32_t east_flag(std::int32_t iaz) { return iaz >= 0 && iaz < 648000 ? 1 : 0; }

}  // namespace

void SUNAE(std::int32_t iday, std::int32_t imsec, std::int32_t ilat, std::int32_t ilon,
           std::int32_t ihgt, std::int32_t& iaz, std::int32_t& iel, std::int32_t& ieast,
           std::int32_t& ishad) {
  iaz = iel = ieast = ishad = 0;
  double jde = 0, lat = 0, lon = 0, hgt = 0;
  site_and_time(iday, imsec, ilat, ilon, ihgt, jde, lat, lon, hgt);
  double az = 0, el = 0, shad = 0;
  SUNHZ(jde, lat, lon, hgt, az, el, shad);
  iaz = trunc_i4(az * kArcsecPerRadian);
  iel = trunc_i4(el * kArcsecPerRadian);
  // Below about -89.83 degrees the height passes the four-byte range and is
  // held at its largest value.
  ishad = trunc_i4(shad * 1000.0);
  ieast = east_flag(iaz);
}

void MOONAE(std::int32_t iday, std::int32_t imsec, std::int32_t ilat, std::int32_t ilon,
            std::int32_t ihgt, std::int32_t& iaz, std::int32_t& iel, std::int32_t& ieast,
            std::int32_t& ipct) {
  iaz = iel = ieast = ipct = 0;
  double jde = 0, lat = 0, lon = 0, hgt = 0;
  site_and_time(iday, imsec, ilat, ilon, ihgt, jde, lat, lon, hgt);
  double az = 0, el = 0;
  MOONHZ(jde, lat, lon, hgt, az, el);
  iaz = trunc_i4(az * kArcsecPerRadian);
  iel = trunc_i4(el * kArcsecPerRadian);
  double k = 0;
  MOONFR(jde, k);
  ipct = trunc_i4(k * 100.0);
  ieast = east_flag(iaz);
}

}  // namespace scanlib
