#pragma once
#include <stb_image.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An RGBA picture read from a PNG file, for checking screenshots.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    // (x, y) from the top-left corner.
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// Empty (width 0) when the file cannot be read.
inline Image LoadPng(const std::string& path) {
    Image img;
    int n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* d = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!d) return img;
    img.px.assign(d, d + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    stbi_image_free(d);
    return img;
}

}  // namespace testsupport
