#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class Scene;

// A prefab: one object tree in a JSON file, instantiated through the component registry.
//
//   {"format": 1, "title": TEXT, "needs": [PROP KIND, ...], "guards": [PROP KIND, ...], "root": NODE}
//   (title, needs and guards optional)
//   NODE = {"name": "Wall", "tag": "NormalWall", "layer": "LevelObj", "active": true,
//           "position": [x,y,z], "rotation": [pitch,yaw,roll] (degrees), "scale": [x,y,z],
//           "prefab": "Prefabs/Props/Target"   (optional: start from that prefab's root),
//           "components": [{"type": "BoxCollider", ...fields}], "children": [NODE, ...]}
//
// Every field is optional except "name"; any other key of a document, a node or a component is
// an error, and so are positions beyond 100000 units, rotations beyond 3600 degrees and scales
// that are not positive (or beyond 10000). On a node with "prefab", a listed component whose type the
// prefab's root already carries overrides that component's fields; other types are added.
// Component fields are read by Component::Deserialize through
// a FieldReader; references to other objects are paths relative to the prefab root ("" = the root).
struct PrefabAsset {
    static constexpr int FormatVersion = 1;
    std::string name;  // resource name, or file path for files outside the data root
    std::shared_ptr<const nlohmann::json> doc;
};

// One problem found while reading a prefab: "FILE: node/path: field: problem".
struct PrefabIssue {
    std::string file;
    std::string node;
    std::string field;
    std::string problem;
    std::string ToString() const;
};

// Collects problems and deferred reference fix-ups while one prefab is built.
class PrefabContext {
public:
    std::string file;
    std::vector<PrefabIssue> issues;
    std::vector<std::function<void()>> fixups;
    SceneObject* root = nullptr;
    Scene* scene = nullptr;
    void Report(std::string node, std::string field, std::string problem) {
        issues.push_back({file, std::move(node), std::move(field), std::move(problem)});
    }
    SceneObject* Resolve(std::string_view path) const;
};

// Reads a component's fields from its JSON object. Absent keys keep the value the field has
// (the component's default); present keys of the wrong type, numbers that are not finite as the
// field's type, and integers that do not fit it are reported and ignored.
//
// Every key a reader was asked about (Has, Raw or any field read) counts as a field of the
// component, so the fields a component's Deserialize reads are its declared fields: ReportUnread
// then names the keys of the object that nothing asked for (a misspelt "Bounse").
class FieldReader {
public:
    // `nodePath` and `component` are viewed, not copied: they must outlive the reader.
    FieldReader(const nlohmann::json& fields, PrefabContext& ctx, std::string_view nodePath, std::string_view component);
    // The reader keeps an index of the object's keys (in the object's own, sorted order) that
    // points into itself.
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool Has(std::string_view key) const;
    const nlohmann::json* Raw(std::string_view key) const;

