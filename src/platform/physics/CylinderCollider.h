#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A cylinder along the local y axis: `radius` scales with the larger of the x and z scales,
// `height` (full length) with the y scale. Prefab fields "radius", "height".
class CylinderCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float Height() const { return _height; }
    void SetHeight(float h);
    void Deserialize(FieldReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    float _radius = 0.5f;
    float _height = 1.0f;
};

}  // namespace engine
