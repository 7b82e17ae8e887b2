#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "platform/render/BaseRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/RibbonMesh.h"

namespace engine {

// A fading band behind a moving object. After each frame's updates (LateUpdate) it records the
// object's position when it moved at least `minVertexDistance` since the last record, and drops
// records older than `time` seconds of game time. The band runs from the object (start width and
// colour) to the oldest record (end width and colour).
//
// Prefab fields: "time" (5), "startWidth" (0.1), "endWidth" (0), "widthCurve" (none), "startColor",
// "endColor" (white, end alpha 0), "minVertexDistance" (0.1), "emitting" (true), and the
// BaseRenderer fields (shader Line by default).
class TrailRenderer : public BaseRenderer {
public:
    TrailRenderer() { SetCastShadows(false); }
    void Deserialize(FieldReader& reader) override;
    void LateUpdate() override;
    void OnEnable() override;

    float Time() const { return _time; }
    void SetTime(float t) { _time = t; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    float StartWidth() const { return _startWidth; }
    // Widths at evenly spaced ages from the head (first key) to the end of the trail (last key),
    // joined linearly; when set (one key or more) it replaces startWidth and endWidth.
    const std::vector<float>& WidthCurve() const { return _widthCurve; }
    void SetWidthCurve(std::vector<float> keys) { _widthCurve = std::move(keys); }
    // Width at `age` (0 at the head, 1 at the end; clamped).
    float WidthAt(float age) const;
    float EndWidth() const { return _endWidth; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float d) { _minVertexDistance = d; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool e) { _emitting = e; }

    // Erases the recorded history (use after teleporting the object).
    void Clear() { _points.clear(); }
    size_t PositionCount() const { return _points.size(); }
    Vector3 GetPosition(size_t i) const { return i < _points.size() ? _points[i].position : Vector3{}; }

    void Collect(RenderContext& ctx) override;

protected:
    EShaderKind DefaultShader() const override { return EShaderKind::Line; }

private:
    struct Point {
        Vector3 position;
        double time;
    };
    double Now() const;
    std::deque<Point> _points;  // oldest first
    float _time = 5.0f;
    float _startWidth = 0.1f;
    float _endWidth = 0.0f;
    std::vector<float> _widthCurve;
    Color _startColor = Color::White();
    Color _endColor{1, 1, 1, 0};
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
};

}  // namespace engine
