/*
 * Folds what a picture is made of into one running 64-bit hash. The overloads for views, batches,
 * transforms and shader values break their argument down until it reaches the integer or string
 * byte loop, where the state changes. Each call continues from the state the last one left, so two
 * digests compare only if the same things were mixed in the same order.
 */
#include "platform/render/PictureDigest.h"

#include <cstring>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShaderValues.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace engine {

PictureDigest& PictureDigest::Mix(uint64_t v) {
    for (int i = 0; i < 8; ++i) _h = (_h ^ ((v >> (8 * i)) & 0xFFu)) * 1099511628211ull;
    return *this;
}

PictureDigest& PictureDigest::Mix(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Widened to pick the integer overload, as a uint32_t argument would be ambiguous: 1.0f
    // (0x3F800000) goes in as 00 00 80 3F, then four zero bytes.
    return Mix(static_cast<uint64_t>(bits));
}

PictureDigest& PictureDigest::Mix(std::string_view s) {
    for (unsigned char c : s) _h = (_h ^ c) * 1099511628211ull;
    // The length closes the string, so "ab" then "c" differs from "a" then "bc".
    return Mix(static_cast<uint64_t>(s.size()));
}

PictureDigest& PictureDigest::Mix(const Matrix4x4& m) {
    for (float f : m.m) Mix(f);
    return *this;
}

PictureDigest& PictureDigest::Mix(const Transform& t) {
    Quaternion q = t.Rotation();
    return Mix(t.Position()).Mix(q.x).Mix(q.y).Mix(q.z).Mix(q.w).Mix(t.LossyScale());
}

PictureDigest& PictureDigest::Mix(const CameraView& v) {
    Mix(v.view).Mix(v.projection).Mix(v.position).Mix(v.nearClip).Mix(v.farClip).Mix(v.orthographic);
    Mix(static_cast<int>(v.clear)).Mix(v.clearColor).Mix(v.clearColorBottom).Mix(v.width).Mix(v.height);
    Mix(reinterpret_cast<uintptr_t>(v.target.get()));
    Mix(static_cast<uint64_t>(v.postPasses.size()));
    for (const auto& m : v.postPasses) Mix(m ? m->Id() : 0).Mix(m ? m->Version() : 0);
    return Mix(v.light.direction).Mix(v.light.color).Mix(v.light.intensity).Mix(v.light.ambient);
}

PictureDigest& PictureDigest::Mix(const std::vector<DrawBatch>& batches) {
    Mix(static_cast<uint64_t>(batches.size()));
    for (const auto& b : batches) {
        // Reading the version does not make a pending build; Invalidate has already changed it.
        Mix(b.mesh ? b.mesh->Id() : 0).Mix(b.mesh ? b.mesh->Version() : 0);
        Mix(b.material ? b.material->Id() : 0).Mix(b.material ? b.material->Version() : 0).Mix(b.receiveShadows);
        Mix(static_cast<uint64_t>(b.models.size()));
        for (const auto& m : b.models) Mix(m);
        for (const auto& c : b.tints) Mix(c);
    }
    return *this;
}

PictureDigest& PictureDigest::Mix(const ShaderValues& s) {
    for (const auto& [k, v] : s.Floats()) Mix(k).Mix(v);
    for (const auto& [k, v] : s.Colors()) Mix(k).Mix(v);
    for (const auto& [k, v] : s.Vectors()) Mix(k).Mix(v.x).Mix(v.y).Mix(v.z).Mix(v.w);
    for (const auto& [k, v] : s.Matrices()) Mix(k).Mix(v);
    for (const auto& [k, v] : s.Textures()) Mix(k).Mix(v ? v->Id() : 0);
    for (const auto& k : s.Keywords()) Mix(k);
    return *this;
}

}  // namespace engine
