/*
 * Builds materials from JSON or from a plain look, and keeps their identity and change count. Load
 * and SharedFor each hold a static cache that owns its materials for the rest of the run, so
 * callers with equal requests get the same object, and a change made through one pointer shows for
 * all of them. ReadJson does the field parsing for Load and can also be applied to an existing
 * material. Every constructed material gets a fresh id, while assignment keeps the id and raises
 * the version.
 */
#include "platform/render/Material.h"

#include <atomic>
#include <map>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/ParseNumber.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {
// Ids start at 1, so 0 is never handed out. Relaxed order is enough because callers need only
// distinct numbers, not ordering with other memory.
uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Writes `v` only when it returns true.
bool ReadVec2(const nlohmann::json& j, Vector2& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Sprites, lines and text go to the blended queue; every other kind is drawn as opaque.
int DefaultQueue(EShaderKind k) {
    switch (k) {
        case EShaderKind::Sprite:
        case EShaderKind::Line:
        case EShaderKind::Text: return RenderQueue::Transparent;
        default: return RenderQueue::Opaque;
    }
}
// Lit, Unlit and ShadowCaster hide their back faces. The remaining kinds show both sides, so flat
// geometry is visible whichever way it is wound.
ECullMode DefaultCull(EShaderKind k) {
    return k == EShaderKind::Lit || k == EShaderKind::Unlit || k == EShaderKind::ShadowCaster ? ECullMode::Back
                                                                                              : ECullMode::Off;
}
}  // namespace

// Leaves `c` untouched on failure, and accepts numbers outside 0..1 in the array form without
// clamping them.
bool ReadColor(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length counts the '#': 7 is RRGGBB, 9 is RRGGBBAA.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        uint32_t v = 0;
        if (!ParseNumber(std::string_view(s).substr(1), v, 16)) return false;
        // With eight digits the alpha is the low byte: "#FF000080" gives the colour FF0000 and
        // alpha 128/255, about 0.5.
        if (s.size() == 7) c = Color::FromRgb(static_cast<uint32_t>(v));
        else c = Color::FromRgb(static_cast<uint32_t>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
        return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

Material::Material(EShaderKind shader) : _shader(shader), _id(NextMaterialId()) {
    _queue = DefaultQueue(shader);
    _cull = DefaultCull(shader);
}

// `_mainColor` is left out on purpose: it points into the other material's values, so the copy
// starts with null and looks up its own slot at the next SetColor. The version also starts again
// at 1, which is fine beside a new id.
Material::Material(const Material& o)
    : _shader(o._shader), _values(o._values), _scale(o._scale), _offset(o._offset), _queue(o._queue), _cull(o._cull),
      _name(o._name), _id(NextMaterialId()) {}

Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    _shader = o._shader;
    _values = o._values;
    // The pointer refers to a slot in the values that were just replaced, so it must be dropped
    // before the next SetColor writes through it.
    _mainColor = nullptr;
    _scale = o._scale;
    _offset = o._offset;
    _queue = o._queue;
    _cull = o._cull;
    _name = o._name;
    // The id stays the same, so the version is what tells a holder of this material that its
    // contents changed.
    ++_version;
    return *this;
}

void Material::SetShader(EShaderKind shader) {
    _shader = shader;
    _queue = DefaultQueue(shader);
    _cull = DefaultCull(shader);
    ++_version;
}

// Fields absent from `j` keep the value `m` already has. Reading stops at the first bad field, and
// the fields before it have already been applied, so a failed call can leave `m` partly changed.
bool Material::ReadJson(const nlohmann::json& j, Material& m, std::string* error) {
    auto fail = [&](std::string field, std::string problem) {
        if (error) *error = field + ": " + problem;
        return false;
    };
    if (!j.is_object()) return fail("/", "expected an object");
    // The shader has to come first: SetShader resets the queue and culling, and would wipe out
    // "queue" and "cull" values read before it.
    if (auto it = j.find("shader"); it != j.end()) {
        auto k = it->is_string() ? Shader::Parse(it->get<std::string>()) : std::nullopt;
        if (!k) return fail("shader", "unknown shader (Lit, Unlit, Sprite, Line, Text, ShadowCaster, Fog, Blit)");
        m.SetShader(*k);
    }
    if (auto it = j.find("color"); it != j.end()) {
        Color c;
        if (!ReadColor(*it, c)) return fail("color", "expected [r,g,b(,a)] or \"#RRGGBB(AA)\"");
        m.SetColor(c);
    }
    if (auto it = j.find("texture"); it != j.end()) {
        if (!it->is_string()) return fail("texture", "expected a resource name");
        auto t = Texture::Load(it->get<std::string>());
        // Here a texture that does not load fails the whole material, unlike in SharedFor.
        if (!t) return fail("texture", "cannot load \"" + it->get<std::string>() + "\"");
        m.SetMainTexture(t);
    }
    if (auto it = j.find("tiling"); it != j.end()) {
        Vector2 v;
        if (!ReadVec2(*it, v)) return fail("tiling", "expected [x,y]");
        m.SetMainTextureScale(v);
    }
    if (auto it = j.find("offset"); it != j.end()) {
        Vector2 v;
        if (!ReadVec2(*it, v)) return fail("offset", "expected [x,y]");
        m.SetMainTextureOffset(v);
    }
    if (auto it = j.find("queue"); it != j.end()) {
        if (!it->is_number_integer()) return fail("queue", "expected an integer");
        m.SetRenderQueue(it->get<int>());
    }
    if (auto it = j.find("cull"); it != j.end()) {
        // A value that is not a string becomes "", which matches no mode and ends in the same
        // error as an unknown name.
        std::string s = it->is_string() ? it->get<std::string>() : "";
        if (s == "Back") m.SetCull(ECullMode::Back);
        else if (s == "Front") m.SetCull(ECullMode::Front);
        else if (s == "Off") m.SetCull(ECullMode::Off);
        else return fail("cull", "expected Back, Front or Off");
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) return fail("floats", "expected an object of numbers");
        for (auto& [k, v] : it->items()) {
            // The key goes into the field name, so the message points at the one bad entry, such
            // as "floats._Name".
            if (!v.is_number()) return fail("floats." + k, "expected a number");
            m.SetFloat(k, v.get<float>());
        }
    }
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_object()) return fail("colors", "expected an object of colours");
        for (auto& [k, v] : it->items()) {
            Color c;
            if (!ReadColor(v, c)) return fail("colors." + k, "expected [r,g,b(,a)] or \"#RRGGBB(AA)\"");
            m.SetColor(k, c);
        }
    }
    if (auto it = j.find("keywords"); it != j.end()) {
        if (!it->is_array()) return fail("keywords", "expected a list of names");
        for (auto& k : *it) {
            if (!k.is_string()) return fail("keywords", "expected a list of names");
            m.EnableKeyword(k.get<std::string>());
        }
    }
    return true;
}

