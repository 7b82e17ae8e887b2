/*
 * Converts number lists to and from separated text, and offers two scene helpers for pointer and
 * trail handling. Both integer parsers run through ParseList, which splits with ToStringList and
 * converts with ParsePiece. Text from ListToString reads back unchanged through ToIntList as long
 * as the separator is neither a digit nor a minus sign.
 */
#include "foundation/CommonFunction.h"

#include <charconv>
#include <stdexcept>

#include "platform/input/PointerOverUi.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {
template <class N>
N ParsePiece(const std::string& piece) {
    N value{};
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a", where it reads 12 and stops at "a". Leading spaces and a plus sign fail as well.
    if (ec != std::errc() || end != piece.data() + piece.size())
        throw std::invalid_argument("'" + piece + "' is not a " +
                                    (std::is_signed_v<N> ? "32-bit integer" : "non-negative 32-bit integer"));
    return value;
}

template <class N>
std::vector<N> ParseList(std::string_view str, char factor) {
    std::vector<N> out;
    // Empty pieces are skipped, not read as zero: "3,,17" gives {3, 17}.
    for (const std::string& piece : CommonFunction::ToStringList(str, factor))
        if (!piece.empty()) out.push_back(ParsePiece<N>(piece));
    return out;
}
}  // namespace

std::string CommonFunction::ListToString(const std::vector<int>& strlist, char factor) {
    std::string out;
    for (int v : strlist) {
        out += std::to_string(v);
        out += factor;
    }
    return out;
}

std::vector<std::string> CommonFunction::ToStringList(std::string_view str, char factor) {
    std::vector<std::string> out;
    if (str.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t pos = str.find(factor, start);
        if (pos == std::string_view::npos) {
            out.emplace_back(str.substr(start));
            break;
        }
        out.emplace_back(str.substr(start, pos - start));
        start = pos + 1;
    }
    // For "3,17," the last search starts at 5, the text's length, and adds an empty piece, which
    // is dropped here. Just one goes: "3,," still yields {"3", ""}.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

std::vector<int> CommonFunction::ToIntList(std::string_view str, char factor) { return ParseList<int>(str, factor); }

std::vector<uint32_t> CommonFunction::ToUintList(std::string_view str, char factor) {
    return ParseList<uint32_t>(str, factor);
}

bool CommonFunction::IsTouchedGUIObjects() { return engine::IsPointerOverUi(); }

void CommonFunction::ClearTrailEffect(engine::Transform* trans) {
    if (!trans) return;
    engine::SceneObject* obj = trans->GetGameObject();
    for (engine::TrailRenderer* trail : obj->GetComponents<engine::TrailRenderer>()) trail->Clear();
    for (size_t i = 0; i < trans->ChildCount(); ++i) {
        engine::Transform* child = trans->GetChild(i);
        // An inactive child ends the descent, so active objects below it are skipped too. The
        // starting object itself is not tested.
        if (child->GetGameObject()->ActiveSelf()) ClearTrailEffect(child);
    }
}
