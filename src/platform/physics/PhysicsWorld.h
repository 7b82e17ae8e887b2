#pragma once

namespace engine {

class Scene;

// Placeholder until the Bullet world lands.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    void Step(float /*dt*/) {}
    void DispatchEvents() {}

private:
    Scene* _scene;
};

}  // namespace engine
