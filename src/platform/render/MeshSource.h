#pragma once

namespace engine {

class Mesh;

// What a mesh is made from, when its arrays are needed only to be drawn or read: the owner of a
// shape that changes every frame (a bending wall, the force arrow) keeps the few numbers the shape
// follows from in a source, tells its mesh that they changed (Mesh::Invalidate), and the arrays
// are made from them by Build at the mesh's next read — by the renderer, a tool or a test. A frame
// that nobody draws makes no arrays at all, and several changes before one read cost one build.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    // Refills `mesh` through its setters (the Swap ones reuse its buffers) from the source's
    // current state. The mesh keeps the version that Invalidate gave it, and its bounds follow.
    virtual void Build(Mesh& mesh) = 0;
};

}  // namespace engine
