/*
 * Maps shader kinds to names and back through one table, and holds the process-wide shader values.
 */
#include "platform/render/Shader.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A new kind needs a row here and a larger array size; without one Parse rejects its name and Name
// answers "?".
constexpr std::array<std::pair<EShaderKind, std::string_view>, 8> kNames{{
    {EShaderKind::Lit, "Lit"},
    {EShaderKind::Unlit, "Unlit"},
    {EShaderKind::Sprite, "Sprite"},
    {EShaderKind::Line, "Line"},
    {EShaderKind::Text, "Text"},
    {EShaderKind::ShadowCaster, "ShadowCaster"},
    {EShaderKind::Fog, "Fog"},
    {EShaderKind::Blit, "Blit"},
}};
}  // namespace

std::optional<EShaderKind> Shader::Parse(std::string_view name) {
    for (auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view Shader::Name(EShaderKind kind) {
    for (auto& [k, n] : kNames)
        if (k == kind) return n;
    return "?";
}

ShaderValues& Shader::Globals() {
    // Created on first use, so static initialisers elsewhere can already set globals.
    static ShaderValues globals;
    return globals;
}

}  // namespace engine
