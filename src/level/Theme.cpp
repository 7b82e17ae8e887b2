/*
 * Turns theme JSON files into shared Theme objects. Load checks the name, resolves it to a file
 * and answers from a cache where it can; otherwise Parse walks the document field by field and
 * stops at the first problem. The readers report through a Problem that the caller passes in, and
 * Load turns it into the one-line error text. A failed parse is cached like a good one, so a file
 * is parsed once and later edits to it are not seen.
 */
#include "level/Theme.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"
#include "platform/resources/Resources.h"

namespace GameLogic {

namespace {

using nlohmann::json;

// A problem found while reading: the dotted field path and what is wrong with it.
struct Problem {
    // A nested field reads like "light.rotation", a top-level one is the bare key, and "/" stands
    // for the document as a whole.
    std::string field, what;
};

// Returns a pointer into `parent`, valid as long as that JSON value is neither changed nor
// destroyed; a key holding null counts as present.
const json* Require(const json& parent, const std::string& path, const char* key, Problem& p) {
    auto it = parent.find(key);
    if (it == parent.end()) {
        p = {path.empty() ? key : path + "." + key, "missing"};
        return nullptr;
    }
    return &*it;
}

bool ReadColourField(const json& parent, const std::string& path, const char* key, engine::Color& out, Problem& p) {
    const json* j = Require(parent, path, key, p);
    if (!j) return false;
    if (!engine::ReadColor(*j, out)) {
        p = {path.empty() ? key : path + "." + key, "expected [r, g, b] or \"#RRGGBB\""};
        return false;
    }
    return true;
}

// A material section. A texture is looked up before the material reads it, so that a missing one
// is this theme's problem (one line) rather than a logged resource error.
std::shared_ptr<engine::Material> ReadMaterial(const json& parent, const char* key, Problem& p) {
    const json* j = Require(parent, "", key, p);
    if (!j) return nullptr;
    if (!j->is_object()) {
        p = {key, "expected a material object"};
        return nullptr;
    }
    if (auto t = j->find("texture"); t != j->end() && t->is_string()) {
        std::string name = t->get<std::string>();
        if (!engine::Resources::IsSafeName(name) || !engine::Resources::Resolve(name, {".png", ".jpg"})) {
            p = {std::string(key) + ".texture", "no texture \"" + name + "\""};
            return nullptr;
        }
    }
    auto m = std::make_shared<engine::Material>(engine::EShaderKind::Lit);
    std::string error;
    if (!engine::Material::ReadJson(*j, *m, &error)) {
        // The material's error is split at its first ": ", so "color: bad value" under floor
        // becomes field "floor.color" with "bad value". Without a separator the whole text serves
        // as both parts.
        auto colon = error.find(": ");
        p = {std::string(key) + "." + error.substr(0, colon), colon == std::string::npos ? error : error.substr(colon + 2)};
        return nullptr;
    }
    return m;
}

// Fills `t` as it goes, so after a false return it may be partly set and must be dropped, as Load
// does.
bool Parse(const json& doc, Theme& t, Problem& p) {
    if (!doc.is_object()) {
        p = {"/", "expected an object"};
        return false;
    }
    const json* format = Require(doc, "", "format", p);
    if (!format) return false;
    // The type is tested first, because get throws on a value that is not a number.
    if (!format->is_number_integer() || format->get<int64_t>() != 1) {
        p = {"format", "only format 1 is read"};
        return false;
    }
    if (!(t.floor = ReadMaterial(doc, "floor", p))) return false;
    if (!(t.wall = ReadMaterial(doc, "wall", p))) return false;
    const json* backdrop = Require(doc, "", "backdrop", p);
    if (!backdrop) return false;
    if (!backdrop->is_object()) {
        p = {"backdrop", "expected {\"top\": colour, \"bottom\": colour}"};
        return false;
    }
    // The short circuit stops at the first bad colour, so `p` keeps that problem and is not
    // overwritten by a later one.
    if (!ReadColourField(*backdrop, "backdrop", "top", t.backdropTop, p) ||
        !ReadColourField(*backdrop, "backdrop", "bottom", t.backdropBottom, p) || !ReadColourField(doc, "", "fog", t.fog, p))
        return false;
    const json* light = Require(doc, "", "light", p);
    if (!light) return false;
    if (!light->is_object()) {
        p = {"light", "expected {\"rotation\", \"color\", \"intensity\", \"ambient\"}"};
        return false;
    }
    const json* rot = Require(*light, "light", "rotation", p);
    if (!rot) return false;
    // The size is tested before the elements are read, since indexing a const JSON array past its
    // end is undefined.
    if (!rot->is_array() || rot->size() != 3 || !(*rot)[0].is_number() || !(*rot)[1].is_number() || !(*rot)[2].is_number()) {
        p = {"light.rotation", "expected [pitch, yaw, roll] in degrees"};
        return false;
    }
    t.lightRotation = {(*rot)[0].get<float>(), (*rot)[1].get<float>(), (*rot)[2].get<float>()};
    // A light must come down onto the table, or the floor is lit from below (black).
    if (t.lightRotation.x < 10.0f || t.lightRotation.x > 90.0f) {
        p = {"light.rotation", "pitch must be 10 to 90 degrees (the light shines down onto the table)"};
        return false;
    }
    if (!ReadColourField(*light, "light", "color", t.lightColor, p)) return false;
    const json* intensity = Require(*light, "light", "intensity", p);
    if (!intensity) return false;
    if (!intensity->is_number() || intensity->get<double>() < 0.0 || intensity->get<double>() > 4.0) {
        p = {"light.intensity", "expected a number from 0 to 4"};
        return false;
    }
    t.lightIntensity = intensity->get<float>();
    return ReadColourField(*light, "light", "ambient", t.ambient, p);
}

// One of the two is set: the theme on success, otherwise the error kept for repeat calls.
struct Entry {
    std::shared_ptr<const Theme> theme;
    std::string error;
};

}  // namespace

std::shared_ptr<const Theme> Theme::Load(std::string_view name, std::string* error) {
    auto fail = [&](const std::string& file, const Problem& p) -> std::shared_ptr<const Theme> {
        if (error) *error = file + ": " + p.field + ": " + p.what;
        return nullptr;
    };
    std::string resource(name);
    if (!engine::Resources::IsSafeName(resource)) return fail(resource, {"/", "refused: theme names stay inside the data root"});
    auto path = engine::Resources::Resolve(resource, {".json"});
    // Refused and unresolved names return before the cache is reached, so these failures are not
    // remembered and the next call looks again.
    if (!path) return fail(resource + ".json", {"/", "no such theme"});
    // Keyed by the file found, so a fixture root laid over the data reads its own copy.
    static std::map<std::string, Entry, std::less<>> cache;
    std::string key = path->string();
    if (auto it = cache.find(key); it != cache.end()) {
        if (!it->second.theme && error) *error = it->second.error;
        return it->second.theme;
    }
    Entry entry;
    auto text = engine::Resources::LoadText(resource, {".json"});
    // Parsing with exceptions off yields a discarded value on a syntax error; text that could not
    // be loaded is given the same state, so both end in one error.
    json doc = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
    auto theme = std::make_shared<Theme>();
    theme->name = resource;
    Problem p;
    if (doc.is_discarded()) {
        entry.error = key + ": /: not valid JSON";
    } else if (!Parse(doc, *theme, p)) {
        entry.error = key + ": " + p.field + ": " + p.what;
    } else {
        theme->floor->SetName(resource + "/floor");
        theme->wall->SetName(resource + "/wall");
        entry.theme = std::move(theme);
    }
    if (!entry.theme && error) *error = entry.error;
    // Copied out first, because the next line moves `entry` into the cache.
    auto result = entry.theme;
    cache.emplace(std::move(key), std::move(entry));
    return result;
}

}  // namespace GameLogic
