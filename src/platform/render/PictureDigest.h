#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTypes.h"

namespace engine {

class ShaderValues;
class Transform;

// A 64-bit digest (FNV-1a over the raw bits) of what a picture is made of, to tell whether a
// picture drawn earlier is still the one that would be drawn now. Equal inputs give equal
// digests; any changed bit almost surely changes it. Floats are compared by their bits, so -0 and
// +0 differ (a redraw too many, never one too few).
class PictureDigest {
public:
    PictureDigest& Mix(uint64_t v);
    PictureDigest& Mix(float f);
    PictureDigest& Mix(bool b) { return Mix(static_cast<uint64_t>(b)); }
    PictureDigest& Mix(int i) { return Mix(static_cast<uint64_t>(static_cast<uint32_t>(i))); }
    PictureDigest& Mix(std::string_view s);
    PictureDigest& Mix(Vector3 v) { return Mix(v.x).Mix(v.y).Mix(v.z); }
    PictureDigest& Mix(Color c) { return Mix(c.r).Mix(c.g).Mix(c.b).Mix(c.a); }
    PictureDigest& Mix(const Matrix4x4& m);
    // World position, rotation and scale.
    PictureDigest& Mix(const Transform& t);
    // Every field of the view but its target's pixels; post-pass materials by identity and version.
    PictureDigest& Mix(const CameraView& view);
    // Meshes and materials by identity and version, then every instance's matrix and tint.
    PictureDigest& Mix(const std::vector<DrawBatch>& batches);
    // Every value and keyword; textures by identity.
    PictureDigest& Mix(const ShaderValues& values);

    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 1469598103934665603ull;
};

}  // namespace engine
