#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {
uint64_t NextResourceId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Appends the quad (a, b, c, d) given clockwise seen from the front.
void AddQuad(std::vector<uint32_t>& t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
}
}  // namespace

Mesh::Mesh() : _id(NextResourceId()) {}

void Mesh::SetVertices(std::vector<Vector3> v) {
    Made();
    _vertices = std::move(v);
    VerticesChanged();
}
void Mesh::SwapVertices(std::vector<Vector3>& v) {
    Made();
    _vertices.swap(v);
    VerticesChanged();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    Made();
    _normals = std::move(n);
    Touch();
}
void Mesh::SwapNormals(std::vector<Vector3>& n) {
    Made();
    _normals.swap(n);
    Touch();
}
void Mesh::SetUv(std::vector<Vector2> uv) {
    Made();
    _uv = std::move(uv);
    Touch();
}
void Mesh::SwapUv(std::vector<Vector2>& uv) {
    Made();
    _uv.swap(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    Made();
    _colors = std::move(c);
    Touch();
}
void Mesh::SwapColors(std::vector<Color>& c) {
    Made();
    _colors.swap(c);
    Touch();
}
void Mesh::SetTriangles(std::vector<uint32_t> t) {
    assert(t.size() % 3 == 0);
    Made();
    _triangles = std::move(t);
    Touch();
}
void Mesh::SwapTriangles(std::vector<uint32_t>& t) {
    assert(t.size() % 3 == 0);
    Made();
    _triangles.swap(t);
    Touch();
}

void Mesh::Clear() {
    _pending = false;
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = {};
    _boundsStale = false;
    Touch();
}

void Mesh::SetSource(std::shared_ptr<MeshSource> source) {
    Made();
    _source = std::move(source);
}

void Mesh::Invalidate() {
    Touch();
    if (_source) _pending = true;
}

void Mesh::MakePending() const {
    // Only a mesh given a source can be pending, and SetSource is not const: the mesh is not a
    // const object, so writing it here is sound.
    Mesh& self = const_cast<Mesh&>(*this);
    self._pending = false;
    // The build is the change Invalidate announced: its setters do not change the version again
    // (a backend that read the version before the arrays would upload them twice).
    const uint64_t version = _version;
    _source->Build(self);
    self._version = version;
}

const Bounds& Mesh::GetBounds() const {
    Made();
    if (_boundsStale) ComputeBounds();
    return _bounds;
}

namespace {
// Four floats in one register (GCC and Clang vector extension): a vertex's x, y, z and z again.
typedef float Float4 __attribute__((vector_size(16)));
Float4 Lanes(const Vector3& v) { return Float4{v.x, v.y, v.z, v.z}; }
}  // namespace

void Mesh::RecalculateBounds() {
    Made();
    ComputeBounds();
}

void Mesh::ComputeBounds() const {
    // All three coordinates in one lane-wise min and max per vertex, with two running boxes (one
    // box's min/max chain waits on each vertex in turn) joined at the end. Lane-wise
    // `p < m ? p : m` is Bounds::Encapsulate's own std::min (and likewise the max), and minimum
    // and maximum are exact, so the box equals the one a pass of Encapsulate gives (a NaN
    // coordinate skipped alike; of a +0 and a -0 either may stand).
    Bounds b;
    const size_t n = _vertices.size();
    if (n > 0) {
        Float4 lo0 = Lanes(b.min), hi0 = Lanes(b.max), lo1 = lo0, hi1 = hi0;
        size_t i = 0;
        for (; i + 2 <= n; i += 2) {
            const Float4 p = Lanes(_vertices[i]), q = Lanes(_vertices[i + 1]);
            lo0 = p < lo0 ? p : lo0;
            hi0 = hi0 < p ? p : hi0;
            lo1 = q < lo1 ? q : lo1;
            hi1 = hi1 < q ? q : hi1;
        }
        if (i < n) {
            const Float4 p = Lanes(_vertices[i]);
            lo0 = p < lo0 ? p : lo0;
            hi0 = hi0 < p ? p : hi0;
        }
        lo0 = lo1 < lo0 ? lo1 : lo0;
        hi0 = hi0 < hi1 ? hi1 : hi0;
        b.min = {lo0[0], lo0[1], lo0[2]};
        b.max = {hi0[0], hi0[1], hi0[2]};
    }
    _bounds = b;
    _boundsStale = false;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size());
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        Vector3 f = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) v = v.SqrMagnitude() > 0.0f ? v.Normalized() : Vector3::Up();
    SetNormals(std::move(n));
}

