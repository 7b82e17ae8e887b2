/*
 * Turns prefab JSON into detached trees of scene objects and hands finished trees to a scene.
 * Build checks the document header through FindRootNode, then BuildNode and BuildInto recurse over
 * the nodes, each reading its JSON through a FieldReader that remembers which keys were asked for.
 * Problems are gathered in a PrefabContext instead of stopping at the first, so one pass can
 * report many. References between objects cannot be resolved while the tree is incomplete, so
 * readers queue fix-ups in the context; these must run after its root is set and while both the
 * context and the tree are alive. Instantiate rejects a tree with any issue, while Clone logs the
 * first and carries on.
 */
#include "platform/scene/Prefab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/core/ParseNumber.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace engine {

using nlohmann::json;

// An empty node is shown as "/" and an empty field is left out, so a document-level problem reads
// like "a.json: /: root: missing root node".
std::string PrefabIssue::ToString() const {
    std::string s = file + ": " + (node.empty() ? "/" : node);
    if (!field.empty()) s += ": " + field;
    return s + ": " + problem;
}

// Leading slashes are dropped, so "/A/B" equals "A/B", and both "" and "/" mean the root itself.
// Until the builder has set `root` the result is null for any path, which is why fix-ups run last.
SceneObject* PrefabContext::Resolve(std::string_view path) const {
    if (!root) return nullptr;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return root;
    Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

// ---- FieldReader ----

FieldReader::FieldReader(const json& fields, PrefabContext& ctx, std::string_view nodePath, std::string_view component)
    : _fields(fields), _ctx(ctx), _node(nodePath), _component(component) {
    // A value that is not an object leaves the index empty: every lookup then finds nothing and
    // fields keep their defaults, without a report from here.
    if (!_fields.is_object()) return;
    const size_t n = _fields.size();
    // The spill vector gets its full size once, before `_keys` points at it; growing it later
    // would leave that pointer dangling.
    if (n > InlineKeys) {
        _spill.resize(n);
        _keys = _spill.data();
    }
    // The object's own map, walked directly (json's iterator checks the value's type at every step).
    for (const auto& [name, value] : _fields.get_ref<const json::object_t&>()) {
        // Name and value are pointers into the JSON object, so the document must outlive the
        // reader and stay unchanged while it is used.
        _keys[_keyCount++] = Key{&name, &value, false};
        _lengths |= LengthBit(name.size());
    }
}

// Finds a key without marking it as read. The length mask can only rule a key out: lengths 5 and
// 69 share bit 5 (69 % 64), so a set bit still needs the full comparison below.
const FieldReader::Key* FieldReader::FindKey(std::string_view key) const {
    // Most fields a component asks about are absent (it keeps its default): no key of that length.
    if ((_lengths & LengthBit(key.size())) == 0) return nullptr;
    const Key* end = _keys + _keyCount;
    if (_keyCount <= 16) {
        // Length, then first letter, then the rest: most keys of the same length differ at once.
        const size_t n = key.size();
        for (const Key* k = _keys; k != end; ++k) {
            const std::string& name = *k->name;
            // The n == 0 test comes first because an empty key has no first character to look at.
            if (name.size() == n && (n == 0 || (name[0] == key[0] && std::memcmp(name.data(), key.data(), n) == 0)))
                return k;
        }
        return nullptr;
    }
    // The object's keys are sorted (std::less), so larger objects are searched by halves.
    const Key* begin = _keys;
    const Key* k = std::lower_bound(begin, end, key, [](const Key& a, std::string_view b) { return std::string_view(*a.name) < b; });
    return k != end && std::string_view(*k->name) == key ? k : nullptr;
}

bool FieldReader::Has(std::string_view key) const { return Raw(key) != nullptr; }

// Call this only after the last read, since it reports whatever is still unmarked at that moment.
// Keys in `ignored` are skipped without being marked.
void FieldReader::ReportUnread(std::initializer_list<std::string_view> ignored) {
    for (size_t i = 0; i < _keyCount; ++i) {
        const Key& k = _keys[i];
        if (k.read) continue;
        if (std::find(ignored.begin(), ignored.end(), *k.name) != ignored.end()) continue;
        Report(*k.name, "unknown field");
    }
}

const json* FieldReader::Raw(std::string_view key) const {
    const Key* k = FindKey(key);
    if (!k) return nullptr;
    // Asking for a key marks it even if its value later proves to be of the wrong type, so a bad
    // value gives one report and not an extra "unknown field". The flag is mutable because lookups
    // are const.
    k->read = true;
    return k->value;
}

void FieldReader::Report(std::string_view key, std::string problem) {
    _ctx.Report(std::string(_node), FieldName(key), std::move(problem));
}

std::string FieldReader::FieldName(std::string_view key) const {
    std::string field;
    if (!_component.empty()) field.append(_component).append(".");
    return field.append(key);
}

// Integers are accepted besides true and false: 0 reads as false, 1 as true. A fraction such as
// 1.0 is reported.
void FieldReader::Field(std::string_view key, bool& v) {
    if (auto* j = Raw(key)) {
        if (j->is_boolean()) v = j->get<bool>();
        else if (j->is_number_integer()) v = j->get<int>() != 0;
        else Report(key, "expected true or false");
    }
}

namespace {
// The JSON integer as a long long; false when it is not an integer or does not fit one.
bool IntegerValue(const json& j, long long& out) {
    // The unsigned case has to come first, because is_number_integer() is also true for unsigned
    // values and a direct conversion would turn 2^63 into a negative number.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<long long>();
    return true;
}
// The JSON number as a finite float; false for other types and for values a float cannot hold.
bool FloatValue(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested while the value is still a double: 1e39 is finite there but exceeds the
    // largest float. `out` is written only on success, so callers can pass the field itself.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

// Going through long long separates two mistakes: 3000000000 is read and then reported as out of
// range, while 2.0 is not a JSON integer and gets "expected an integer". The field is left alone
// in both cases.
void FieldReader::Field(std::string_view key, int& v) {
    if (auto* j = Raw(key)) {
        long long i = 0;
        if (!IntegerValue(*j, i)) Report(key, "expected an integer");
        else if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Report(key, "integer " + j->dump() + " is out of range");
        else v = static_cast<int>(i);
    }
}

// -1 is reported as negative and 4294967296 as out of range; 4294967295 is the largest value
// accepted.
void FieldReader::Field(std::string_view key, uint32_t& v) {
    if (auto* j = Raw(key)) {
        long long i = 0;
        if (!IntegerValue(*j, i) || i < 0) Report(key, "expected a non-negative integer");
        else if (i > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
            Report(key, "integer " + j->dump() + " is out of range");
        else v = static_cast<uint32_t>(i);
    }
}

void FieldReader::Field(std::string_view key, float& v) {
    if (auto* j = Raw(key)) {
        // The type is tested separately only to give a clearer message; FloatValue would refuse a
        // non-number too, but the report would then speak of a value that is not finite.
        if (!j->is_number()) Report(key, "expected a number");
        else if (!FloatValue(*j, v)) Report(key, "number " + j->dump() + " is not a finite value");
    }
}

void FieldReader::Field(std::string_view key, std::string& v) {
    if (auto* j = Raw(key)) {
        if (j->is_string()) v = j->get_ref<const std::string&>();
        else Report(key, "expected a text");
    }
}

namespace {
// The size is checked before anything is written, so `out` needs room for maxN floats. A bad
// element stops the loop with the earlier ones already stored, which is why callers read into a
// local array and copy it on success.
bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!FloatValue(j[i], out[i])) return false;
    return true;
}
// Accepts '#' plus 6 or 8 hex digits, and at most 8 digits fit the 32-bit value. With 8, alpha is
// the low byte: "#FF800080" gives colour 0xFF8000 and alpha 128/255, about 0.5.
bool ParseHexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    if (!ParseNumber(std::string_view(s).substr(1), v, 16)) return false;
    if (s.size() == 7)
        c = Color::FromRgb(static_cast<uint32_t>(v));
    else
        c = Color::FromRgb(static_cast<uint32_t>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
    return true;
}
}  // namespace

void FieldReader::Field(std::string_view key, Vector2& v) {
    if (auto* j = Raw(key)) {
        float f[2];
        if (ReadFloats(*j, f, 2, 2)) v = {f[0], f[1]};
        else Report(key, "expected [x, y] of finite numbers");
    }
}

void FieldReader::Field(std::string_view key, Vector3& v) {
    if (auto* j = Raw(key)) {
        float f[3];
        if (ReadFloats(*j, f, 3, 3)) v = {f[0], f[1], f[2]};
        else Report(key, "expected [x, y, z] of finite numbers");
    }
}

void FieldReader::Field(std::string_view key, Color& v) {
    if (auto* j = Raw(key)) {
        // The fourth entry stays 1 when the list has three numbers, so [r, g, b] is fully opaque.
        float f[4] = {1, 1, 1, 1};
        if (j->is_string()) {
            if (!ParseHexColor(j->get<std::string>(), v)) Report(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        } else if (ReadFloats(*j, f, 3, 4)) {
            v = {f[0], f[1], f[2], f[3]};
        } else {
            Report(key, "expected a colour [r, g, b, a] or \"#RRGGBB\"");
        }
    }
}

// Delegates to the Vector3 overload, which does the reporting. The angles start from the current
// rotation, so a malformed value converts the same orientation back instead of resetting it.
void FieldReader::Field(std::string_view key, Quaternion& v) {
    Vector3 e = v.EulerAngles();
    if (Has(key)) {
        Field(key, e);
        v = Quaternion::Euler(e);
    }
}

// The list is built aside and moved in at the end, so one bad element leaves the default list
// whole rather than half replaced. An empty JSON list is valid and clears the field. The other
// list overloads work the same way.
void FieldReader::Field(std::string_view key, std::vector<float>& v) {
    if (auto* j = Raw(key)) {
        if (!j->is_array()) return Report(key, "expected a list of numbers");
        std::vector<float> out;
        for (auto& e : *j) {
            float f = 0.0f;
            if (!FloatValue(e, f)) return Report(key, "expected a list of finite numbers");
            out.push_back(f);
        }
        v = std::move(out);
    }
}

void FieldReader::Field(std::string_view key, std::vector<int>& v) {
    if (auto* j = Raw(key)) {
        if (!j->is_array()) return Report(key, "expected a list of integers");
        std::vector<int> out;
        for (auto& e : *j) {
            long long i = 0;
            // The element type and the int range share one message here, unlike the single-value
            // overload.
            if (!IntegerValue(e, i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                return Report(key, "expected a list of integers that fit an int");
            out.push_back(static_cast<int>(i));
        }
        v = std::move(out);
    }
}

void FieldReader::Field(std::string_view key, std::vector<Vector3>& v) {
    if (auto* j = Raw(key)) {
        if (!j->is_array()) return Report(key, "expected a list of [x, y, z]");
        std::vector<Vector3> out;
        for (auto& e : *j) {
            float f[3];
            if (!ReadFloats(e, f, 3, 3)) return Report(key, "expected a list of [x, y, z]");
            out.push_back({f[0], f[1], f[2]});
        }
        v = std::move(out);
    }
}

void FieldReader::Field(std::string_view key, std::vector<std::string>& v) {
    if (auto* j = Raw(key)) {
        if (!j->is_array()) return Report(key, "expected a list of texts");
        std::vector<std::string> out;
        for (auto& e : *j) {
            if (!e.is_string()) return Report(key, "expected a list of texts");
            out.push_back(e.get<std::string>());
        }
        v = std::move(out);
    }
}

// Null counts as absent: no report, and the reference keeps its value. An empty text is different,
// since it is the path of the root and returns true.
bool FieldReader::ReadPath(std::string_view key, std::string& out) {
    auto* j = Raw(key);
    if (!j || j->is_null()) return false;
    if (!j->is_string()) {
        Report(key, "expected an object path");
        return false;
    }
    out = j->get<std::string>();
    return true;
}

// On false, `out` may already hold the paths before the bad element, so callers must drop it. Null
// is not treated as absent here; it is reported as not being a list.
bool FieldReader::ReadPaths(std::string_view key, std::vector<std::string>& out) {
    auto* j = Raw(key);
    if (!j) return false;
    if (!j->is_array()) {
        Report(key, "expected a list of object paths");
        return false;
    }
    for (auto& e : *j) {
        if (!e.is_string()) {
            Report(key, "expected a list of object paths");
            return false;
        }
        out.push_back(e.get<std::string>());
    }
    return true;
}

// Only the path is read now; the lookup waits until the whole tree exists, so a reference may
// point to a node that is built later.
void FieldReader::ObjectRef(std::string_view key, Ref<SceneObject>& ref) {
    std::string path;
    if (!ReadPath(key, path)) return;
    Ref<SceneObject>* target = &ref;
    std::string field = std::string(_component) + "." + std::string(key);
    PrefabContext* ctx = &_ctx;
    std::string node(_node);
    // The lambda copies the path, node and field texts because the reader and the strings it views
    // are gone when it runs. The reference and the context are held as raw pointers, so the field
    // must not change address before the fix-ups run. A path that leads nowhere is reported and
    // sets the reference to null.
    _ctx.fixups.push_back([=] {
        SceneObject* o = ctx->Resolve(path);
        if (!o) ctx->Report(node, field, "no object at \"" + path + "\"");
        *target = o;
    });
}

// The old list is cleared inside the fix-up, not here, so an absent or malformed key keeps it.
// Paths that cannot be found are reported and skipped, which can make the result shorter than the
// JSON list.
void FieldReader::ObjectRefs(std::string_view key, std::vector<Ref<SceneObject>>& refs) {
    std::vector<std::string> paths;
    if (!ReadPaths(key, paths)) return;
    auto* target = &refs;
    std::string field = std::string(_component) + "." + std::string(key);
    PrefabContext* ctx = &_ctx;
    std::string node(_node);
    _ctx.fixups.push_back([=] {
        target->clear();
        for (auto& path : paths) {
            SceneObject* o = ctx->Resolve(path);
            if (!o) ctx->Report(node, field, "no object at \"" + path + "\"");
            else target->push_back(o);
        }
    });
}

void FieldReader::PrefabField(std::string_view key, std::shared_ptr<PrefabAsset>& asset) {
    std::string name;
    if (auto* j = Raw(key)) {
        if (!j->is_string()) return Report(key, "expected a prefab resource name");
        name = j->get<std::string>();
        // The result is assigned before it is tested, so a failed load replaces any default asset
        // with null besides being reported.
        asset = Prefab::Load(name);
        if (!asset) Report(key, "prefab \"" + name + "\" could not be loaded");
    }
}

// ---- building ----

namespace {

// Checks the document around the root node. A wrong shape, format or root is fatal and returns
// null; problems in the other keys are only reported and the root is still returned, so the tree's
// own problems get listed in the same pass.
const json* FindRootNode(const PrefabAsset& asset, PrefabContext& ctx) {
    const json& doc = *asset.doc;
    if (!doc.is_object()) {
        ctx.Report("", "", "expected a JSON object");
        return nullptr;
    }
    // Presence is tested first because operator[] on a const JSON object must not be given a
    // missing key.
    if (!doc.contains("format") || !doc["format"].is_number_integer()) {
        ctx.Report("", "format", "missing format version");
        return nullptr;
    }
    if (doc["format"].get<int>() != PrefabAsset::FormatVersion) {
        ctx.Report("", "format", "unsupported format version " + doc["format"].dump());
        return nullptr;
    }
    if (!doc.contains("root") || !doc["root"].is_object()) {
        ctx.Report("", "root", "missing root node");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "format" || key == "root") continue;
        if (key == "title") {
            if (!it->is_string()) ctx.Report("", key, "expected a text");
        } else if (key == "needs" || key == "guards") {
            // Checking for an array first keeps all_of from running over other kinds of value. An
            // empty list passes.
            bool texts = it->is_array() && std::all_of(it->begin(), it->end(), [](const json& e) { return e.is_string(); });
            if (!texts) ctx.Report("", key, "expected a list of prop kinds");
        } else {
            ctx.Report("", key, "unknown field");
        }
    }
    return &doc["root"];
}

// Bounds of an authored pose. Past them a value is a typing slip or a hostile file, and would
// turn into infinities or lost precision once composed with its parents.
constexpr float MaxPosition = 100000.0f;
// In degrees, ten full turns either way.
constexpr float MaxRotation = 3600.0f;
constexpr float MaxScale = 10000.0f;

// Changes only the parts of the pose that the node names, so a node that starts from another
// prefab keeps the rest of that prefab's root pose.
void ApplyTransform(FieldReader& r, SceneObject& obj) {
    Transform* t = obj.GetTransform();
    auto within = [](const Vector3& v, float lo, float hi) {
        return v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi && v.z >= lo && v.z <= hi;
    };
    if (r.Has("position")) {
        // Starting from the current position means a malformed value, already reported by Field,
        // leaves the object where it was.
        Vector3 p = t->LocalPosition();
        r.Field("position", p);
        if (within(p, -MaxPosition, MaxPosition)) t->SetLocalPosition(p);
        else r.Report("position", "beyond " + std::to_string(static_cast<int>(MaxPosition)) + " units");
    }
    if (r.Has("rotation")) {
        Vector3 e;
        r.Field("rotation", e);
        if (within(e, -MaxRotation, MaxRotation)) t->SetLocalRotation(Quaternion::Euler(e));
        else r.Report("rotation", "beyond " + std::to_string(static_cast<int>(MaxRotation)) + " degrees");
    }
    if (r.Has("scale")) {
        Vector3 s = t->LocalScale();
        r.Field("scale", s);
        // The separate tests against zero are needed because within() includes its lower bound:
        // [1, 0, 1] would otherwise pass.
        if (s.x > 0.0f && s.y > 0.0f && s.z > 0.0f && within(s, 0.0f, MaxScale)) t->SetLocalScale(s);
        else r.Report("scale", "expected positive factors up to " + std::to_string(static_cast<int>(MaxScale)));
    }
}

// Declared early because BuildInto and BuildNode call each other, one level of the tree per round.
std::unique_ptr<SceneObject> BuildNode(const std::shared_ptr<PrefabAsset>& asset, const json& node, Scene& scene,
                                       PrefabContext& ctx, const std::string& parentPath, int depth);

// Applies a node's fields, components and children to an object that is either new or the finished
// root of another prefab. Values absent from the node therefore keep what the object already has,
// which is how overriding works.
void BuildInto(const std::shared_ptr<PrefabAsset>& asset, const json& node, SceneObject& obj, Scene& scene,
               PrefabContext& ctx, const std::string& path, int depth) {
    // The empty component name makes reports show bare keys such as "layer".
    FieldReader r(node, ctx, path, "");
    std::string tag = obj.Tag();
    r.Field("tag", tag);
    obj.SetTag(tag);
    // Read raw because both forms are allowed: a name looked up in Layers, where a negative result
    // means unknown, or an index from 0 to 31.
    if (auto* l = r.Raw("layer")) {
        if (l->is_string()) {
            int layer = Layers::NameToLayer(l->get<std::string>());
            if (layer < 0) r.Report("layer", "unknown layer \"" + l->get<std::string>() + "\"");
            else obj.SetLayer(layer);
        } else if (long long i = 0; IntegerValue(*l, i) && i >= 0 && i < 32) {
            obj.SetLayer(static_cast<int>(i));
        } else {
            r.Report("layer", "expected a layer name or a number 0 to 31");
        }
    }
    bool active = obj.ActiveSelf();
    r.Field("active", active);
    obj.InitActiveSelf(active);
    ApplyTransform(r, obj);

    if (auto* comps = r.Raw("components")) {
        if (!comps->is_array()) {
            r.Report("components", "expected a list");
        } else {
            obj.ReserveComponents(comps->size());
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& cj = (*comps)[i];
                // Built only when there is something to report; the third entry is shown as
                // "components[2]".
                auto field = [i] { return "components[" + std::to_string(i) + "]"; };
                const json* typeField = nullptr;
                if (cj.is_object())
                    if (auto it = cj.find("type"); it != cj.end() && it->is_string()) typeField = &*it;
                if (!typeField) {
                    ctx.Report(path, field(), "expected {\"type\": NAME, ...}");
                    continue;
                }
                const std::string& type = typeField->get_ref<const std::string&>();
                // A node made from another prefab overrides the fields of that prefab's component of
                // the same type instead of adding a second one.
                Component* existing = nullptr;
                // The loop runs to the end, so if several live components have this type, the last
                // one is overridden.
                for (auto& have : obj.Components())
                    if (have->IsAlive() && have->TypeName() == type) existing = have.get();
                if (existing) {
                    FieldReader cr(cj, ctx, path, type);
                    // Deserializing again over the existing component changes just the listed
                    // fields, since absent keys leave their values alone.
                    existing->Deserialize(cr);
                    cr.ReportUnread({"type"});
                    continue;
                }
                auto c = ComponentRegistry::Create(type);
                if (!c) {
                    ctx.Report(path, field(), "unknown component type \"" + type + "\"");
                    continue;
                }
                FieldReader cr(cj, ctx, path, type);
                c->Deserialize(cr);
                // Has to follow Deserialize: the reads made there are what tells known keys from
                // misspelt ones. "type" was consumed above without this reader, so it is named as
                // an exception.
                cr.ReportUnread({"type"});
                obj.AttachComponent(std::move(c), type);
            }
        }
    }
    // "name" and "prefab" are read by BuildNode, the pose by ApplyTransform, "children" below.
    r.ReportUnread({"name", "prefab", "position", "rotation", "scale", "children"});
    if (auto* kids = r.Raw("children")) {
        if (!kids->is_array()) {
            r.Report("children", "expected a list of nodes");
        } else {
            obj.GetTransform()->ReserveChildren(kids->size());
            // A child that fails has been reported and is skipped, but its siblings are still
            // built so that their problems come out too.
            for (const json& k : *kids) {
                auto child = BuildNode(asset, k, scene, ctx, path, depth + 1);
                if (child) obj.GetTransform()->AttachBuiltChild(std::move(child));
            }
        }
    }
}

// Creates the object for one node, or takes it from the prefab the node names, then lets BuildInto
// apply the node's own fields. Null means that this node was given up, with the reason in
// ctx.issues.
std::unique_ptr<SceneObject> BuildNode(const std::shared_ptr<PrefabAsset>& asset, const json& node, Scene& scene,
                                       PrefabContext& ctx, const std::string& parentPath, int depth) {
    // The depth also grows through nested prefabs, so a prefab that includes itself ends in this
    // report instead of recursing without end. The top node has depth 0.
    if (depth > 64) {
        ctx.Report(parentPath, "children", "nesting deeper than 64 levels");
        return nullptr;
    }
    const json* nameField = nullptr;
    if (node.is_object())
        if (auto it = node.find("name"); it != node.end() && it->is_string()) nameField = &*it;
    if (!nameField) {
        ctx.Report(parentPath, "name", "every node needs a \"name\"");
        return nullptr;
    }
    const std::string& name = nameField->get_ref<const std::string&>();
    // This path is for reports and includes the top node's name, as in "Room/Wall/Lamp". Reference
    // paths start below the root, so the same object is referred to as "Wall/Lamp".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::unique_ptr<SceneObject> obj;
    if (auto prefabField = node.find("prefab"); prefabField != node.end()) {
        if (!prefabField->is_string()) {
            ctx.Report(path, "prefab", "expected a prefab resource name");
            return nullptr;
        }
        const std::string& inner = prefabField->get_ref<const std::string&>();
        auto innerAsset = Prefab::Load(inner);
        if (!innerAsset) {
            ctx.Report(path, "prefab", "prefab \"" + inner + "\" could not be loaded");
            return nullptr;
        }
        // The inner prefab gets a context of its own, so its problems carry its file name and its
        // references resolve from its own root.
        PrefabContext innerCtx;
        innerCtx.file = innerAsset->name;
        innerCtx.scene = &scene;
        const json* innerRoot = FindRootNode(*innerAsset, innerCtx);
        if (innerRoot) {
            obj = BuildNode(innerAsset, *innerRoot, scene, innerCtx, "", depth + 1);
            if (obj) {
                innerCtx.root = obj.get();
                // These must run here: they point to innerCtx, which ends with this block. It also
                // means they come before the outer node's fix-ups, so a reference overridden by
                // the outer node wins.
                for (auto& f : innerCtx.fixups) f();
            }
        }
        // Copied after the fix-ups, which can add issues of their own. An inner problem thereby
        // counts against the outer prefab as well.
        for (auto& issue : innerCtx.issues) ctx.issues.push_back(issue);
        if (!obj) return nullptr;
        obj->SetName(name);
    } else {
        obj = scene.CreateDetached(name);
        // The node pointer leads into asset->doc, so it is only good while that asset lives; the
        // two are recorded together, and Clone later rebuilds the object from them.
        obj->SetPrefabSource(asset, &node);
    }
    BuildInto(asset, node, *obj, scene, ctx, path, depth);
    return obj;
}

}  // namespace

std::shared_ptr<PrefabAsset> Prefab::Load(std::string_view name) {
    auto doc = Resources::LoadJson(name);
    if (!doc) return nullptr;
    // One asset object per document so clones share the same source.
    static std::map<const void*, std::weak_ptr<PrefabAsset>> assets;
    // The document's address is a sound key because a live asset holds its document, so no other
    // document can take that address while the weak pointer still locks. Once the asset has
    // expired, the slot is simply refilled.
    auto& slot = assets[doc.get()];
    if (auto a = slot.lock()) return a;
    auto a = std::make_shared<PrefabAsset>(PrefabAsset{std::string(name), doc});
    slot = a;
    return a;
}

// `error` must point to a string, as both failure paths write to it; success leaves it alone. The
// path becomes the asset's name and so appears in later reports. Only the JSON syntax is checked
// here, while the format and nodes are checked when the prefab is built.
std::shared_ptr<PrefabAsset> Prefab::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        return FromJson(path, json::parse(ss.str()));
    } catch (const json::exception& e) {  // syntax, or a number out of range
        *error = path + ": invalid JSON: " + e.what();
        return nullptr;
    }
}

std::shared_ptr<PrefabAsset> Prefab::FromJson(std::string name, json doc) {
    return std::make_shared<PrefabAsset>(PrefabAsset{std::move(name), std::make_shared<const json>(std::move(doc))});
}

// `asset` must not be null. New problems are appended to `issues`, and a tree can be returned
// along with them, so callers have to look at both.
std::unique_ptr<SceneObject> Prefab::Build(const std::shared_ptr<PrefabAsset>& asset, Scene& scene,
                                          std::vector<PrefabIssue>& issues) {
    PrefabContext ctx;
    ctx.file = asset->name;
    ctx.scene = &scene;
    std::unique_ptr<SceneObject> root;
    // Field readers check every type they read; a component that reads its document past them
    // still ends as this file's error, never as an exception out of the loader.
    try {
        if (const json* rootNode = FindRootNode(*asset, ctx)) {
            root = BuildNode(asset, *rootNode, scene, ctx, "", 0);
            if (root) {
                // Set before the fix-ups, because Resolve finds nothing without a root.
                ctx.root = root.get();
                for (auto& f : ctx.fixups) f();
            }
        }
    } catch (const json::exception& e) {
        // After an exception no tree is returned, since its references may be only partly wired.
        // The issues found earlier are still passed on together with this one.
        root.reset();
        ctx.Report("", "", std::string("unexpected JSON value: ") + e.what());
    }
    issues.insert(issues.end(), ctx.issues.begin(), ctx.issues.end());
    return root;
}

SceneObject* Prefab::Instantiate(const std::shared_ptr<PrefabAsset>& asset, Scene& scene, Transform* parent,
                                 size_t siblingIndex) {
    if (!asset) return nullptr;
    std::vector<PrefabIssue> issues;
    auto root = Build(asset, scene, issues);
    // A single issue is enough to refuse the whole tree, which is destroyed on return. The scene
    // has not adopted it yet at that point.
    if (!issues.empty()) {
        Log::Error(issues.front().ToString());
        return nullptr;
    }
    if (!root) return nullptr;
    return scene.Adopt(std::move(root), parent, false, siblingIndex);
}

// Rebuilds the object from its JSON node rather than copying live components, so component values
// changed since creation are not carried over. Issues are logged but do not stop the copy.
SceneObject* Prefab::Clone(const SceneObject& original, Scene& scene, Transform* parent) {
    std::unique_ptr<SceneObject> copy;
    if (original.PrefabSource() && original.PrefabNode()) {
        PrefabContext ctx;
        ctx.file = original.PrefabSource()->name;
        ctx.scene = &scene;
        const json& node = *static_cast<const json*>(original.PrefabNode());
        copy = BuildNode(original.PrefabSource(), node, scene, ctx, "", 0);
        if (copy) {
            // Paths now resolve from the copy itself, even when its node lies deeper inside the
            // prefab.
            ctx.root = copy.get();
            for (auto& f : ctx.fixups) f();
        }
        if (!ctx.issues.empty()) Log::Error(ctx.issues.front().ToString());
    }
    // Reached both for objects without a prefab source and when the rebuild gave nothing, so from
    // here on `copy` is set.
    if (!copy) copy = scene.CreateDetached(original.Name());
    // The current state goes on last, over the values the rebuild took from the file. Only this
    // object gets it; rebuilt children keep what the JSON says.
    copy->SetName(original.Name());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    copy->InitActiveSelf(original.ActiveSelf());
    const Transform* ot = original.GetTransform();
    copy->GetTransform()->SetLocalPosition(ot->LocalPosition());
    copy->GetTransform()->SetLocalRotation(ot->LocalRotation());
    copy->GetTransform()->SetLocalScale(ot->LocalScale());
    return scene.Adopt(std::move(copy), parent, false);
}

}  // namespace engine
