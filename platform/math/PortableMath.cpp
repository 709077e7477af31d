// The C library's trigonometric functions and cube roots, replaced for the
// whole program (our code, glm and Bullet alike). glibc and emscripten's musl
// round these differently in the last bit, and those bits grow into another
// game: a desktop trace and a web trace of the same seed and script parted
// after some 20 s. These compute in double with plain IEEE operations only
// (+ - * /, sqrt, rint, frexp, ldexp, which are exact on every platform), so
// every build gets the same bits. The float versions are within one unit in
// the last place; the double ones within a few.
//
// The build turns off the compilers' built-in versions of these functions
// (-fno-builtin-…, CMakeLists.txt), so calls are not folded or expanded with
// the compiler's own library either.
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317723e-16;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676588613e-17;
constexpr double kSixthPi = 5.23598775598298815659e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122695700e-01;  // 2 - sqrt(3)
// pi/2 in two parts: the first has 33 bits, so k * kPio2Hi is exact for |k| < 2^20.
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Lo = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// sin and cos of |r| <= pi/4 (Taylor series; the first omitted term is below 1e-17).
double SinKernel(double r) {
    double r2 = r * r;
    double p = -1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double CosKernel(double r) {
    double r2 = r * r;
    double p = 1.0 / 20922789888000.0;
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (about); the quarter turn k modulo 4.
double ReduceQuarterTurns(double x, int& quarter) {
    double k = std::rint(x * kTwoOverPi);
    quarter = static_cast<int>(static_cast<int64_t>(std::fmod(k, 4.0)) & 3);
    return (x - k * kPio2Hi) - k * kPio2Lo;
}

double Sin(double x) {
    if (x == 0.0) return x;  // keeps the sign of zero
    if (!std::isfinite(x)) return x - x;
    int q;
    double r = ReduceQuarterTurns(x, q);
    switch (q) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return x - x;
    int q;
    double r = ReduceQuarterTurns(x, q);
    switch (q) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

// atan of |t| <= 2 - sqrt(3) (Taylor series; the first omitted term is below 1e-18).
double AtanKernel(double t) {
    double t2 = t * t, p = 0.0;
    for (int n = 29; n >= 3; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / n + t2 * p;
    return t + t * t2 * p;
}

double Atan(double x) {
    if (std::isnan(x)) return x;
    double a = std::fabs(x);
    bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    bool shifted = a > kTanTwelfthPi;  // atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3))
    if (shifted) a = (a * kSqrt3 - 1.0) / (a + kSqrt3);
    double r = AtanKernel(a);
    if (shifted) r += kSixthPi;
    if (inverted) r = (kHalfPi - r) + kHalfPiLo;
    return std::copysign(r, x);
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    bool yNegative = std::signbit(y);
    if (y == 0.0) {
        if (std::signbit(x)) return yNegative ? -kPi : kPi;
        return y;  // +0 or -0
    }
    if (x == 0.0) return yNegative ? -kHalfPi : kHalfPi;
    if (std::isinf(x)) {
        double r = std::isinf(y) ? (x > 0 ? kPi / 4 : 3 * kPi / 4) : (x > 0 ? 0.0 : kPi);
        return yNegative ? -r : r;
    }
    if (std::isinf(y)) return yNegative ? -kHalfPi : kHalfPi;
    double r = Atan(std::fabs(y / x));
    if (x < 0) r = (kPi - r) + kPiLo;
    return yNegative ? -r : r;
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Cbrt(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    int e;
    double m = std::frexp(std::fabs(x), &e);  // |x| = m 2^e, m in [0.5, 1)
    int shift = e % 3;
    if (shift < 0) shift += 3;
    m = std::ldexp(m, shift);  // now in [0.5, 4), and e - shift divisible by 3
    double y = 0.6 + 0.4 * m;  // Newton's steps from a rough first guess
    for (int i = 0; i < 7; ++i) y -= (y * y * y - m) / (3.0 * y * y);
    return std::copysign(std::ldexp(y, (e - shift) / 3), x);
}

}  // namespace

extern "C" {
float sinf(float x) { return static_cast<float>(Sin(x)); }
float cosf(float x) { return static_cast<float>(Cos(x)); }
// Compilers merge a sinf and a cosf of the same angle into this one call.
void sincosf(float x, float* sine, float* cosine) {
    *sine = sinf(x);
    *cosine = cosf(x);
}
float tanf(float x) { return static_cast<float>(Sin(x) / Cos(x)); }
float asinf(float x) { return static_cast<float>(Asin(x)); }
float acosf(float x) { return static_cast<float>(Acos(x)); }
float atanf(float x) { return static_cast<float>(Atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }
float cbrtf(float x) { return static_cast<float>(Cbrt(x)); }
double atan2(double y, double x) { return Atan2(y, x); }
double cbrt(double x) { return Cbrt(x); }
}
