#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Mesh;
}

namespace GameLogic {

class WallBend;

// Makes a springy wall give when a ball (tag "Player") hits it: the wall's meshes (the mesh
// renderers of its direct children) bend away from the ball around the contact point, squashing
// the side that was hit more than the far side, and spring back in a damped wobble that ends at
// rest after `Seconds`. Only the meshes move; the collider and the physics never change. Each
// child gets its own box mesh, subdivided so that it can bend, whose positions are made only when
// the mesh is read (WallBend); the displacement shown is known without them. Sits on the wall's
// object, beside the wall's collider. Driven by the game clock.
class WallFlex : public engine::Behaviour {
public:
    static constexpr float Seconds = 0.7f;
    static constexpr float WobbleHz = 6.0f;
    static constexpr float Damping = 0.18f;    // seconds for the swing to fall to 1/e
    static constexpr float DentWidth = 0.9f;   // units along the wall, either side of the hit
    static constexpr float MaxDent = 0.34f;    // units, for a hit at 18 units/s or more

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void Update() override;

    bool Flexing() const { return _elapsed < Seconds; }
    // The largest displacement of any vertex from its rest place now, in world units.
    float Displacement() const { return _shown; }
    // The hit's dent depth (world units) and where along the wall it struck (the wall's local
    // frame).
    float DentDepth() const { return _depth; }

private:
    struct Part {
        std::shared_ptr<engine::Mesh> mesh;
        std::shared_ptr<WallBend> bend;
        engine::Vector3 offset;  // the child's local position and scale in the wall's frame
        engine::Vector3 scale;
    };
    // Fills every part's bump and facing for the hit, unless they are already for it.
    void ShapeDent(int along, float sa);
    void Apply(float amount);

    std::vector<Part> _parts;
    float _elapsed = Seconds;
    float _shown = 0.0f;
    float _depth = 0.0f;
    int _normalAxis = 0;    // 0: x, 2: z (the wall's local axis the ball came along)
    float _side = 1.0f;     // the ball's side of the wall along that axis
    engine::Vector3 _hit;   // contact point, wall-local
    // What the parts' dent shapes were made for (a new hit or another wall scale remakes them).
    bool _dentShaped = false;
    int _dentAlong = 0;
    float _dentScale = 0.0f;
    // The largest bump over the vertices of every part on the side facing the ball, and on the
    // far side (0 where there is none): where the largest shift of a bend lies.
    float _peakNear = 0.0f;
    float _peakFar = 0.0f;
};

}  // namespace GameLogic
