#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

// A smooth open curve through given points, laid out in the horizontal (xz) plane: a centripetal
// Catmull-Rom spline (the cubic Bezier segments of which get their control points automatically
// from the neighbouring points), so it passes through every point, has no cusps or loops between
// close points, and is a straight line through two points. Heights are not part of the curve's
// shape: y runs linearly from one point's height to the next, so points of one height give a
// flat curve at that height. Consecutive points at the same xz place count once.
//
// Distances are world units along the curve.
class BezierPath {
public:
    struct Point {
        Vector3 position;
        float fraction = 0.0f;  // of the curve's length: 0 at the first point, 1 at the last
    };

    BezierPath() = default;
    explicit BezierPath(std::vector<Vector3> points);

    // Makes this the curve through `count` points at `points` (as the constructor does), reusing
    // the storage of the previous curve: a curve rebuilt every frame allocates nothing once its
    // buffers have grown to size.
    void SetPoints(const Vector3* points, size_t count);

    const std::vector<Vector3>& ControlPoints() const { return _points; }
    float Length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }
    // The point `distance` along the curve, clamped to its ends. Zero for an empty path.
    Vector3 PointAtDistance(float distance) const;

    // Points evenly spaced along the curve, both ends included: the length is cut into the whole
    // number of equal steps nearest to `spacing` (at least one step). A single-point path gives that
    // point, an empty one nothing. A spacing that is not positive gives just the ends.
    std::vector<Vector3> Sample(float spacing) const;
    // The same points with their length fractions.
    std::vector<Point> SampleWithFractions(float spacing) const;
    // The same into `out` (its contents replaced, its capacity reused).
    void SampleWithFractions(float spacing, std::vector<Point>& out) const;

    // Upper bound on the samples of one call; a spacing that would make more is widened.
    static constexpr size_t MaxSamples = 1'000'000;

private:
    void Build();

    std::vector<Vector3> _points;
    // The curve as a fine polyline with the arc length up to each of its vertices.
    std::vector<Vector3> _dense;
    std::vector<float> _cumulative;
};

}  // namespace engine
