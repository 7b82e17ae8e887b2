#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace engine {

class Texture;

// A bag of named shader inputs: what a material carries and what the global shader state
// carries. The GL backend feeds each program uniform from the material's value of that name,
// else from the global value, else from the renderer's built-ins.
class ShaderValues {
public:
    // Setting a value that is already there (animated materials, every frame) makes no key.
    void SetFloat(std::string_view name, float v) { Put(_floats, name, v); }
    void SetColor(std::string_view name, Color v) { Put(_colors, name, v); }
    // The same, answering where the value is kept: valid until Clear() or an assignment.
    Color* SetColorSlot(std::string_view name, Color v) { return &Put(_colors, name, v); }
    void SetVector(std::string_view name, Vector4 v) { Put(_vectors, name, v); }
    void SetMatrix(std::string_view name, const Matrix4x4& v) { Put(_matrices, name, v); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { Put(_textures, name, std::move(t)); }

    std::optional<float> GetFloat(std::string_view name) const { return Find(_floats, name); }
    std::optional<Color> GetColor(std::string_view name) const { return Find(_colors, name); }
    std::optional<Vector4> GetVector(std::string_view name) const { return Find(_vectors, name); }
    std::optional<Matrix4x4> GetMatrix(std::string_view name) const { return Find(_matrices, name); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        auto it = _textures.find(name);
        return it == _textures.end() ? nullptr : it->second;
    }
    bool Has(std::string_view name) const {
        return _floats.contains(name) || _colors.contains(name) || _vectors.contains(name) || _matrices.contains(name) ||
               _textures.contains(name);
    }

    void EnableKeyword(std::string_view k) { _keywords.insert(std::string(k)); }
    void DisableKeyword(std::string_view k) {
        if (auto it = _keywords.find(k); it != _keywords.end()) _keywords.erase(it);
    }
    bool IsKeywordEnabled(std::string_view k) const { return _keywords.contains(k); }
    const std::set<std::string, std::less<>>& Keywords() const { return _keywords; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, Vector4, std::less<>>& Vectors() const { return _vectors; }
    const std::map<std::string, Matrix4x4, std::less<>>& Matrices() const { return _matrices; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() const { return _textures; }

    void Clear() { *this = ShaderValues(); }

private:
    template <class M, class V>
    static typename M::mapped_type& Put(M& m, std::string_view name, V&& v) {
        if (auto it = m.find(name); it != m.end()) {
            it->second = std::forward<V>(v);
            return it->second;
        }
        return m.emplace(std::string(name), std::forward<V>(v)).first->second;
    }
    template <class M>
    static std::optional<typename M::mapped_type> Find(const M& m, std::string_view name) {
        auto it = m.find(name);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, Vector4, std::less<>> _vectors;
    std::map<std::string, Matrix4x4, std::less<>> _matrices;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::set<std::string, std::less<>> _keywords;
};

}  // namespace engine
