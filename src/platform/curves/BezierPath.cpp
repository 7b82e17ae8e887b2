#include "platform/curves/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Fine polyline steps per unit of chord (at most 0.02 units per step), and bounds per segment.
constexpr float StepsPerUnit = 50.0f;
constexpr int MinSteps = 32;
constexpr int MaxSteps = 4096;

struct Xz {
    double x = 0.0;
    double z = 0.0;
};
Xz operator-(Xz a, Xz b) {
    return {a.x - b.x, a.z - b.z};
}
Xz operator*(Xz a, double s) {
    return {a.x * s, a.z * s};
}
double Dist(Xz a, Xz b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
Xz ToXz(Vector3 v) {
    return {v.x, v.z};
}

// A polynomial of degree up to 3 in a segment's parameter u (0 at its first point, 1 at its
// last), one per coordinate.
struct Cubic {
    double c[4] = {0.0, 0.0, 0.0, 0.0};

    double At(double u) const { return ((c[3] * u + c[2]) * u + c[1]) * u + c[0]; }
};
struct XzCubic {
    Cubic x, z;
};
// A weight linear in u: w0 + w1 u.
struct Linear {
    double w0, w1;
};
// p times w; p is of degree 2 at most, so the product still fits.
Cubic Mul(const Cubic& p, Linear w) {
    Cubic out;
    for (int k = 0; k < 4; ++k) {
        out.c[k] += p.c[k] * w.w0;
        if (k + 1 < 4) out.c[k + 1] += p.c[k] * w.w1;
    }
    return out;
}
Cubic Add(const Cubic& a, const Cubic& b) {
    Cubic out;
    for (int k = 0; k < 4; ++k) out.c[k] = a.c[k] + b.c[k];
    return out;
}
XzCubic Constant(Xz p) {
    XzCubic out;
    out.x.c[0] = p.x;
    out.z.c[0] = p.z;
    return out;
}

}  // namespace

BezierPath::BezierPath(std::vector<Vector3> points) { SetPoints(points.data(), points.size()); }

void BezierPath::SetPoints(const Vector3* points, size_t count) {
    _points.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vector3& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            Log::Error("BezierPath: a point is not finite; it is left out");
            continue;
        }
        if (!_points.empty() && Dist(ToXz(_points.back()), ToXz(p)) < 1e-6) continue;
        _points.push_back(p);
    }
    Build();
}

namespace {
// One segment's curve, computed once per segment (Build samples each segment many times): the
// centripetal knots of its four control points and, from them, the curve as a cubic in the
// segment's parameter u. The cubic is Barry and Goldman's pyramid of linear blends expanded once
// (each blend's weights are linear in u), so a point costs one Horner evaluation per coordinate
// instead of six blends; both forms agree to the rounding of doubles, far below the float
// precision of the points.
struct Segment {
    XzCubic curve;
    Xz p1, p2;
    float y1, y2;

    Segment(const std::vector<Vector3>& points, size_t i) {
        // Segment i runs from point i to point i + 1; the ends get mirrored phantom neighbours so
        // the curve leaves the first point heading for the second (and likewise at the last).
        const size_t n = points.size();
        p1 = ToXz(points[i]);
        p2 = ToXz(points[i + 1]);
        const Xz p0 = i > 0 ? ToXz(points[i - 1]) : p1 * 2.0 - p2;
        const Xz p3 = i + 2 < n ? ToXz(points[i + 2]) : p2 * 2.0 - p1;
        // Centripetal knots: spacing by the square root of the chord lengths.
        auto knot = [](Xz a, Xz b) { return std::max(std::sqrt(Dist(a, b)), 1e-9); };
        const double t0 = 0.0;
        const double t1 = t0 + knot(p0, p1);
        const double t2 = t1 + knot(p1, p2);
        const double t3 = t2 + knot(p2, p3);
        // The knot parameter t = t1 + h u. Blending a (at ta) with b (at tb) weighs a by
        // (tb - t) / (tb - ta) and b by (t - ta) / (tb - ta), both linear in u.
        const double h = t2 - t1;
        auto blend = [t1, h](const XzCubic& a, const XzCubic& b, double ta, double tb) {
            const double inv = 1.0 / (tb - ta);
            const Linear wa{(tb - t1) * inv, -h * inv};
            const Linear wb{(t1 - ta) * inv, h * inv};
            return XzCubic{Add(Mul(a.x, wa), Mul(b.x, wb)), Add(Mul(a.z, wa), Mul(b.z, wb))};
        };
        const XzCubic a1 = blend(Constant(p0), Constant(p1), t0, t1);
        const XzCubic a2 = blend(Constant(p1), Constant(p2), t1, t2);
        const XzCubic a3 = blend(Constant(p2), Constant(p3), t2, t3);
        const XzCubic b1 = blend(a1, a2, t0, t2);
        const XzCubic b2 = blend(a2, a3, t1, t3);
        curve = blend(b1, b2, t1, t2);
        y1 = points[i].y;
        y2 = points[i + 1].y;
    }

