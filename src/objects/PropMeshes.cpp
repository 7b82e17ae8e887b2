/*
 * Builds flat coloured meshes for props and hangs them on scene objects. Each public shape
 * function packs its arguments into a key and passes it with a build function to Shared, which
 * returns a kept mesh or builds a new one. The build functions collect vertices, colours and
 * triangles in a Builder and turn them into a mesh with Done. AddVisual then puts a mesh and a
 * material on a new child object, and UseWorldUnits can cancel the scale that child inherits.
 */
#include "objects/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace GameLogic {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float Tau = 6.28318530718f;

// Collects one mesh. Positions and colours grow together in Add, so the index it returns is valid
// for both. Done moves the arrays out, so a Builder makes a single mesh.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<uint32_t> t;
    uint32_t Add(Vector3 p, Color col) {
        v.push_back(p);
        c.push_back(col);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Quad a-b-c-d in order round its edge.
    void Quad(uint32_t a, uint32_t b, uint32_t cc, uint32_t d) { t.insert(t.end(), {a, b, cc, a, cc, d}); }
    std::shared_ptr<Mesh> Done(const char* name) {
        auto m = std::make_shared<Mesh>();
        // Sized from v, so this has to come before v is moved into the mesh.
        std::vector<Vector3> n(v.size(), Vector3::Up());
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetColors(std::move(c));
        m->SetTriangles(std::move(t));
        m->RecalculateBounds();
        m->SetName(name);
        return m;
    }
};

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A shape's arguments, byte for byte, behind a tag naming the shape.
template <class... Args>
std::string ShapeKey(char shape, const Args&... args) {
    // The key copies raw bytes, so an argument that owns memory, such as a string, would be
    // compared by its address and not its content.
    static_assert((std::is_trivially_copyable_v<Args> && ...));
    std::string key(1, shape);
    (key.append(reinterpret_cast<const char*>(&args), sizeof(Args)), ...);
    return key;
}

// While tools keep what their games load (engine::Resources::KeepLoaded), a shape asked for again
// with the same arguments is the mesh built the first time: no look changes a mesh it was given,
// and a tool's games build the same props again and again. Games build each anew.
std::shared_ptr<Mesh> Shared(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build) {
    using Table = std::unordered_map<std::string, std::shared_ptr<Mesh>>;
    static std::weak_ptr<Table> slot;
    auto table = engine::Resources::KeptTable(slot);
    if (!table) return build();
    // A new key gets an empty pointer here, which the next line takes as the sign to build.
    auto& mesh = (*table)[key];
    if (!mesh) mesh = build();
    return mesh;
}

std::shared_ptr<Mesh> BuildRing(float inner, float outer, int segments, Color innerColor, Color outerColor) {
    Builder b;
    // Fewer than three segments would enclose no area, and zero would divide by zero below.
    segments = std::max(segments, 3);
    // One step more than there are segments: the last pair lies on the first, so the quads need no
    // wrap-around. Four segments give 10 vertices and 4 quads.
    for (int i = 0; i <= segments; ++i) {
        float a = Tau * static_cast<float>(i) / static_cast<float>(segments);
        float s = std::sin(a), co = std::cos(a);
        b.Add({inner * s, 0, inner * co}, innerColor);
        b.Add({outer * s, 0, outer * co}, outerColor);
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t k = static_cast<uint32_t>(i * 2);
        // Even indices lie on the inner edge and odd ones on the outer, so each quad runs inner,
        // next inner, next outer, outer.
        b.Quad(k, k + 2, k + 3, k + 1);
    }
    return b.Done("PropRing");
}

std::shared_ptr<Mesh> BuildChevron(float halfWidth, float length, float thickness, Color color, float at) {
    Builder b;
    // With length 0.4, thickness 0.1 and at 1, the tip is at z = 1.2 and the open ends at 0.8; the
    // back edge of the arms reaches 0.7.
    const float tip = at + length * 0.5f, tail = at - length * 0.5f;
    // Each arm from its open end to the tip, `thickness` measured along z.
    for (float side : {-1.0f, 1.0f}) {
        uint32_t a = b.Add({side * halfWidth, 0, tail}, color);
        uint32_t c = b.Add({0, 0, tip}, color);
        uint32_t d = b.Add({0, 0, tip - thickness}, color);
        uint32_t e = b.Add({side * halfWidth, 0, tail - thickness}, color);
        b.Quad(a, c, d, e);
    }
    return b.Done("PropChevron");
}

