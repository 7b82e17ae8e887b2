#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh;

enum class ELineTextureMode { Stretch, Tile };

// Builds a flat band through world points that turns to face a viewer: the geometry of line and
// trail renderers. Width and colour are given per point. u runs along the band (0..1 over the
// whole length when stretched, world units of length when tiled, so a dash texture repeats at a
// fixed spacing); v is 0 on one edge and 1 on the other.
class RibbonMesh {
public:
    static void Build(Mesh& mesh, const std::vector<Vector3>& points, const std::vector<float>& widths,
                      const std::vector<Color>& colors, Vector3 viewer, ELineTextureMode mode);
};

}  // namespace engine
