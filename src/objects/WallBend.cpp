#include "objects/WallBend.h"

#include "platform/render/Mesh.h"

namespace GameLogic {

using engine::Vector3;

void WallBend::SetBend(bool rest, int normalAxis, float pressure, float toLocal) {
    _atRest = rest;
    _normalAxis = normalAxis;
    _pressure = pressure;
    _toLocal = toLocal;
}

void WallBend::Build(engine::Mesh& mesh) {
    if (_atRest) {
        _work = _rest;
    } else {
        float Vector3::*axis = _normalAxis == 0 ? &Vector3::x : &Vector3::z;
        _work.resize(_rest.size());
        for (size_t i = 0; i < _rest.size(); ++i) {
            Vector3 v = _rest[i];
            const float worldShift = _pressure * _bump[i] * _facing[i];
            v.*axis += worldShift / _toLocal;
            _work[i] = v;
        }
    }
    // The mesh now holds these positions; `_work` holds its previous ones, which the next build
    // overwrites.
    mesh.SwapVertices(_work);
}

}  // namespace GameLogic
