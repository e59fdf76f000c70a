// ephemeris.h - where the Sun and the Moon stand in the sky of a site, how
// far the Earth's shadow reaches above it, and how much of the Moon is lit.
//
// A low-precision solar and lunar ephemeris: mean elements as polynomials in
// Julian centuries T from JD 2415020.0 (1900 January 0.5), a lunar series of
// periodic terms, a short nutation series, apparent sidereal time, the
// topocentric parallax correction and the turn to horizontal coordinates.
//
// Conventions:
//   - JD is the Julian date of universal time, JDE that of dynamical time;
//   - angles are radians, and every angular result is reduced by ANGRED to
//     less than one turn in magnitude, keeping its sign;
//   - a site is its latitude LAT in degrees (north positive), its longitude
//     LON in degrees (positive west) and its height HGT in metres;
//   - azimuths run from north through east.
// SUNAE and MOONAE are the integer entry points: a day number and a time of
// day in milliseconds (the suite's calendar), a site in arc-seconds and
// metres, results in arc-seconds, metres and percent.
//
// Nothing is checked. The routines keep no state between calls. Reports and
// ends: no routine has an error flag, writes a message or ends the process;
// arguments outside their ranges give whatever the formulas give.
#pragma once

#include <cstdint>

namespace scanlib {

// Integer entry points (all outputs 0 before anything is computed). SUNAE:
// the Sun's azimuth IAZ and elevation IEL in arc-seconds (truncated), IEAST 1
// when 0 <= IAZ < 648000 (north through east, before south), and the
// Earth-shadow height ISHAD in metres (0 with the Sun above the horizon).
// MOONAE: the same for the Moon, with the illuminated percentage IPCT
// (truncated) in place of the shadow height.
void SUNAE(std::int32_t iday, std::int32_t imsec, std::int32_t ilat, std::int32_t ilon,
           std::int32_t ihgt, std::int32_t& iaz, std::int32_t& iel, std::int32_t& ieast,
           std::int32_t& ishad);
void MOONAE(std::int32_t iday, std::int32_t imsec, std::int32_t ilat, std::int32_t ilon,
            std::int32_t ihgt, std::int32_t& iaz, std::int32_t& iel, std::int32_t& ieast,
            std::int32_t& ipct);

// Horizontal positions; SHAD is the Earth-shadow height in kilometres.
void SUNHZ(double jde, double lat, double lon, double hgt, double& az, double& el,
           double& shad);
void MOONHZ(double jde, double lat, double lon, double hgt, double& az, double& el);

// Geocentric equatorial positions and horizontal parallaxes.
void SUNEQ(double jde, double& ra, double& dec, double& par);
void MOONEQ(double jde, double& ra, double& dec, double& par);

// The Moon's ecliptic longitude (mean equinox of date), latitude and
// parallax, with its arguments L', M', D, F and the node.
void MOONEC(double jde, double& lam, double& beta, double& par, double& lm, double& mm,
            double& d, double& f, double& om);
// Illuminated fraction of the Moon's disc, 0 to 1.
void MOONFR(double jde, double& k);
// The Sun's mean longitude, mean anomaly and equation of the centre.
void SUNMN(double jde, double& l, double& m, double& eqc);
// Mean obliquity, nutation in obliquity and in longitude.
void NUTOBL(double jde, double& eps0, double& deps, double& dpsi);
// Apparent Greenwich sidereal time.
void GAST(double jde, double& theta);

// Topocentric right ascension and declination from geocentric ones.
void TOPEQ(double jde, double lat, double lon, double hgt, double par, double ra, double dec,
           double& ra2, double& dec2);
// Azimuth and elevation from right ascension and declination.
void EQTHZ(double jde, double lat, double lon, double ra, double dec, double& az, double& el);

// Time scales: dynamical time from universal time and back; JD0 is the
// Julian date of the 0 h UT that precedes JD.
void UTTOTD(double jd, double& jde);
void TDTOUT(double jde, double& jd, double& jd0);

// Julian date of a calendar date (Julian calendar before 1582 October 15,
// Gregorian from then on) and back.
void CALJD(double y, double m, double d, double h, double& jd);
void JDCAL(double jd, double& y, double& m, double& d, double& h);

// Reduces A to less than one turn in magnitude, keeping its sign.
void ANGRED(double& a);

}  // namespace scanlib
