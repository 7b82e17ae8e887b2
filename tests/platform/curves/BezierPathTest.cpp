/*
 * Checks the curve that BezierPath lays through a list of points: its length, its evenly spaced
 * samples, and the fraction of the way along that each sample carries. Most tests build a path,
 * sample it at a wanted spacing and compare the result with geometry that can be worked out by
 * hand. The last two cover rebuilding a path in place and inputs with too few or repeated points.
 */
#include <gtest/gtest.h>

#include "platform/curves/BezierPath.h"

namespace engine {
namespace {

// Linear search for the nearest sample; an empty list gives 1e30, which fails any closeness check.
float DistanceToSamples(const std::vector<Vector3>& samples, Vector3 p) {
    float best = 1e30f;
    for (const Vector3& s : samples) best = std::min(best, Vector3::Distance(s, p));
    return best;
}

TEST(BezierPath, PassesThroughEveryPointWithEvenSpacing) {
    // The arrow side of a pull of 3 (0.4 and 0.24 radii), and a sharper zig-zag.
    const std::vector<std::vector<Vector3>> cases = {
        {{0.4f, 0.2f, 0}, {0.12f, 0.2f, 1.5f}, {0.24f, 0.2f, 3}},
        {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2.2f, 0, 3}, {-1, 0, 3.1f}},
    };
    for (const auto& points : cases) {
        BezierPath path(points);
        const float spacing = 0.01f;
        auto samples = path.Sample(spacing);
        ASSERT_GE(samples.size(), 2u);
        EXPECT_EQ(samples.front(), points.front());
        EXPECT_EQ(samples.back(), points.back());
        // A point on the curve lies at most half a gap from its nearest sample, here 0.005; the
        // extra 0.01 of a spacing leaves room for rounding.
        for (const Vector3& p : points) EXPECT_LT(DistanceToSamples(samples, p), spacing * 0.51f);
        // The spacing is a wish: the length is divided into whole gaps, one fewer than the
        // samples, so the real gap may differ slightly, here by up to 2%.
        float gap = path.Length() / static_cast<float>(samples.size() - 1);
        EXPECT_NEAR(gap, spacing, spacing * 0.02f);
        for (size_t i = 1; i < samples.size(); ++i) {
            float d = Vector3::Distance(samples[i - 1], samples[i]);
            ASSERT_NEAR(d, gap, gap * 0.02f) << "gap " << i;
            ASSERT_EQ(samples[i].y, points[0].y);  // flat points give a flat curve
        }
        // Longer than the polyline through the points, but not by much: it bends smoothly.
        float polyline = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) polyline += Vector3::Distance(points[i - 1], points[i]);
        EXPECT_GE(path.Length(), polyline * 0.999f);
        EXPECT_LE(path.Length(), polyline * 1.25f);
    }
}

TEST(BezierPath, FractionsRunFromZeroToOne) {
    BezierPath path({{0, 0, 0}, {1, 0, 2}, {0, 0, 4}});
    auto s = path.SampleWithFractions(0.05f);
    EXPECT_EQ(s.front().fraction, 0.0f);
    EXPECT_EQ(s.back().fraction, 1.0f);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i].fraction, s[i - 1].fraction);
    // The path is symmetric about its middle point, so the middle sample lies about halfway along.
    EXPECT_NEAR(s[s.size() / 2].fraction, 0.5f, 0.02f);
}

TEST(BezierPath, TwoPointsMakeAStraightLine) {
    BezierPath path({{1, 0.5f, 1}, {4, 0.5f, 5}});
    // Steps of 3 in x and 4 in z make a length of 5, so a spacing of 0.5 gives 10 gaps and 11
    // samples.
    EXPECT_NEAR(path.Length(), 5.0f, 1e-4f);
    auto s = path.Sample(0.5f);
    ASSERT_EQ(s.size(), 11u);
    for (size_t i = 0; i < s.size(); ++i) {
        float f = static_cast<float>(i) / 10.0f;
        EXPECT_NEAR(s[i].x, 1 + 3 * f, 1e-4f);
        EXPECT_NEAR(s[i].z, 1 + 4 * f, 1e-4f);
    }
    EXPECT_NEAR(path.PointAtDistance(2.5f).x, 2.5f, 1e-4f);
}

TEST(BezierPath, HeightsRunLinearlyBetweenPoints) {
    BezierPath path({{0, 0, 0}, {0, 2, 10}});
    auto s = path.Sample(1.0f);
    ASSERT_EQ(s.size(), 11u);
    // Sample 5 of 0 to 10 is the middle, where a rise from 0 to 2 has reached 1.
    EXPECT_NEAR(s[5].y, 1.0f, 1e-4f);
}

TEST(BezierPath, ARebuiltPathIsTheFreshPathThroughItsNewPoints) {
    // A path rebuilt in place (longer, shorter, degenerate, again) answers as one built anew, and
    // sampling into a used buffer replaces its contents.
    const std::vector<std::vector<Vector3>> points = {
        {{0, 0, 0}, {1, 0, 2}, {0, 0, 4}}, {{0.4f, 0.2f, 0}, {0.12f, 0.2f, 0.5f}}, {{1, 0, 1}}, {}, {{0, 0, 0}, {3, 0, 1}, {5, 0, 0}}};
    BezierPath reused;
    // Starts with seven stale entries, so a call that appended or failed to shrink the buffer
    // would show up as a wrong size.
    std::vector<BezierPath::Point> out(7);
    for (const auto& p : points) {
        reused.SetPoints(p.data(), p.size());
        const BezierPath fresh(p);
        // Exact equality is intended: both paths must do the same arithmetic, and any difference
        // means that state from the previous points survived SetPoints.
        EXPECT_EQ(reused.Length(), fresh.Length());
        reused.SampleWithFractions(0.05f, out);
        const auto expected = fresh.SampleWithFractions(0.05f);
        ASSERT_EQ(out.size(), expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].position, expected[i].position);
            EXPECT_EQ(out[i].fraction, expected[i].fraction);
        }
    }
}

TEST(BezierPath, DegenerateInputsDoNotCrash) {
    BezierPath empty(std::vector<Vector3>{});
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_TRUE(empty.Sample(0.1f).empty());
    EXPECT_EQ(empty.PointAtDistance(1.0f), Vector3());

    BezierPath one({{1, 2, 3}});
    EXPECT_EQ(one.Length(), 0.0f);
    EXPECT_EQ(one.Sample(0.1f), std::vector<Vector3>({{1, 2, 3}}));

    BezierPath repeated({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
    // Points that all coincide collapse to a single sample, like a path of one point.
    EXPECT_EQ(repeated.Sample(0.1f).size(), 1u);

    BezierPath line({{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 2}});  // duplicate in the middle
    EXPECT_NEAR(line.Length(), 2.0f, 1e-4f);

    // A zero, negative or NaN spacing cannot divide the length, so the result falls back to the
    // two ends.
    for (float spacing : {0.0f, -1.0f, std::nanf("")}) EXPECT_EQ(line.Sample(spacing).size(), 2u) << spacing;
    EXPECT_EQ(line.Sample(100.0f).size(), 2u);  // longer than the path: just the ends
}

}  // namespace
}  // namespace engine