std::shared_ptr<Mesh> BuildSpiral(int arms, float turns, float inner, float outer, float width, Color rim,
                                  Color centre) {
    Builder b;
    constexpr int Steps = 48;
    for (int arm = 0; arm < arms; ++arm) {
        float start = Tau * static_cast<float>(arm) / static_cast<float>(arms);
        // Arms share one vertex list, so each arm's quads count from its own first vertex and
        // never join it to the arm before.
        uint32_t first = static_cast<uint32_t>(b.v.size());
        for (int i = 0; i <= Steps; ++i) {
            float f = static_cast<float>(i) / Steps;  // 0 at the rim, 1 at the centre
            float r = engine::Mathf::Lerp(outer, inner, f);
            // The band narrows steadily to a fifth of its width, and the last factor pinches it
            // further over about the final tenth. With width 1 it is 0.6 wide at f = 0.5 and 0.07
            // at the centre.
            float w = width * (1.0f - 0.8f * f) * std::min(1.0f, 6.0f * (1.0f - f) + 0.35f);
            float a = start - Tau * turns * f;
            Vector3 dir{std::sin(a), 0, std::cos(a)};
            Color col = Color::Lerp(rim, centre, f);
            // The rim end fades in, so the arm rises out of the pool rather than starting cut off.
            col = WithAlpha(col, std::min(1.0f, f * 8.0f + 0.15f));
            // Clamped at the centre, or a band wider than twice its radius would cross to the
            // other side.
            b.Add(dir * std::max(0.0f, r - w * 0.5f), col);
            b.Add(dir * (r + w * 0.5f), col);
        }
        for (int i = 0; i < Steps; ++i) {
            uint32_t k = first + static_cast<uint32_t>(i * 2);
            b.Quad(k, k + 2, k + 3, k + 1);
        }
    }
    return b.Done("PropSpiral");
}

std::shared_ptr<Mesh> BuildDashes(float length, float width, float dash, float gap, Color color) {
    Builder b;
    const float h = width * 0.5f;
    // dash + gap must be above zero for z to advance. Length 1.2 with dash 0.3 and gap 0.2 starts
    // dashes at 0, 0.5 and 1.0, the last one cut off at 1.2.
    for (float z = 0.0f; z < length; z += dash + gap) {
        float z1 = std::min(length, z + dash);
        auto fade = [&](float at) {
            // The fade covers 30% of the length at each end, but at most 1 unit: 0.6 units for a
            // length of 2, 1 unit for a length of 10. The lower bound avoids dividing by zero on a
            // tiny length.
            float edge = std::min(at, length - at) / std::max(0.001f, std::min(1.0f, length * 0.3f));
            return WithAlpha(color, std::clamp(edge, 0.0f, 1.0f));
        };
        uint32_t a = b.Add({-h, 0, z}, fade(z));
        uint32_t c = b.Add({h, 0, z}, fade(z));
        uint32_t d = b.Add({h, 0, z1}, fade(z1));
        uint32_t e = b.Add({-h, 0, z1}, fade(z1));
        b.Quad(a, c, d, e);
    }
    return b.Done("PropDashes");
}

}  // namespace

std::shared_ptr<Mesh> PropMeshes::Ring(float inner, float outer, int segments, Color innerColor, Color outerColor) {
    // Every argument that changes the mesh must also be in the key, or two different shapes would
    // share one mesh. The letter keeps shapes with equal argument bytes apart.
    return Shared(ShapeKey('R', inner, outer, segments, innerColor, outerColor),
                  [&] { return BuildRing(inner, outer, segments, innerColor, outerColor); });
}

std::shared_ptr<Mesh> PropMeshes::Chevron(float halfWidth, float length, float thickness, Color color, float at) {
    return Shared(ShapeKey('C', halfWidth, length, thickness, color, at),
                  [&] { return BuildChevron(halfWidth, length, thickness, color, at); });
}

std::shared_ptr<Mesh> PropMeshes::Spiral(int arms, float turns, float inner, float outer, float width, Color rim,
                                         Color centre) {
    return Shared(ShapeKey('S', arms, turns, inner, outer, width, rim, centre),
                  [&] { return BuildSpiral(arms, turns, inner, outer, width, rim, centre); });
}

std::shared_ptr<Mesh> PropMeshes::Dashes(float length, float width, float dash, float gap, Color color) {
    return Shared(ShapeKey('D', length, width, dash, gap, color),
                  [&] { return BuildDashes(length, width, dash, gap, color); });
}

engine::MeshRenderer* PropMeshes::AddVisual(engine::Transform* parent, const std::string& name,
                                            std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::SceneObject* owner = parent->GetGameObject();
    engine::SceneObject* obj = owner->GetScene()->CreateObject(name, parent);
    obj->SetLayer(owner->Layer());
    auto* mr = obj->AddComponent<engine::MeshRenderer>();
    mr->SetMesh(std::move(mesh));
    mr->SetMaterial(std::move(material));
    mr->SetCastShadows(false);
    mr->SetReceiveShadows(false);
    return mr;
}

std::shared_ptr<engine::Material> PropMeshes::Glow(Color color) {
    auto m = std::make_shared<engine::Material>(engine::EShaderKind::Sprite);
    m->SetColor(color);
    return m;
}

void PropMeshes::UseWorldUnits(engine::Transform* t) {
    engine::Transform* p = t->Parent();
    Vector3 s = p ? p->LossyScale() : Vector3::One();
    // A parent scale of (2, 1, 0.5) gives a local scale of (0.5, 1, 2). An axis scaled to almost
    // nothing has no usable inverse and keeps 1. The result is not updated if the parent's scale
    // changes later.
    auto inv = [](float x) { return std::fabs(x) > 1e-6f ? 1.0f / x : 1.0f; };
    t->SetLocalScale({inv(s.x), inv(s.y), inv(s.z)});
}

}  // namespace GameLogic
