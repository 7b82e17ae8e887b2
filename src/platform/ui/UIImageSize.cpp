#include "detail/ui/UIImageSize.h"

#include <stb_image.h>

#include "platform/resources/Resources.h"

namespace engine::ui {

bool ReadImageSize(std::string_view resourceName, int* width, int* height) {
    if (!Resources::IsSafeName(resourceName)) return false;
    auto path = Resources::Resolve(resourceName, {".png", ".jpg"});
    if (!path) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info(path->string().c_str(), &w, &h, &comp)) return false;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

}  // namespace engine::ui