    Vector3 At(float tf) const {
        const double u = static_cast<double>(tf);
        Xz c{curve.x.At(u), curve.z.At(u)};
        if (tf <= 0.0f) c = p1;  // exact through the points
        if (tf >= 1.0f) c = p2;
        float y = y1 + (y2 - y1) * tf;
        return {static_cast<float>(c.x), y, static_cast<float>(c.z)};
    }
};
}  // namespace

void BezierPath::Build() {
    _dense.clear();
    _cumulative.clear();
    if (_points.empty()) return;
    _dense.push_back(_points.front());
    _cumulative.push_back(0.0f);
    double length = 0.0;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        float chord = Vector3::Distance(_points[i], _points[i + 1]);
        int steps = std::clamp(static_cast<int>(std::ceil(chord * StepsPerUnit)), MinSteps, MaxSteps);
        const Segment segment(_points, i);
        // The points first, then the lengths: apart, neither loop waits on the other's chain.
        const size_t first = _dense.size();
        _dense.resize(first + static_cast<size_t>(steps));
        for (int s = 1; s <= steps; ++s)
            _dense[first + static_cast<size_t>(s) - 1] = segment.At(static_cast<float>(s) / static_cast<float>(steps));
        for (size_t k = first; k < _dense.size(); ++k) {
            length += Vector3::Distance(_dense[k - 1], _dense[k]);
            _cumulative.push_back(static_cast<float>(length));
        }
    }
}

Vector3 BezierPath::PointAtDistance(float distance) const {
    if (_dense.empty()) return {};
    if (!(distance > 0.0f)) return _dense.front();
    if (distance >= Length()) return _dense.back();
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    size_t hi = static_cast<size_t>(it - _cumulative.begin());
    size_t lo = hi - 1;
    float span = _cumulative[hi] - _cumulative[lo];
    float t = span > 0.0f ? (distance - _cumulative[lo]) / span : 0.0f;
    return Vector3::LerpUnclamped(_dense[lo], _dense[hi], t);
}

std::vector<BezierPath::Point> BezierPath::SampleWithFractions(float spacing) const {
    std::vector<Point> out;
    SampleWithFractions(spacing, out);
    return out;
}

void BezierPath::SampleWithFractions(float spacing, std::vector<Point>& out) const {
    out.clear();
    if (_dense.empty()) return;
    float length = Length();
    if (_points.size() == 1 || length <= 0.0f) {
        out.push_back({_points.front(), 0.0f});
        return;
    }
    size_t steps = 1;
    if (spacing > 0.0f && std::isfinite(spacing)) {
        double wanted = std::round(static_cast<double>(length) / spacing);
        if (wanted > static_cast<double>(MaxSamples - 1)) {
            Log::Errorf("BezierPath: spacing {} on a length of {} would make more than {} samples; widened",
                        spacing, length, MaxSamples);
            wanted = static_cast<double>(MaxSamples - 1);
        }
        steps = std::max<size_t>(1, static_cast<size_t>(wanted));
    }
    out.resize(steps + 1);
    // One walk along the fine polyline: targets only grow. Divisions were most of the walk's
    // cost: the fractions multiply by 1 / steps and each fine step's span is inverted once (both
    // within an ulp of the quotients, far below what a sample's position or fraction can show).
    const double perStep = 1.0 / static_cast<double>(steps);
    size_t seg = 0;
    size_t invertedSeg = static_cast<size_t>(-1);
    float inverseSpan = 0.0f;
    for (size_t k = 0; k <= steps; ++k) {
        float fraction = k == steps ? 1.0f : static_cast<float>(static_cast<double>(k) * perStep);
        float d = length * fraction;
        Vector3 p;
        if (k == 0) {
            p = _dense.front();
        } else if (k == steps) {
            p = _dense.back();
        } else {
            while (seg + 2 < _cumulative.size() && _cumulative[seg + 1] < d) ++seg;
            if (seg != invertedSeg) {
                const float span = _cumulative[seg + 1] - _cumulative[seg];
                inverseSpan = span > 0.0f ? 1.0f / span : 0.0f;
                invertedSeg = seg;
            }
            const float t = (d - _cumulative[seg]) * inverseSpan;
            p = Vector3::LerpUnclamped(_dense[seg], _dense[seg + 1], t);
        }
        out[k] = {p, fraction};
    }
}

std::vector<Vector3> BezierPath::Sample(float spacing) const {
    std::vector<Vector3> out;
    for (const Point& p : SampleWithFractions(spacing)) out.push_back(p.position);
    return out;
}

}  // namespace engine
