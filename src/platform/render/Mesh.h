#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshSource.h"

namespace engine {

// Vertex and index data on the CPU. The backends upload it on first draw and again whenever
// Version() changes, so a mesh may be rebuilt every frame by calling the setters — or, when its
// arrays are needed only to be drawn, by a MeshSource that makes them at the next read after
// Invalidate (see MeshSource.h).
//
// Bounds follow the positions: they are computed at the first GetBounds after a change of the
// positions (RecalculateBounds computes them at once). Reads that make arrays or bounds write the
// mesh, so a mesh shared between threads has them made first (the factories and Load do).
//
// Conventions: front faces wind clockwise seen from the front (Cross(b - a, c - a) points out of
// the face); positions in the mesh's local units; normals, uv and colours are optional per mesh
// but, when present, have one entry per vertex.
class Mesh {
public:
    Mesh();

    // Every read below first has a pending build of the source made.
    const std::vector<Vector3>& Vertices() const { return Made()._vertices; }
    const std::vector<Vector3>& Normals() const { return Made()._normals; }
    const std::vector<Vector2>& Uv() const { return Made()._uv; }
    const std::vector<Color>& Colors() const { return Made()._colors; }
    const std::vector<uint32_t>& Triangles() const { return Made()._triangles; }
    size_t VertexCount() const { return Made()._vertices.size(); }
    size_t TriangleCount() const { return Made()._triangles.size() / 3; }

    // From now on `source` makes this mesh's arrays at the first read after each Invalidate (none
    // is pending yet). Null detaches the source (a pending build is made first).
    void SetSource(std::shared_ptr<MeshSource> source);
    const std::shared_ptr<MeshSource>& Source() const { return _source; }
    // The source's state changed: Version() changes now, the arrays are rebuilt when next read.
    // Without a source only the version changes.
    void Invalidate();
    // Whether a build is pending (nothing has read the mesh since the last Invalidate).
    bool Pending() const { return _pending; }

    void SetVertices(std::vector<Vector3> v);
    // Exchanges the positions with `v` (same contract as SetVertices): a mesh animated every frame
    // hands its buffers back and forth without allocating.
    void SwapVertices(std::vector<Vector3>& v);
    void SetNormals(std::vector<Vector3> n);
    void SwapNormals(std::vector<Vector3>& n);
    void SetUv(std::vector<Vector2> uv);
    void SwapUv(std::vector<Vector2>& uv);
    void SetColors(std::vector<Color> c);
    void SwapColors(std::vector<Color>& c);
    // Three indices per triangle; indices past the vertex count are a programmer error.
    void SetTriangles(std::vector<uint32_t> t);
    void SwapTriangles(std::vector<uint32_t>& t);
    // Empties every array (the mesh draws nothing); a pending build is dropped, not made.
    void Clear();
    // Computes the bounds of the positions now (otherwise the next GetBounds does).
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    const Bounds& GetBounds() const;

    // Unique for the life of the process; lets backends key their GPU copies.
    uint64_t Id() const { return _id; }
    // Changes with every modification.
    uint64_t Version() const { return _version; }
    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    // Procedural shapes, centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::One());
    // UV sphere: `segments` around y, `rings` from pole to pole.
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y, with caps.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Ring in the xz plane.
    static std::shared_ptr<Mesh> CreateTorus(float ringRadius = 0.5f, float tubeRadius = 0.1f, int segments = 32,
                                             int sides = 12);
    // Horizontal plane facing +y, `subdivisions` quads along each side.
    static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // Quad in the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);

    // Shared built-in shape by name: "box", "sphere", "cylinder", "torus", "plane", "quad";
    // null for any other name. The same instance is returned on every call.
    static std::shared_ptr<Mesh> Builtin(std::string_view name);
    // A built-in name, or a mesh resource {"format":1, "vertices":[[x,y,z],...],
    // "triangles":[i,...], "normals"?, "uv"?}; cached per name. Null with an error logged
    // naming the resource and the field.
    static std::shared_ptr<Mesh> Load(std::string_view name);
    // Process-wide, for runs that make no picture (headless games, the level tools): from now on
    // Load checks only that a mesh resource's file is there and decodes it the first time anything
    // reads the mesh (its arrays, counts or bounds); a file found malformed then logs the same
    // error as before and leaves the mesh empty. Decoding the ball skins' mesh, which nothing
    // draws there, was about 2.7 % of a 30-level headless autoplay. Off by default.
    // An eager Load of a mesh cached while owed decodes it first (a malformed file is then
    // refused as if loaded now), so a checker that turns this off around its loads misses nothing.
    static void SetDecodeOnFirstUse(bool on);
    static bool DecodeOnFirstUse();

private:
    void Touch() { ++_version; }
    // The mesh with its pending build made (a setter makes it first too, so that it changes the
    // arrays the source would have made).
    const Mesh& Made() const {
        if (_pending) MakePending();
        return *this;
    }
    void MakePending() const;
    // The bounds of the positions as they are (the bounds are a cache of them).
    void ComputeBounds() const;
    // A change of the positions: the bounds are computed again when read.
    void VerticesChanged() {
        Touch();
        _boundsStale = true;
    }
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<uint32_t> _triangles;
    mutable Bounds _bounds;
    mutable bool _boundsStale = false;
    std::shared_ptr<MeshSource> _source;
    bool _pending = false;
    uint64_t _id;
    uint64_t _version = 1;
    std::string _name;
};

}  // namespace engine