namespace {
// A finished factory mesh: its name, its arrays and bounds.
std::shared_ptr<Mesh> Built(const char* name, std::vector<Vector3> v, std::vector<Vector3> n, std::vector<Vector2> uv,
                            std::vector<uint32_t> t) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUv(std::move(uv));
    m->SetTriangles(std::move(t));
    m->RecalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // Each face: normal, and two in-plane axes (u to the right, w up, seen from outside).
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        auto base = static_cast<uint32_t>(v.size());
        Vector3 c = Vector3::Scale(f.normal, h);
        Vector3 r = Vector3::Scale(f.right, h), u = Vector3::Scale(f.up, h);
        v.insert(v.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i = 0; i < 4; ++i) n.push_back(f.normal);
        AddQuad(t, base, base + 1, base + 2, base + 3);
    }
    return Built("box", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 d{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back(d * radius);
            n.push_back(d);
            uv.push_back({static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + stride;
            // Theta runs counter-clockwise seen from above, so (a, a+1, b+1, b) is clockwise seen from outside.
            if (r != 0) t.insert(t.end(), {a, a + 1, b});
            if (r != rings - 1) t.insert(t.end(), {a + 1, b + 1, b});
        }
    return Built("sphere", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float hh = height * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    // Side.
    for (int s = 0; s <= segments; ++s) {
        float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        Vector3 d{std::cos(theta), 0, std::sin(theta)};
        float u = static_cast<float>(s) / static_cast<float>(segments);
        v.push_back(d * radius + Vector3{0, hh, 0});
        v.push_back(d * radius - Vector3{0, hh, 0});
        n.push_back(d);
        n.push_back(d);
        uv.push_back({u, 1});
        uv.push_back({u, 0});
    }
    for (int s = 0; s < segments; ++s) {
        auto top = static_cast<uint32_t>(s * 2);
        // top(s), top(s+1), bottom(s+1), bottom(s): clockwise seen from outside.
        AddQuad(t, top, top + 2, top + 3, top + 1);
    }
    // Caps: a centre vertex and a ring each.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? hh : -hh;
        Vector3 normal{0, cap == 0 ? 1.0f : -1.0f, 0};
        auto centre = static_cast<uint32_t>(v.size());
        v.push_back({0, y, 0});
        n.push_back(normal);
        uv.push_back({0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({std::cos(theta) * radius, y, std::sin(theta) * radius});
            n.push_back(normal);
            uv.push_back({0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
        }
        for (int s = 0; s < segments; ++s) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(s);
            if (cap == 0) t.insert(t.end(), {centre, a + 1, a});
            else t.insert(t.end(), {centre, a, a + 1});
        }
    }
    return Built("cylinder", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateTorus(float ringRadius, float tubeRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    for (int s = 0; s <= segments; ++s) {
        float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        Vector3 radial{std::cos(theta), 0, std::sin(theta)};
        for (int k = 0; k <= sides; ++k) {
            float phi = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(sides);
            Vector3 d = radial * std::cos(phi) + Vector3{0, std::sin(phi), 0};
            v.push_back(radial * ringRadius + d * tubeRadius);
            n.push_back(d);
            uv.push_back({static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(k) / static_cast<float>(sides)});
        }
    }
    auto stride = static_cast<uint32_t>(sides + 1);
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            uint32_t a = static_cast<uint32_t>(s) * stride + static_cast<uint32_t>(k);
            uint32_t b = a + stride;
            AddQuad(t, a, a + 1, b + 1, b);
        }
    return Built("torus", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> t;
    auto count = static_cast<float>(subdivisions);
    for (int iz = 0; iz <= subdivisions; ++iz)
        for (int ix = 0; ix <= subdivisions; ++ix) {
            float fx = static_cast<float>(ix) / count, fz = static_cast<float>(iz) / count;
            v.push_back({(fx - 0.5f) * width, 0, (fz - 0.5f) * depth});
            n.push_back(Vector3::Up());
            uv.push_back({fx, fz});
        }
    auto stride = static_cast<uint32_t>(subdivisions + 1);
    for (int iz = 0; iz < subdivisions; ++iz)
        for (int ix = 0; ix < subdivisions; ++ix) {
            uint32_t a = static_cast<uint32_t>(iz) * stride + static_cast<uint32_t>(ix);
            AddQuad(t, a, a + stride, a + stride + 1, a + 1);
        }
    return Built("plane", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    float hw = width * 0.5f, hh = height * 0.5f;
    auto m = std::make_shared<Mesh>();
    m->SetName("quad");
    m->SetVertices({{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}});
    m->SetNormals({Vector3::Back(), Vector3::Back(), Vector3::Back(), Vector3::Back()});
    m->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Builtin(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "box") m = CreateBox();
    else if (name == "sphere") m = CreateSphere();
    else if (name == "cylinder") m = CreateCylinder();
    else if (name == "torus") m = CreateTorus();
    else if (name == "plane") m = CreatePlane();
    else if (name == "quad") m = CreateQuad();
    else return nullptr;
    cache.emplace(std::string(name), m);
    return m;
}

namespace {
bool g_decodeOnFirstUse = false;

// Fills `m` from the mesh resource `name`; false with an error logged naming the resource and the
// field (the mesh is then left as it was).
bool Decode(std::string_view name, Mesh& m) {
    auto doc = Resources::LoadJson(name);
    if (!doc) return false;
    const auto& j = *doc;
    auto fail = [&](const char* field, const char* problem) {
        Log::Errorf("{}: {}: {}", name, field, problem);
        return false;
    };
    auto readVec3s = [](const nlohmann::json& a, std::vector<Vector3>& out) {
        if (!a.is_array()) return false;
        for (const auto& p : a) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) return false;
            out.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
        return true;
    };
    if (!j.is_object()) return fail("/", "expected an object");
    std::vector<Vector3> verts, normals;
    if (!j.contains("vertices") || !readVec3s(j["vertices"], verts)) return fail("vertices", "expected a list of [x,y,z]");
    std::vector<uint32_t> tris;
    if (!j.contains("triangles") || !j["triangles"].is_array() || j["triangles"].size() % 3 != 0)
        return fail("triangles", "expected a list of indices, three per triangle");
    for (const auto& i : j["triangles"]) {
        if (!i.is_number_unsigned() || i.get<uint64_t>() >= verts.size()) return fail("triangles", "index out of range");
        tris.push_back(i.get<uint32_t>());
    }
    if (j.contains("normals")) {
        if (!readVec3s(j["normals"], normals) || normals.size() != verts.size())
            return fail("normals", "expected one [x,y,z] per vertex");
    }
    std::vector<Vector2> uv;
    if (j.contains("uv")) {
        const auto& a = j["uv"];
        if (!a.is_array() || a.size() != verts.size()) return fail("uv", "expected one [u,v] per vertex");
        for (const auto& p : a) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return fail("uv", "expected [u,v]");
            uv.push_back({p[0].get<float>(), p[1].get<float>()});
        }
    }
    m.SetVertices(std::move(verts));
    m.SetTriangles(std::move(tris));
    m.SetUv(std::move(uv));
    if (normals.empty()) m.RecalculateNormals();
    else m.SetNormals(std::move(normals));
    m.RecalculateBounds();
    return true;
}

// A mesh resource decoded at its mesh's first read. A file that turns out malformed then leaves
// the mesh empty (it draws nothing) with the same error as an eager load.
class MeshFileSource final : public MeshSource {
public:
    explicit MeshFileSource(std::string name) : _name(std::move(name)) {}
    void Build(Mesh& mesh) override { _failed = !Decode(_name, mesh); }
    bool Failed() const { return _failed; }

private:
    std::string _name;
    bool _failed = false;
};
}  // namespace

void Mesh::SetDecodeOnFirstUse(bool on) { g_decodeOnFirstUse = on; }

bool Mesh::DecodeOnFirstUse() { return g_decodeOnFirstUse; }

std::shared_ptr<Mesh> Mesh::Load(std::string_view name) {
    if (auto b = Builtin(name)) return b;
    static std::map<std::string, std::weak_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) {
            // An eager load answers as if it had decoded the file now: one owed by a run with no
            // picture is decoded first, and a malformed one is refused.
            auto* file = dynamic_cast<MeshFileSource*>(m->Source().get());
            if (g_decodeOnFirstUse || !file) return m;
            m->VertexCount();  // makes the owed decode
            if (!file->Failed()) return m;
            cache.erase(it);
            return nullptr;
        }
    auto m = std::make_shared<Mesh>();
    m->SetName(std::string(name));
    if (g_decodeOnFirstUse) {
        // The file must be there now (a missing one is refused as before); its arrays are owed.
        if (!Resources::LoadText(name, {".json"})) return nullptr;
        m->SetSource(std::make_shared<MeshFileSource>(std::string(name)));
        m->Invalidate();
    } else if (!Decode(name, *m)) {
        return nullptr;
    }
    cache[std::string(name)] = m;
    Resources::Keep(m);
    return m;
}

}  // namespace engine
