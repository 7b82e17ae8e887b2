#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A capsule along the local y axis; `height` is the full length including both caps (never less
// than the diameter). `radius` scales with the larger of the x and z scales, `height` with y.
// Prefab fields "radius", "height".
class CapsuleCollider : public Collider {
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
    float _height = 2.0f;
};

}  // namespace engine
