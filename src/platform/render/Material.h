#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector2.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderValues.h"
#include "platform/render/Texture.h"

namespace engine {

enum class ECullMode { Back, Front, Off };

// A colour as data files write it: [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)". False when it is neither.
bool ReadColor(const nlohmann::json& j, Color& c);

// Render queues: opaque draws first, front to back; transparent from 2500 on, back to front,
// alpha blended without depth writes.
namespace RenderQueue {
inline constexpr int Opaque = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int TransparentFrom = 2500;
}  // namespace RenderQueue

// A shader and its inputs. Materials are shared through std::shared_ptr: every renderer holding
// the same pointer draws with the same values (and they batch together). Copying a material
// (the copy constructor, or Clone()) gives an independent material with a new Id().
class Material {
public:
    explicit Material(EShaderKind shader = EShaderKind::Lit);
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    EShaderKind GetShader() const { return _shader; }
    // Also resets the render queue and culling to the shader's defaults.
    void SetShader(EShaderKind shader);

    // "_Color" (white when unset).
    Color GetColor() const { return _mainColor ? *_mainColor : GetColor("_Color"); }
    void SetColor(Color c) {
        if (_mainColor) *_mainColor = c;
        else _mainColor = _values.SetColorSlot("_Color", c);
        ++_version;
    }
    // "_MainTex" (none: white).
    std::shared_ptr<Texture> MainTexture() const { return _values.GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 MainTextureScale() const { return _scale; }
    void SetMainTextureScale(Vector2 s) { _scale = s; ++_version; }
    Vector2 MainTextureOffset() const { return _offset; }
    void SetMainTextureOffset(Vector2 o) { _offset = o; ++_version; }

    void SetFloat(std::string_view name, float v) { _values.SetFloat(name, v); ++_version; }
    float GetFloat(std::string_view name) const { return _values.GetFloat(name).value_or(0.0f); }
    void SetColor(std::string_view name, Color c) { _values.SetColor(name, c); ++_version; }
    Color GetColor(std::string_view name) const { return _values.GetColor(name).value_or(Color::White()); }
    void SetVector(std::string_view name, Vector4 v) { _values.SetVector(name, v); ++_version; }
    void SetMatrix(std::string_view name, const Matrix4x4& m) { _values.SetMatrix(name, m); ++_version; }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { _values.SetTexture(name, std::move(t)); ++_version; }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return _values.GetTexture(name); }
    bool HasProperty(std::string_view name) const { return _values.Has(name); }
    void EnableKeyword(std::string_view k) { _values.EnableKeyword(k); ++_version; }
    void DisableKeyword(std::string_view k) { _values.DisableKeyword(k); ++_version; }
    bool IsKeywordEnabled(std::string_view k) const { return _values.IsKeywordEnabled(k); }
    const ShaderValues& Values() const { return _values; }

    int GetRenderQueue() const { return _queue; }
    void SetRenderQueue(int q) { _queue = q; }
    bool IsTransparent() const { return _queue >= RenderQueue::TransparentFrom; }
    ECullMode Cull() const { return _cull; }
    void SetCull(ECullMode c) { _cull = c; }

    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    // A material resource: {"format":1, "shader":"Lit", "color":[r,g,b,a] | "#RRGGBB",
    // "texture":"Image/x", "tiling":[sx,sy], "offset":[ox,oy], "queue":2000, "cull":"Back|Front|Off",
    // "floats":{"_Name":v}, "colors":{"_Name":[r,g,b,a]}, "keywords":["K"]}. Cached per name and
    // shared. Null with an error logged naming the resource and the field.
    static std::shared_ptr<Material> Load(std::string_view name);
    // Reads the same fields from `j` into `m`; returns false with `error` naming the field.
    static bool ReadJson(const nlohmann::json& j, Material& m, std::string* error);
    // One shared material per (shader, colour, texture resource): renderers configured in data with
    // the same look share it and batch.
    static std::shared_ptr<Material> SharedFor(EShaderKind shader, Color color, std::string_view texture);

private:
    EShaderKind _shader;
    ShaderValues _values;
    Vector2 _scale{1, 1};
    Vector2 _offset{0, 0};
    int _queue = RenderQueue::Opaque;
    ECullMode _cull = ECullMode::Back;
    std::string _name;
    uint64_t _id;
    uint64_t _version = 1;
    // "_Color"'s value in _values once set (animated colours set it every frame): values are never
    // removed, so the slot lives as long as _values; a copy finds its own.
    Color* _mainColor = nullptr;
};

}  // namespace engine
