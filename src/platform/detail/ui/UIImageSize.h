#pragma once
#include <string_view>

namespace engine::ui {

// Pixel size of an image resource ("Image/Icon/ball_1", ".png" added when needed) read from its
// header only. False, with nothing logged, when the file is missing or not an image.
bool ReadImageSize(std::string_view resourceName, int* width, int* height);

}  // namespace engine::ui
