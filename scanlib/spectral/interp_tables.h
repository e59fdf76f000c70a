// interp_tables.h - the coefficient tables of the sixteen-point interpolation
// kernels, private to interp.cpp.
//
// One sums table and one differences table per order. Row k belongs to pair
// k, the samples A(n-8+k) and A(n+9-k) that lie 8.5-k samples on either side
// of the centre of cell n; its four values c1..c4 define the cubic
// P_k(s) = c1 + s*(c2 + s*(c3 + s*c4)) in the squared offset s from the cell
// centre. The sums table multiplies the pair's sum, the differences table its
// difference. The values are single reals and are kept as single-real
// literals: every one is the shortest decimal that gives that single real, so
// the tables are bit-for-bit those the kernels were designed with.
#pragma once

#include <array>

namespace scanlib::interp_tables {

using Table = std::array<std::array<float, 4>, 8>;

// Value, pair sums
inline constexpr Table VALUE_SUMS = {{
    {{-6.1849394e-05f, 0.00026652767f, 6.3720756e-05f, -0.0005643483f}},
    {{0.0005867961f, -0.0026241988f, 0.00024830925f, 0.0034606708f}},
    {{-0.0029631061f, 0.013574105f, -0.0042018294f, -0.010812088f}},
    {{0.010535894f, -0.048995614f, 0.02205189f, 0.021587934f}},
    {{-0.029768428f, 0.139316f, -0.07398788f, -0.028191682f}},
    {{0.07288926f, -0.33855918f, 0.18261659f, 0.02189056f}},
    {{-0.17406595f, 0.7637828f, -0.26830012f, -0.007376142f}},
    {{0.6228473f, -0.52676034f, 0.14151138f, 0.0f}},
}};

// Value, pair differences
inline constexpr Table VALUE_DIFFS = {{
    {{-1.0030012e-05f, 0.0001328559f, -0.0002923232f, -0.00033687937f}},
    {{5.6478435e-05f, -0.001000408f, 0.00273809f, 0.0016115824f}},
    {{-7.6353535e-05f, 0.0035595414f, -0.012233933f, -0.00382995f}},
    {{-0.0005788896f, -0.0066648875f, 0.035041656f, 0.005482741f}},
    {{0.0046771932f, -0.0012491186f, -0.069727615f, -0.0046414803f}},
    {{-0.022517081f, 0.06805164f, 0.08940574f, 0.0018466924f}},
    {{0.10658421f, -0.41273156f, -0.056970023f, 0.0f}},
    {{-1.2344422f, 0.93852454f, 0.0f, 0.0f}},
}};

// First derivative, pair sums
inline constexpr Table SLOPE_SUMS = {{
    {{0.00060692173f, -0.000923179f, 0.0006776778f, -0.000891097f}},
    {{-0.005720482f, 0.008455085f, -0.0043838583f, 0.0033956645f}},
    {{0.028725777f, -0.041579045f, 0.01716386f, -0.005777213f}},
    {{-0.10153517f, 0.14363283f, -0.052046284f, 0.005457576f}},
    {{0.28444043f, -0.38658884f, 0.12600407f, -0.0022907928f}},
    {{-0.684167f, 0.84036297f, -0.22575465f, 0.0f}},
    {{1.5335165f, -1.16597f, 0.2571563f, 0.0f}},
    {{-1.055866f, 0.60260487f, -0.11877549f, 0.0f}},
}};

// First derivative, pair differences
inline constexpr Table SLOPE_DIFFS = {{
    {{7.3636324e-06f, -0.00015855567f, 0.0008906763f, -0.0023652264f}},
    {{-8.3120576e-05f, 0.0014443491f, -0.005001364f, 0.011313683f}},
    {{0.00050857436f, -0.007877928f, 0.016638016f, -0.0268835f}},
    {{-0.0022545042f, 0.03302355f, -0.046672214f, 0.03847903f}},
    {{0.008316185f, -0.11867672f, 0.13169861f, -0.03257002f}},
    {{-0.028827183f, 0.40319508f, -0.38409314f, 0.012956907f}},
    {{0.11557529f, -1.521579f, 0.89780784f, 0.0f}},
    {{-1.2451369f, 3.1525214f, -1.4058245f, 0.0f}},
}};

// Second derivative, pair sums
inline constexpr Table CURVE_SUMS = {{
    {{0.0006029326f, -0.002524543f, 0.00057027896f, 0.0022570798f}},
    {{-0.005696433f, 0.024081063f, -0.008644546f, -0.013431875f}},
    {{0.028649125f, -0.121166475f, 0.053575996f, 0.040158946f}},
    {{-0.101368785f, 0.4239956f, -0.20658194f, -0.075112306f}},
    {{0.28417465f, -1.1497636f, 0.564056f, 0.090513f}},
    {{-0.6838503f, 2.5100198f, -1.0665957f, -0.064953096f}},
    {{1.5332522f, -3.4891374f, 1.2428122f, 0.020589795f}},
    {{-1.0557626f, 1.8044928f, -0.5791997f, 0.0f}},
}};

// Second derivative, pair differences
inline constexpr Table CURVE_DIFFS = {{
    {{-0.000104312414f, -0.00075346546f, 0.0036671695f, -0.0021652924f}},
    {{0.0016042427f, 0.0030942678f, -0.021236252f, 0.004155381f}},
    {{-0.011450847f, -0.00050406676f, 0.07558461f, -0.004298813f}},
    {{0.05578631f, -0.05213418f, -0.18581651f, 0.0028214187f}},
    {{-0.21817863f, 0.32124066f, 0.31600416f, 0.0f}},
    {{0.77677226f, -1.2815799f, -0.34817898f, 0.0f}},
    {{-3.004172f, 3.3184595f, 0.1970821f, 0.0f}},
    {{6.260504f, -5.350443f, 0.0f, 0.0f}},
}};

}  // namespace scanlib::interp_tables
