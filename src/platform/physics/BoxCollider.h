#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// An oriented box of full edge lengths `size` (local axes), scaled by the lossy scale.
// Prefab field "size".
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    void Deserialize(FieldReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    Vector3 _size = Vector3::One();
};

}  // namespace engine