std::shared_ptr<Material> Material::Load(std::string_view name) {
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto doc = Resources::LoadJson(name);
    if (!doc) return nullptr;
    auto m = std::make_shared<Material>();
    std::string error;
    // Only a fully read material reaches the cache. After a failure the next call with this name
    // loads and parses it again.
    if (!ReadJson(*doc, *m, &error)) {
        Log::Errorf("{}: {}", name, error);
        return nullptr;
    }
    m->SetName(std::string(name));
    cache.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> Material::SharedFor(EShaderKind shader, Color color, std::string_view texture) {
    using Key = std::tuple<int, float, float, float, float, std::string>;
    static std::map<Key, std::shared_ptr<Material>> cache;
    // Colours match by exact float value, so two that differ only in the last bit get separate
    // materials. The key records the look as requested: changing the returned material later does
    // not move it to another key.
    Key key{static_cast<int>(shader), color.r, color.g, color.b, color.a, std::string(texture)};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    if (!texture.empty()) {
        auto t = Texture::Load(texture);
        // A texture that fails to load leaves the material untextured. It is still cached, so
        // later calls with this key get it back without another attempt.
        if (t) m->SetMainTexture(t);
    }
    // The separator and the name go to fmt apart: GCC 12 warns falsely (-Wrestrict) on
    // `" " + std::string(...)` at -O3.
    m->SetName(fmt::format("{}({:.3f},{:.3f},{:.3f},{:.3f}){}{}", Shader::Name(shader), color.r, color.g, color.b,
                           color.a, texture.empty() ? "" : " ", texture));
    cache.emplace(key, m);
    return m;
}

}  // namespace engine
