#include "detail/ui/UIImageSize.h"

#include <map>
#include <utility>

#include <stb_image.h>

#include "platform/resources/Resources.h"

namespace engine::ui {

namespace {
// While assets are kept (the tools' sessions one after another), the size read per file: a
// screen's images are measured every time the screen is built.
using SizeTable = std::map<std::string, std::pair<int, int>, std::less<>>;
std::weak_ptr<SizeTable> keptSizes;
}  // namespace

bool ReadImageSize(std::string_view resourceName, int* width, int* height) {
    if (!Resources::IsSafeName(resourceName)) return false;
    auto path = Resources::Resolve(resourceName, {".png", ".jpg"});
    if (!path) return false;
    std::shared_ptr<SizeTable> table = Resources::KeptTable(keptSizes);
    int w = 0, h = 0, comp = 0;
    auto known = table ? table->find(path->native()) : SizeTable::iterator{};
    if (table && known != table->end()) {
        std::tie(w, h) = known->second;
    } else {
        if (!stbi_info(path->string().c_str(), &w, &h, &comp)) return false;
        if (table) table->emplace(path->native(), std::make_pair(w, h));
    }
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

}  // namespace engine::ui
