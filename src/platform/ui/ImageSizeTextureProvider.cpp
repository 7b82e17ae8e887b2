/*
 * Answers texture lookups with image dimensions alone, reading each name's size once and serving
 * later calls from the cache.
 */
#include "platform/ui/ImageSizeTextureProvider.h"

#include "detail/ui/UIImageSize.h"

namespace engine::ui {

ImTextureID ImageSizeTextureProvider::Get(const std::string& name, int* width, int* height) {
    auto it = _sizes.find(name);
    if (it == _sizes.end()) {
        int w = 0, h = 0;
        if (!ReadImageSize(name, &w, &h)) w = h = 0;
        it = _sizes.emplace(name, std::make_pair(w, h)).first;
    }
    // A failed read is stored as (0, 0), so it gives null and leaves both outputs untouched.
    if (it->second.first <= 0) return nullptr;
    if (width) *width = it->second.first;
    if (height) *height = it->second.second;
    // Any non-null value: nothing draws it.
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
}

}  // namespace engine::ui
