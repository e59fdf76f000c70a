// windows.h - the apodization windows and their instrument line shapes.
//
// The apodization code of a spectrum names the window that was multiplied
// into its interferogram before the transform: 0 the boxcar, 1 to 5 the
// Kaiser-Bessel windows of rising strength. For each code there is a window
// function of the interferogram position X (relative to the window's
// half-width, so the window covers -1 <= X <= 1), in the shape the window
// weighting APODR takes, and the matching line shape: the profile the window
// gives to an infinitely narrow line, as a function of the offset V from the
// line centre in units of the nominal resolution.
//
// Reports and ends: every function here gives a value for every argument;
// none writes a message or ends the process.
#pragma once

#include <cstdint>
#include <span>

namespace scanlib {

// Kaiser-Bessel parameters by code 1 to 5 (index code - 1), as single reals.
inline constexpr float KB_BETA[5] = {4.499914f, 7.2839975f, 9.892699f, 12.42304f, 14.9079685f};
// Line-shape factor F = 1/I0(beta).
inline constexpr float KB_ILSF[5] = {0.057208735f, 0.004558417f, 0.00039319f, 3.5187084e-05f,
                                     3.217937e-06f};
// beta squared by code 0 to 5 (0 for the boxcar); the line-shape zeros use it.
inline constexpr float KB_BETA2[6] = {0.0f, 20.249226f, 53.05662f, 97.8655f, 154.33194f,
                                      222.24753f};

// Windows: 1 inside |X| <= 1 for the boxcar; the Kaiser-Bessel windows from
// their cubic tables, with the end value kept for 1 <= |X| < 33/32 and 0
// beyond.
float APBOX(float x);
float APKB1(float x);
float APKB2(float x);
float APKB3(float x);
float APKB4(float x);
float APKB5(float x);

// Line shapes: half the cosine transform of the window over [-1, 1] at
// pi * V; ILSBOX is sin(pi V)/(pi V).
float ILSBOX(float v);
float ILSKB1(float v);
float ILSKB2(float v);
float ILSKB3(float v);
float ILSKB4(float v);
float ILSKB5(float v);

// sinh(sqrt(Z))/sqrt(Z), continued to Z < 0 as sin(sqrt(-Z))/sqrt(-Z): the
// kernel of every line shape.
float SINHC(float z);

// Many values at once, with the same bits as one at a time: OUT(i) =
// SINHC(Z(i)), and OUT(i) = the line shape of apodization code CODE at V(i)
// (ILSBOX for 0, ILSKB1 to ILSKB5 for 1 to 5; 0 for any other code). OUT
// must hold as many elements as the arguments; it may be Z itself.
void sinhc_many(std::span<const float> z, std::span<float> out);
void line_shapes(std::int32_t code, std::span<const float> v, std::span<float> out);

}  // namespace scanlib
