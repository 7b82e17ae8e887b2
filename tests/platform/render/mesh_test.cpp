/*
 * Checks the generated mesh shapes and how a Mesh tracks its changes. One parameterised test runs
 * over a table of shapes, each row pairing a factory call with the counts and bounds it must
 * yield. The other tests drive a Mesh by hand: edits raise its version, bounds follow the current
 * positions, and a mesh with a source puts off its build from Invalidate to the next read or
 * setter. TriangleSource counts its builds, which lets a test tell a deferred build from a
 * repeated one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Mesh.h"

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    // A callable rather than a finished mesh, so the shape is made inside the running test and not
    // while the suite's parameters are being set up.
    std::function<std::shared_ptr<Mesh>()> make;
    size_t vertices;
    size_t triangles;
    Vector3 boundsMin;
    Vector3 boundsMax;
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshFactoryTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshFactoryTest, CountsNormalsWindingAndBounds) {
    const ShapeCase& c = GetParam();
    auto m = c.make();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->VertexCount(), c.vertices);
    EXPECT_EQ(m->TriangleCount(), c.triangles);
    // These are ASSERTs because the winding loop indexes positions and normals with the triangle
    // indices: a wrong size or index has to end the test before it reads out of bounds.
    ASSERT_EQ(m->Normals().size(), m->VertexCount());
    ASSERT_EQ(m->Uv().size(), m->VertexCount());
    for (const auto& n : m->Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    for (uint32_t i : m->Triangles()) ASSERT_LT(i, m->VertexCount());
    // Front faces wind clockwise: the face normal from the winding agrees with the vertex normals.
    const auto& v = m->Vertices();
    const auto& n = m->Normals();
    const auto& t = m->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        if (face.SqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles
        // The sum is not divided by three, since only the sign of the dot product is tested.
        Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        EXPECT_GT(Vector3::Dot(face, avg), 0.0f) << c.name << " triangle " << i / 3;
    }
    ExpectNear(m->GetBounds().min, c.boundsMin, 1e-4f, "min");
    ExpectNear(m->GetBounds().max, c.boundsMax, 1e-4f, "max");
}

// Counts are left as products to show the grid behind them. The sphere has 9 * 5 = 45 vertices and
// 8 * 4 * 2 - 2 * 8 = 48 triangles; the cylinder has 18 + 20 = 38 vertices and 16 + 16 = 32
// triangles.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshFactoryTest,
    ::testing::Values(
        ShapeCase{"box", [] { return Mesh::CreateBox({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}},
        ShapeCase{"sphere", [] { return Mesh::CreateSphere(0.5f, 8, 4); }, 9 * 5, 8 * 4 * 2 - 2 * 8, {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f}},
        ShapeCase{"cylinder", [] { return Mesh::CreateCylinder(0.5f, 2.0f, 8); }, 9 * 2 + 2 * (1 + 9), 8 * 2 + 8 * 2,
                  {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"torus", [] { return Mesh::CreateTorus(1.0f, 0.25f, 8, 4); }, 9 * 5, 8 * 4 * 2, {-1.25f, -0.25f, -1.25f},
                  {1.25f, 0.25f, 1.25f}},
        ShapeCase{"plane", [] { return Mesh::CreatePlane(10, 4, 2); }, 9, 8, {-5, 0, -2}, {5, 0, 2}},
        ShapeCase{"quad", [] { return Mesh::CreateQuad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(MeshTest, BuiltinsAreSharedAndUnknownNamesAreNull) {
    EXPECT_EQ(Mesh::Builtin("sphere"), Mesh::Builtin("sphere"));
    EXPECT_EQ(Mesh::Load("box"), Mesh::Builtin("box"));
    EXPECT_EQ(Mesh::Builtin("teapot"), nullptr);
}

TEST(MeshTest, RebuildingBumpsVersionAndClearEmpties) {
    Mesh m;
    uint64_t v0 = m.Version();
    // From vertex 0 the edges are (0,0,1) and (1,0,0). Their cross product is (0,1,0), hence the
    // upward normal expected below.
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    m.RecalculateBounds();
    EXPECT_GT(m.Version(), v0);
    ExpectNear(m.Normals()[0], Vector3::Up(), 1e-5f, "recalculated normal");
    EXPECT_EQ(m.TriangleCount(), 1u);
    uint64_t v1 = m.Version();
    m.Clear();
    EXPECT_GT(m.Version(), v1);
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.TriangleCount(), 0u);
    EXPECT_TRUE(m.GetBounds().Empty());
}

// A source that makes a triangle of size `size`, counting its builds.
struct TriangleSource : MeshSource {
    float size = 1.0f;
    int builds = 0;
    void Build(Mesh& m) override {
        ++builds;
        // The size appears in both far corners, so the bounds and vertex 1 each tell which state
        // of the source was built.
        m.SetVertices({{0, 0, 0}, {0, 0, size}, {size, 0, 0}});
        m.SetTriangles({0, 1, 2});
    }
};

TEST(MeshTest, ASourceBuildsAtTheFirstReadAfterAChangeOnce) {
    Mesh m;
    auto src = std::make_shared<TriangleSource>();
    m.SetSource(src);
    EXPECT_EQ(m.VertexCount(), 0u) << "nothing pending before the first change";
    EXPECT_EQ(src->builds, 0);

    // Changes that nobody reads cost no build; the version still changes at once, and a read
    // leaves it where the change put it.
    const uint64_t v0 = m.Version();
    src->size = 2.0f;
    m.Invalidate();
    src->size = 3.0f;
    m.Invalidate();
    const uint64_t v1 = m.Version();
    EXPECT_GT(v1, v0);
    EXPECT_EQ(src->builds, 0);
    EXPECT_TRUE(m.Pending());
    // Any read makes the arrays and bounds of the source's latest state, once.
    ExpectNear(m.GetBounds().max, {3, 0, 3}, 0, "bounds of the latest state");
    EXPECT_EQ(m.TriangleCount(), 1u);
    EXPECT_EQ(m.Vertices()[1], (Vector3{0, 0, 3}));
    EXPECT_EQ(src->builds, 1);
    EXPECT_EQ(m.Version(), v1);
    EXPECT_FALSE(m.Pending());

    // A setter on a pending mesh changes what the source made; Clear drops a pending build.
    src->size = 4.0f;
    m.Invalidate();
    // The setter runs the owed build before it stores the colours, so the count goes from 1 to 2
    // with no read in between.
    m.SetColors({Color::White(), Color::White(), Color::White()});
    EXPECT_EQ(src->builds, 2);
    EXPECT_EQ(m.Vertices()[1], (Vector3{0, 0, 4}));
    EXPECT_EQ(m.Colors().size(), 3u);
    m.Invalidate();
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_TRUE(m.GetBounds().Empty());
    EXPECT_EQ(src->builds, 2);
}

TEST(MeshTest, BoundsFollowThePositionsWhenRead) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 2, 3}});
    // This read matters: bounds worked out here must not be handed out again once the swap has
    // replaced the positions.
    ExpectNear(m.GetBounds().max, {1, 2, 3}, 0, "first read");
    std::vector<Vector3> v{{-1, 0, 0}, {0, 5, 0}};
    m.SwapVertices(v);
    ExpectNear(m.GetBounds().min, {-1, 0, 0}, 0, "after a swap");
    ExpectNear(m.GetBounds().max, {0, 5, 0}, 0, "after a swap");
}

}  // namespace
