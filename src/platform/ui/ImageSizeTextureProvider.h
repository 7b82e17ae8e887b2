#pragma once
#include <map>
#include <string>
#include <utility>

#include "platform/ui/UITextureProvider.h"

namespace engine::ui {

// Textures for runs without a GPU (headless): answers with the image's real size, read from the
// file header, and a non-null token that no renderer ever samples. Layout, native sizes and the
// report of missing sprites thus behave as in a window.
class ImageSizeTextureProvider : public UITextureProvider {
public:
    ImTextureID Get(const std::string& resourceName, int* width, int* height) override;

private:
    // Size by resource name; (0, 0) remembers a missing image.
    std::map<std::string, std::pair<int, int>> _sizes;
};

}  // namespace engine::ui