    void Field(std::string_view key, bool& v);
    void Field(std::string_view key, int& v);
    void Field(std::string_view key, uint32_t& v);
    void Field(std::string_view key, float& v);
    void Field(std::string_view key, std::string& v);
    void Field(std::string_view key, Vector2& v);
    void Field(std::string_view key, Vector3& v);
    void Field(std::string_view key, Color& v);  // [r,g,b(,a)] or "#RRGGBB(AA)"
    void Field(std::string_view key, Quaternion& v);  // Euler degrees
    void Field(std::string_view key, std::vector<float>& v);
    void Field(std::string_view key, std::vector<int>& v);
    void Field(std::string_view key, std::vector<Vector3>& v);
    void Field(std::string_view key, std::vector<std::string>& v);
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view key, E& v) {
        int i = static_cast<int>(v);
        Field(key, i);
        v = static_cast<E>(i);
    }

    // Reference to an object of this prefab by relative path, resolved after the tree is built.
    void ObjectRef(std::string_view key, Ref<SceneObject>& ref);
    void ObjectRefs(std::string_view key, std::vector<Ref<SceneObject>>& refs);
    // Reference to the first component of type T on the object at the path.
    template <class T>
    void ComponentRef(std::string_view key, Ref<T>& ref) {
        std::string path;
        if (!ReadPath(key, path)) return;
        Ref<T>* target = &ref;
        std::string field = FieldName(key);
        PrefabContext* ctx = &_ctx;
        std::string node(_node);
        _ctx.fixups.push_back([=] {
            SceneObject* o = ctx->Resolve(path);
            T* c = o ? FindComponent<T>(o) : nullptr;
            if (!c)
                ctx->Report(node, field, o ? "object \"" + path + "\" has no such component" : "no object at \"" + path + "\"");
            *target = c;
        });
    }
    template <class T>
    void ComponentRefs(std::string_view key, std::vector<Ref<T>>& refs) {
        std::vector<std::string> paths;
        if (!ReadPaths(key, paths)) return;
        std::vector<Ref<T>>* target = &refs;
        std::string field = FieldName(key);
        PrefabContext* ctx = &_ctx;
        std::string node(_node);
        _ctx.fixups.push_back([=] {
            target->clear();
            for (auto& path : paths) {
                SceneObject* o = ctx->Resolve(path);
                T* c = o ? FindComponent<T>(o) : nullptr;
                if (!c)
                    ctx->Report(node, field, o ? "object \"" + path + "\" has no such component" : "no object at \"" + path + "\"");
                else
                    target->push_back(c);
            }
        });
    }
    // Another prefab referenced by resource name (effect templates, skins); loaded now.
    void PrefabField(std::string_view key, std::shared_ptr<PrefabAsset>& asset);

    void Report(std::string_view key, std::string problem);
    // Reports "unknown field" for every key of the object that no read asked about, except
    // `ignored` (keys the caller itself consumed, such as a component's "type").
    void ReportUnread(std::initializer_list<std::string_view> ignored);
    std::string_view NodePath() const { return _node; }
    PrefabContext& Context() { return _ctx; }

private:
    template <class T>
    static T* FindComponent(SceneObject* o);
    // "Component.key", or "key" for a node's own fields.
    std::string FieldName(std::string_view key) const;
    bool ReadPath(std::string_view key, std::string& out);
    bool ReadPaths(std::string_view key, std::vector<std::string>& out);

    // One key of the object. Looked up by length first, so most keys are passed over without a
    // compare; `read` marks the keys any read asked about (a key the object lacks is never unread).
    // Trivial, so the inline array costs nothing until filled.
    struct Key {
        const std::string* name;
        const nlohmann::json* value;
        mutable bool read;
    };
    const Key* FindKey(std::string_view key) const;
    // One bit per key length (modulo 64) among the object's keys.
    static uint64_t LengthBit(size_t length) { return uint64_t{1} << (length % 64); }

    const nlohmann::json& _fields;
    PrefabContext& _ctx;
    std::string_view _node;
    std::string_view _component;
    // The keys in the object's order: in `_inline` for small objects, else in `_spill`.
    static constexpr size_t InlineKeys = 24;
    Key _inline[InlineKeys];
    std::vector<Key> _spill;
    Key* _keys = _inline;
    size_t _keyCount = 0;
    uint64_t _lengths = 0;
};

class Prefab {
public:
    // Loads "name" (".json" added) from the data root; null with an error logged on failure.
    static std::shared_ptr<PrefabAsset> Load(std::string_view name);
    // Loads a file by path (tools and tests); null with `error` set on failure.
    static std::shared_ptr<PrefabAsset> LoadFile(const std::string& path, std::string* error);
    static std::shared_ptr<PrefabAsset> FromJson(std::string name, nlohmann::json doc);

    // Builds the tree, wires references, then puts it under `parent` (null: a root; at
    // `siblingIndex` among its siblings, last by default) and wakes it.
    // On any problem the first is logged ("FILE: node: field: problem") and null is returned.
    static SceneObject* Instantiate(const std::shared_ptr<PrefabAsset>& asset, Scene& scene, Transform* parent = nullptr,
                                    size_t siblingIndex = SIZE_MAX);
    // Builds without adopting and returns every problem; for the level checker.
    static std::unique_ptr<SceneObject> Build(const std::shared_ptr<PrefabAsset>& asset, Scene& scene,
                                              std::vector<PrefabIssue>& issues);
    // A copy of an object made from a prefab (its own tree, current name, active flag and local
    // transform). Objects not made from a prefab are copied as empty objects with their
    // transform, name, tag and layer only.
    static SceneObject* Clone(const SceneObject& original, Scene& scene, Transform* parent);
};

template <class T>
T* FieldReader::FindComponent(SceneObject* o) {
    return o->template GetComponent<T>();
}

}  // namespace engine
