#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/ShaderValues.h"

namespace engine {

// The built-in shaders.
//   Lit           directional light + ambient + specular ("_Glossiness", "_Specular") + self-
//                 illumination ("_Emission": adds the base colour times it, 0 by default, so bright
//                 parts of a texture glow); darkens by the blob shadow map while the
//                 global keyword "_ReceiveShadow" is on ("_ShadowTexture", "_WorldToShadow",
//                 "_ShadowIntensity").
//   Unlit         colour x texture x vertex colour.
//   Sprite, Line, Text   unlit, alpha blended, not culled (the transparent queue by default).
//   ShadowCaster  writes the caster's depth into a shadow map (use as a replacement material).
//   Fog           full-screen pass: blends the image towards "_Color" beyond "_ChangeDis" units,
//                 using the camera's depth.
//   Blit          full-screen copy of "_MainTex" (tinted by "_Color").
// Every shader reads "_Color" and "_MainTex" (with "_MainTex_ST" = scale.xy, offset.zw).
enum class EShaderKind { Lit, Unlit, Sprite, Line, Text, ShadowCaster, Fog, Blit };

// Global shader values, read by every material that does not set the value itself.
class Shader {
public:
    static std::optional<EShaderKind> Parse(std::string_view name);
    static std::string_view Name(EShaderKind kind);

    static void SetGlobalFloat(std::string_view name, float v) { Globals().SetFloat(name, v); }
    static void SetGlobalColor(std::string_view name, Color v) { Globals().SetColor(name, v); }
    static void SetGlobalVector(std::string_view name, Vector4 v) { Globals().SetVector(name, v); }
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& v) { Globals().SetMatrix(name, v); }
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> t) { Globals().SetTexture(name, std::move(t)); }
    static std::optional<float> GetGlobalFloat(std::string_view name) { return Globals().GetFloat(name); }
    static std::optional<Color> GetGlobalColor(std::string_view name) { return Globals().GetColor(name); }
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name) { return Globals().GetTexture(name); }
    static void EnableKeyword(std::string_view k) { Globals().EnableKeyword(k); }
    static void DisableKeyword(std::string_view k) { Globals().DisableKeyword(k); }
    static bool IsKeywordEnabled(std::string_view k) { return Globals().IsKeywordEnabled(k); }
    // Forgets every global value and keyword (tests, scene teardown).
    static void ResetGlobals() { Globals().Clear(); }

    static ShaderValues& Globals();
};

}  // namespace engine
