/*
 * Measures how different two map colours look to a given eye. Each colour is dimmed by the
 * relief's light, decoded to linear light, passed through a vision matrix, converted to L*a*b* and
 * compared by CIEDE2000; seen_distance runs that chain and least_distance takes its minimum over
 * the checked cases. The order matters: the light scales the encoded bytes, while the matrices and
 * the XYZ conversion need linear values. Nothing is kept between calls.
 */
#include "map/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "map/map_raster.h"

namespace kestrova {

namespace {
using Matrix = std::array<std::array<double, 3>, 3>;

constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Machado et al. 2009, severity 1.0.
constexpr Matrix kProtan = {{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
// Each row of the three simulation matrices sums to 1 within rounding, so greys stay grey: here
// 0.367322 + 0.860646 - 0.227968 = 1.
constexpr Matrix kDeutan = {{{0.367322, 0.860646, -0.227968},
                             {0.280085, 0.672501, 0.047413},
                             {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan = {{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

double srgb_to_linear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

LinearRgb linear_of(Colour c) {
    return {srgb_to_linear(c.red / 255.0), srgb_to_linear(c.green / 255.0),
            srgb_to_linear(c.blue / 255.0)};
}

const Matrix& vision_matrix(Vision v) {
    switch (v) {
        case Vision::protan:
            return kProtan;
        case Vision::deutan:
            return kDeutan;
        case Vision::tritan:
            return kTritan;
        case Vision::normal:
            break;
    }
    // Normal vision ends here, and so would a value outside the enum, so a valid table is returned
    // on every path.
    return kIdentity;
}

LinearRgb seen_by(LinearRgb c, Vision v) {
    const Matrix& m = vision_matrix(v);
    const auto row = [&](int r) {
        // Negative and above-one coefficients push saturated colours out of range: pure green seen
        // by protan gives red 1.052583, cut to 1, and blue -0.048116, raised to 0.
        return clamp01(m[r][0] * c.red + m[r][1] * c.green + m[r][2] * c.blue);
    };
    return {row(0), row(1), row(2)};
}

Lab lab_of(LinearRgb c) {
    // sRGB's primaries to XYZ, over the D65 white.
    const double x = (0.4124564 * c.red + 0.3575761 * c.green + 0.1804375 * c.blue) / 0.95047;
    const double y = 0.2126729 * c.red + 0.7151522 * c.green + 0.0721750 * c.blue;
    const double z = (0.0193339 * c.red + 0.1191920 * c.green + 0.9503041 * c.blue) / 1.08883;
    constexpr double delta = 6.0 / 29.0;
    const auto f = [](double t) {
        // The straight line replaces the cube root near black and meets it at delta cubed, where
        // both give 6/29. Black gives 4/29, so its l is 116 * 4/29 - 16 = 0.
        return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double c_mean = (c1 + c2) / 2;
    const double c7 = std::pow(c_mean, 7);
    // Adding 25^7 keeps the divisor above zero for two greys; g is then 0.5, and it falls towards
    // 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const auto hue = [](double b, double a) {
        // A grey has no hue; 0 is a neutral value that the mean hue below relies on.
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);

    const double dl = y.l - x.l;
    const double dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        // Takes the shorter way round the circle: hues 350 and 10 differ by -340, which becomes
        // 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double d_big_h = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double l_mean = (x.l + y.l) / 2;
    const double cp_mean = (cp1 + cp2) / 2;
    double h_mean = h1 + h2;
    // When either colour is grey its hue is 0, so the plain sum is already the other colour's hue
    // and must not be halved. Otherwise the mean lies on the shorter arc: 350 and 10 give (360 -
    // 360) / 2 = 0, not 180.
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            h_mean /= 2;
        else if (h1 + h2 < 360)
            h_mean = (h1 + h2 + 360) / 2;
        else
            h_mean = (h1 + h2 - 360) / 2;
    }
    const double t =
        1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
        0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
    const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cp7 = std::pow(cp_mean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (l_mean - 50) * (l_mean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    // d_theta peaks at a mean hue of 275 and fades quickly away from it, so this chroma and hue
    // cross term matters only among blues.
    const double rt = -std::sin(radians(2 * d_theta)) * rc;
    const double tl = dl / sl, tc = dc / sc, th = d_big_h / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

Colour lit(Colour c, uint8_t light) {
    const auto shade = [light](uint8_t channel) {
        // The product needs more than 8 bits, up to 255 * 255. Light 174 turns a channel of 255
        // into 174.
        return uint8_t(divide_by_255(uint32_t(channel) * light));
    };
    return {shade(c.red), shade(c.green), shade(c.blue), c.alpha};
}

double seen_distance(Colour x, Colour y, Vision v, uint8_t light) {
    return ciede2000(lab_of(seen_by(linear_of(lit(x, light)), v)),
                     lab_of(seen_by(linear_of(lit(y, light)), v)));
}

double least_distance(Colour x, Colour y) {
    double least = INFINITY;
    for (const uint8_t light : checked_lights)
        for (const Vision v : all_visions) least = std::min(least, seen_distance(x, y, v, light));
    return least;
}

}  // namespace kestrova
