#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the lossy scale. Prefab field "radius".
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float r);
    void Deserialize(FieldReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
