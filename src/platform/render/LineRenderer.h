#pragma once
#include <memory>
#include <vector>

#include "platform/render/BaseRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/RibbonMesh.h"

namespace engine {

// A band through a list of points, facing the camera. Width runs linearly from `startWidth` at the
// first point to `endWidth` at the last, colour from `startColor` to `endColor` (multiplied by the
// material colour). With texture mode Tile and a dash texture (Texture::CreateDashes) the line is
// dashed at a spacing of one world unit per texture repeat (scaled by the material's tiling).
//
// Prefab fields: "positions" ([[x,y,z],...]), "useWorldSpace" (true; false: points are in the
// object's local space), "startWidth" (0.1), "endWidth" (0.1), "startColor", "endColor" (white),
// "textureMode" ("Stretch" | "Tile"), and the BaseRenderer fields (shader Line by default).
class LineRenderer : public BaseRenderer {
public:
    LineRenderer() { SetCastShadows(false); }
    void Deserialize(FieldReader& reader) override;

    size_t PositionCount() const { return _positions.size(); }
    void SetPositionCount(size_t n) { _positions.resize(n); }
    void SetPosition(size_t i, Vector3 p) {
        if (i < _positions.size()) _positions[i] = p;
    }
    Vector3 GetPosition(size_t i) const { return i < _positions.size() ? _positions[i] : Vector3{}; }
    void SetPositions(std::vector<Vector3> p) { _positions = std::move(p); }
    const std::vector<Vector3>& Positions() const { return _positions; }

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool v) { _useWorldSpace = v; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }
    ELineTextureMode TextureMode() const { return _textureMode; }
    void SetTextureMode(ELineTextureMode m) { _textureMode = m; }

    void Collect(RenderContext& ctx) override;
    // The band as last built (for tests and tools).
    const Mesh& BuiltMesh() const { return *_mesh; }

protected:
    EShaderKind DefaultShader() const override { return EShaderKind::Line; }

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    ELineTextureMode _textureMode = ELineTextureMode::Stretch;
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
    // What the mesh was last built from, and scratch buffers kept between frames.
    struct BuiltKey {
        float startWidth = 0.0f, endWidth = 0.0f;
        Color startColor, endColor;
        Vector3 viewer;
        ELineTextureMode mode = ELineTextureMode::Stretch;
        bool operator==(const BuiltKey&) const = default;
    };
    BuiltKey _builtKey;
    std::vector<Vector3> _builtWorld, _world;
    std::vector<float> _widths;
    std::vector<Color> _colors;
};

}  // namespace engine
