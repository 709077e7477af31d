// The program's own sin, cos, tan, asin, acos, atan, atan2 and cbrt
// (platform/math/PortableMath.cpp), which every build computes to the same
// bits: as close as the C library's, and right at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// sincosf is an extension that the standard headers need not declare, so it is declared by hand,
// with C linkage to match the library symbol.
extern "C" void sincosf(float x, float* sine, float* cosine);

namespace {

// Maps doubles to integers in the same order, neighbours 1 apart, so a difference counts the steps
// between two values. Positive bit patterns already rise with the value; negative ones run the
// other way and are mirrored: -0.0 has the bits of INT64_MIN and becomes 0, like +0.0, and the
// next double below becomes -1.
int64_t Ordered(double v) {
    int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
}

// Units in the last place of a float between a result and the exact value.
double FloatUlps(float got, long double exact) {
    float nearest = static_cast<float>(exact);
    // The unit is the gap from the rounded exact value to the next float away from zero. At 1.0
    // that is 2^-23, so an error of 2^-24 counts as 0.5. The error itself is taken in long double,
    // which keeps fractions of a unit.
    float step = std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / step);
}

}  // namespace

TEST(PortableMath, FloatFunctionsAreWithinAUlpAcrossTheirRange) {
    struct Case {
        const char* name;
        float (*f)(float);
        long double (*exact)(long double);
        float lo, hi;
    };
    // Each range stays inside its function's domain; tanf stops at 1.5, short of its pole at about
    // 1.5708, and asinf and acosf go right to the ends at 1.
    const Case cases[] = {
        {"sinf", sinf, sinl, -100.0f, 100.0f},   {"cosf", cosf, cosl, -100.0f, 100.0f},
        {"tanf", tanf, tanl, -1.5f, 1.5f},       {"asinf", asinf, asinl, -1.0f, 1.0f},
        {"acosf", acosf, acosl, -1.0f, 1.0f},    {"atanf", atanf, atanl, -50.0f, 50.0f},
        {"cbrtf", cbrtf, cbrtl, -1000.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        double worst = 0;
        float at = 0;
        for (int i = 0; i <= 200000; ++i) {
            // i counts to 200000 inclusive, so both ends are sampled, and a float holds each of
            // these counts exactly.
            float x = c.lo + (c.hi - c.lo) * static_cast<float>(i) / 200000.0f;
            double ulps = FloatUlps(c.f(x), c.exact(x));
            if (ulps > worst) worst = ulps, at = x;
        }
        EXPECT_LE(worst, 1.0) << c.name << " at " << at;
    }
    double worst = 0;
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 400; ++j) {
            // A grid of 401 by 401 points from -10 to 10 in steps of 0.05 reaches all four
            // quadrants.
            float y = -10.0f + 0.05f * i, x = -10.0f + 0.05f * j;
            worst = std::max(worst, FloatUlps(atan2f(y, x), atan2l(y, x)));
        }
    EXPECT_LE(worst, 1.0) << "atan2f";
}

TEST(PortableMath, DoubleFunctionsAreWithinAFewUlps) {
    int64_t worstAtan2 = 0, worstCbrt = 0;
    for (int i = 1; i <= 20000; ++i) {
        double x = -7.0 + 14.0 * i / 20000.0, y = std::sin(i * 0.37) * 3.0;
        double exactAtan2 = static_cast<double>(atan2l(y, x)), exactCbrt = static_cast<double>(cbrtl(x * 1e3));
        // The reference is rounded to double first, so the distance is a whole number of steps,
        // where 0 means the same value.
        worstAtan2 = std::max(worstAtan2, static_cast<int64_t>(std::llabs(Ordered(atan2(y, x)) - Ordered(exactAtan2))));
        worstCbrt = std::max(worstCbrt, static_cast<int64_t>(std::llabs(Ordered(cbrt(x * 1e3)) - Ordered(exactCbrt))));
    }
    EXPECT_LE(worstAtan2, 4);
    EXPECT_LE(worstCbrt, 4);
}

TEST(PortableMath, EdgesAsTheStandardHasThem) {
    const float inf = std::numeric_limits<float>::infinity(), pi = 3.14159265f;
    // -0.0 compares equal to 0.0, so the sign bit has to be looked at.
    EXPECT_TRUE(std::signbit(sinf(-0.0f)));
    EXPECT_TRUE(std::isnan(sinf(inf)) && std::isnan(cosf(-inf)) && std::isnan(asinf(1.5f)) && std::isnan(acosf(-2.0f)));
    EXPECT_EQ(cosf(0.0f), 1.0f);
    EXPECT_EQ(acosf(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(acosf(-1.0f), pi);
    EXPECT_FLOAT_EQ(atan2f(0.0f, -1.0f), pi);
    // On the negative x axis the sign of a zero y chooses the side: +0 gives pi, -0 gives -pi.
    EXPECT_FLOAT_EQ(atan2f(-0.0f, -1.0f), -pi);
    EXPECT_TRUE(std::signbit(atan2f(-0.0f, 1.0f)));
    EXPECT_FLOAT_EQ(atan2f(1.0f, 0.0f), pi / 2);
    EXPECT_FLOAT_EQ(atan2f(-1.0f, -0.0f), -pi / 2);
    // Two infinities count as equally large, which puts the angle on the diagonal of their
    // quadrant.
    EXPECT_FLOAT_EQ(atan2f(inf, inf), pi / 4);
    EXPECT_FLOAT_EQ(atan2f(-inf, -inf), -3 * pi / 4);
    EXPECT_FLOAT_EQ(atanf(inf), pi / 2);
    // Cubes of whole numbers must come out exact, so this compares without a tolerance.
    EXPECT_EQ(cbrtf(-8.0f), -2.0f);
    EXPECT_EQ(cbrtf(27.0f), 3.0f);
    EXPECT_TRUE(std::signbit(cbrt(-0.0)) && std::isinf(cbrt(-HUGE_VAL)));
    float s = 0, c = 0;
    sincosf(2.5f, &s, &c);
    // Compared for equality, not closeness: taking sine and cosine together must give what the
    // single functions give.
    EXPECT_EQ(s, sinf(2.5f));
    EXPECT_EQ(c, cosf(2.5f));
}
