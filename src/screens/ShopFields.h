#pragma once
#include <initializer_list>

#include "platform/scene/Prefab.h"

// The shop's and the skin reveal's screen components cannot work without any of their scene
// fields, so a field left out (or misspelled) of the prefab is a load error naming the file, the
// node and the field ("FILE: node: Component.field: missing"), and the screen is not built,
// rather than a null reference at the first tap.
inline void RequireFields(engine::FieldReader& r, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!r.Has(key)) r.Report(key, "missing");
}
