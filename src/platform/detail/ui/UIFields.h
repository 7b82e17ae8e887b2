#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scene/Prefab.h"

namespace engine::ui {

// Reads an enum field written either by its name ("Filled") or by its number. `names` lists the
// names in value order starting at 0.
template <class E>
void ReadEnumField(FieldReader& r, std::string_view key, E& value, std::initializer_list<const char*> names) {
    const nlohmann::json* j = r.Raw(key);
    if (!j) return;
    int count = static_cast<int>(names.size());
    if (j->is_number_integer()) {
        int v = j->get<int>();
        if (v >= 0 && v < count) {
            value = static_cast<E>(v);
            return;
        }
    } else if (j->is_string()) {
        std::string s = j->get<std::string>();
        int i = 0;
        for (const char* n : names) {
            if (s == n) {
                value = static_cast<E>(i);
                return;
            }
            ++i;
        }
    }
    std::string expected;
    for (const char* n : names) expected += (expected.empty() ? "" : ", ") + std::string(n);
    r.Report(key, "expected one of " + expected);
}

}  // namespace engine::ui
