#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace GameLogic {

// Run-time shapes and decal objects for the props' looks. Every shape is flat in the xz plane of
// its object, faces +y, and carries per-vertex colours (the Sprite and Unlit shaders multiply them
// with the material colour), so soft edges need no texture. Built when a prop wakes (a tool that
// keeps what its games load hands the same shape to every prop that asks for it); never changed.
class PropMeshes {
public:
    // Flat ring between `inner` and `outer` (units), colours blended from the inner to the outer
    // edge.
    static std::shared_ptr<engine::Mesh> Ring(float inner, float outer, int segments, engine::Color innerColor,
                                              engine::Color outerColor);
    // A chevron pointing along +z: two arms of `thickness` meeting at the tip (0, 0, at + length / 2),
    // their open ends at z = at - length / 2, x = ±halfWidth.
    static std::shared_ptr<engine::Mesh> Chevron(float halfWidth, float length, float thickness, engine::Color color,
                                                 float at = 0.0f);
    // `arms` spiral arms turning `turns` times from radius `outer` (angle 0) inwards to `inner`,
    // each a band `width` wide at the rim narrowing towards the centre; colour from `rim` to
    // `centre` (clockwise seen from above: a spin of positive yaw draws them inwards).
    static std::shared_ptr<engine::Mesh> Spiral(int arms, float turns, float inner, float outer, float width,
                                                engine::Color rim, engine::Color centre);
    // Dashes along +z from z = 0 to z = length, `width` across, each `dash` long with `gap` between;
    // the alpha of the colour fades towards both ends.
    static std::shared_ptr<engine::Mesh> Dashes(float length, float width, float dash, float gap, engine::Color color);

    // A child of `parent` named `name`, on the parent's layer, drawing `mesh` with `material`
    // (casting no shadow: decals and glows lie on or float over the table).
    static engine::MeshRenderer* AddVisual(engine::Transform* parent, const std::string& name,
                                           std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
    // An alpha-blended material of `color` (its own instance, free to animate).
    static std::shared_ptr<engine::Material> Glow(engine::Color color);
    // Undoes the scale of the parents, so the object's local units are world units whatever scale
    // a level gives the prop (a blast ring must show the blast's radius in world units).
    static void UseWorldUnits(engine::Transform* t);
};

}  // namespace GameLogic
