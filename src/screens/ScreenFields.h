#pragma once
#include <initializer_list>
#include <string>

#include "platform/scene/Prefab.h"

// A screen's scene data names every node its code drives. Each key listed here must be present
// in the screen's prefab: an absent (or misspelled) one is reported like a bad reference, so the
// screen fails to load at start-up with "FILE: node: Screen.Field: missing" instead of
// failing on a null reference in play.
inline void RequireFields(engine::FieldReader& r, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!r.Has(key)) r.Report(key, "missing");
}
