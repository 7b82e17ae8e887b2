#pragma once

namespace engine::GLShaders {

// GLSL 330 sources of the built-in programs. Uniform names are the shader-value names materials
// and globals use; the GL backend fills each active uniform by name.

inline constexpr const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in vec4 a_tint;
uniform mat4 _ViewProj;
uniform vec4 _MainTex_ST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color * a_tint;
    gl_Position = _ViewProj * world;
}
)";

inline constexpr const char* LitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _Ambient;
uniform vec3 _CameraPos;
uniform float _Glossiness;
uniform float _Specular;
uniform float _Emission;
uniform int _ReceiveShadow;
uniform int _RendererReceiveShadows;
uniform sampler2D _ShadowTexture;
uniform mat4 _WorldToShadow;
uniform float _ShadowIntensity;
out vec4 fragColor;

float ShadowAmount() {
    vec4 sc = _WorldToShadow * vec4(v_world, 1.0);
    vec3 p = sc.xyz / sc.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
    vec2 texel = 1.5 / vec2(textureSize(_ShadowTexture, 0));
    float shade = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            float caster = texture(_ShadowTexture, p.xy + vec2(i, j) * texel).r;
            shade += caster < p.z - 0.015 ? 1.0 : 0.0;
        }
    return shade / 9.0;
}

void main() {
    vec4 base = _Color * v_color * texture(_MainTex, v_uv);
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(-_LightDir);
    vec3 v = normalize(_CameraPos - v_world);
    float diffuse = max(dot(n, l), 0.0);
    float spec = diffuse > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), _Glossiness) * _Specular : 0.0;
    vec3 rgb = base.rgb * (_Ambient.rgb + _LightColor.rgb * diffuse) + _LightColor.rgb * spec;
    if (_ReceiveShadow != 0 && _RendererReceiveShadows != 0) rgb *= 1.0 - _ShadowIntensity * ShadowAmount();
    rgb += base.rgb * _Emission;
    fragColor = vec4(rgb, base.a);
}
)";

inline constexpr const char* UnlitFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = _Color * v_color * texture(_MainTex, v_uv);
}
)";

inline constexpr const char* ShadowCasterFragment = R"(#version 330 core
out vec4 fragColor;
void main() {
    fragColor = vec4(gl_FragCoord.z, gl_FragCoord.z, gl_FragCoord.z, 1.0);
}
)";

inline constexpr const char* FullscreenVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* BlitFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * _Color;
}
)";

// The camera's background gradient: _Color at the bottom edge to _TopColor at the top, with a
// little ordered dither so dark gradients do not band.
inline constexpr const char* GradientFragment = R"(#version 330 core
in vec2 v_uv;
uniform vec4 _Color;
uniform vec4 _TopColor;
out vec4 fragColor;
void main() {
    vec3 rgb = mix(_Color.rgb, _TopColor.rgb, clamp(v_uv.y, 0.0, 1.0));
    ivec2 p = ivec2(gl_FragCoord.xy) & 3;
    float bayer = float((p.x ^ p.y) * 4 + p.y) / 16.0 - 0.47;
    fragColor = vec4(rgb + bayer / 255.0, 1.0);
}
)";

// Blends towards _Color (its alpha is the strength) with the distance beyond _ChangeDis, reaching
// the full colour at twice that distance. With _FogBackground 0 the background (nothing drawn:
// depth 1) is left as the camera cleared it, so a backdrop gradient shows through; by default (1)
// it is at the far plane and fogged like everything there.
inline constexpr const char* FogFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _Color;
uniform float _ChangeDis;
uniform float _FogBackground;
uniform vec4 _CameraParams;
out vec4 fragColor;
void main() {
    vec4 scene = texture(_MainTex, v_uv);
    float d = texture(_CameraDepthTexture, v_uv).r;
    if (d >= 1.0 && _FogBackground < 0.5) {
        fragColor = vec4(scene.rgb, 1.0);
        return;
    }
    float n = _CameraParams.x, f = _CameraParams.y;
    float dist = _CameraParams.z > 0.5 ? n + d * (f - n) : 2.0 * n * f / (f + n - (d * 2.0 - 1.0) * (f - n));
    float t = clamp((dist - _ChangeDis) / max(_ChangeDis, 0.001), 0.0, 1.0) * _Color.a;
    fragColor = vec4(mix(scene.rgb, _Color.rgb, t), 1.0);
}
)";

// The 2D overlay (ImGui draw lists): positions in pixels, straight texture times vertex colour.
inline constexpr const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

inline constexpr const char* UiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

struct ProgramSource {
    const char* vertex;
    const char* fragment;
};

// Every program the renderer and the overlay link: the windowed runner compiles them ahead, in a
// context of its own (GLProgramBinaries).
inline constexpr ProgramSource BuiltInPrograms[] = {
    {MeshVertex, LitFragment},          {MeshVertex, UnlitFragment},       {MeshVertex, ShadowCasterFragment},
    {FullscreenVertex, BlitFragment},   {FullscreenVertex, FogFragment},   {FullscreenVertex, GradientFragment},
    {UiVertex, UiFragment},
};

}  // namespace engine::GLShaders
