#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/MeshSource.h"

namespace GameLogic {

// One part of a flexing wall as a mesh source: its rest positions and, for the current hit, the
// dent's shape per vertex; SetBend sets how far the dent is pressed in now, and the bent positions
// are made when the mesh is read (drawn, or looked at by a test).
//
// A vertex moves along the wall's normal axis by shift / toLocal, where shift (world units) =
// pressure × bump × facing and pressure = -side × depth × amount; pressure 0 is the rest shape.
class WallBend : public engine::MeshSource {
public:
    explicit WallBend(std::vector<engine::Vector3> rest) : _rest(std::move(rest)), _work(_rest) {}

    const std::vector<engine::Vector3>& Rest() const { return _rest; }
    // Per vertex: the dent's bell (1 at the hit, falling off along the wall) and how much of it
    // the vertex takes (the facing side 1, the far side 0.5). They stay the same through one
    // wobble, which then only scales them.
    std::vector<float>& Bump() { return _bump; }
    std::vector<float>& Facing() { return _facing; }

    // The bend to make: along `normalAxis` (0: x, 2: z), `pressure` world units at a vertex of
    // bump × facing 1, `toLocal` world units per unit of the mesh along that axis. `rest`: the
    // rest shape (the other arguments are ignored).
    void SetBend(bool rest, int normalAxis, float pressure, float toLocal);

    void Build(engine::Mesh& mesh) override;

private:
    std::vector<engine::Vector3> _rest;
    std::vector<engine::Vector3> _work;  // the previous positions, exchanged with the mesh's
    std::vector<float> _bump;
    std::vector<float> _facing;
    bool _atRest = true;
    int _normalAxis = 0;
    float _pressure = 0.0f;
    float _toLocal = 1.0f;
};

}  // namespace GameLogic
