// ephconst.h - constants and small helpers shared by the ephemeris routines
// (internal to scanlib/ephemeris).
#pragma once

namespace scanlib::eph {

inline constexpr double PI = 3.141592653589793;
inline constexpr double TWOPI = 6.283185307179586;

// A constant of the method given to single precision: the nearest single
// real to the decimal value, used as a double.
constexpr double single(double v) { return static_cast<double>(static_cast<float>(v)); }

// Julian centuries of 36525 days from JD 2415020.0 (1900 January 0.5).
inline double centuries(double jde) { return (jde - 2415020.0) / 36525.0; }

// Quadrant rule for alpha = arctan(y / x), which lies between -pi/2 and
// pi/2: move it into the quadrant of the point (x, y).
inline double quadrant(double alpha, double x, double y) {
  if (x > 0.0 && y < 0.0) return alpha + TWOPI;
  if (x < 0.0) return alpha + PI;
  return alpha;
}

// The ecliptic longitude of the Sun referred to the apparent equinox (the
// aberration and the node term), from its mean longitude, its equation of
// the centre and the longitude of the Moon's node; reduced.
double apparent_sun_longitude(double l, double eqc, double om);

// The true obliquity of the ecliptic: mean obliquity plus nutation, reduced.
double true_obliquity(double jde);

}  // namespace scanlib::eph
