/*
 * Holds image pixels on the CPU and fills them from files, callers or generated patterns. A
 * texture tied to a file may lack its pixels while _released is set: after ReleasePixels, or from
 * the start when Load reads only the header. Pixels() then decodes the file on demand, so reads go
 * through it. New pixels raise the texture's version and the global content epoch, and cut the tie
 * to the file, since reading it again would lose the change.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include <stb_image.h>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {
// Ids start at 1 and are not reused; relaxed order is enough because only uniqueness matters.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Zero or negative sizes become 1. No pixels are allocated yet, so _pixels stays empty until it is
// set.
Texture::Texture(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _id(NextTextureId()) {}

namespace {
// An image file as RGBA8 rows bottom to top; null with `error` set on failure.
std::unique_ptr<unsigned char, void (*)(void*)> DecodeImage(const std::string& path, int& w, int& h, std::string* error) {
    int channels = 0;
    // Image files store rows top to bottom; textures keep them bottom to top.
    stbi_set_flip_vertically_on_load(1);
    // The 4 asks for four channels whatever the file holds, so callers can count on w * h * 4
    // bytes.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!data && error)
        *error = path + ": cannot decode image: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return data;
}
}  // namespace

const std::vector<uint8_t>& Texture::Pixels() const {
    // The flag is cleared before the read, so a failed read is logged once and later calls return
    // the empty vector without trying again.
    if (_released) {
        _released = false;
        int w = 0, h = 0;
        std::string error;
        auto data = DecodeImage(_file, w, h, &error);
        // A file whose size changed is refused, because pixel offsets are worked out from _width
        // and _height.
        if (!data || w != _width || h != _height)
            Log::Errorf("Texture {}: its image could not be read again: {}", _name,
                        data ? _file + " changed size" : error);
        else
            _pixels.assign(data.get(), data.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
    return _pixels;
}

bool Texture::ReleasePixels() {
    if (_file.empty() || _released || _pixels.empty()) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    _released = true;
    return true;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // A buffer of the wrong size is rejected before anything changes, so the old pixels and
    // version stay.
    if (rgba.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
        Log::Errorf("Texture {}: SetPixels needs {}x{}x4 bytes, got {}", _name, _width, _height, rgba.size());
        return;
    }
    _file.clear();
    _released = false;
    _pixels = std::move(rgba);
    ++_version;
    MarkContentChanged();
}

namespace {
uint64_t g_contentEpoch = 1;
}

uint64_t Texture::ContentEpoch() { return g_contentEpoch; }
void Texture::MarkContentChanged() { ++g_contentEpoch; }

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    Pixels();  // a released copy is read back first
    // Must follow Pixels(), which needs the path to read a released copy back.
    _file.clear();
    // A texture that has no pixels yet starts as transparent black.
    if (_pixels.empty()) _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    // Four bytes per pixel, row by row from the bottom: in a texture 4 wide, (2, 1) starts at byte
    // (1 * 4 + 2) * 4 = 24.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
    ++_version;
    MarkContentChanged();
}

Color Texture::GetPixel(int x, int y) const {
    if (Pixels().empty() || x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    auto data = DecodeImage(path, w, h, error);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    t->SetPixels(std::vector<uint8_t>(data.get(), data.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
    // Set after SetPixels, which clears it; without the path the texture could not release its
    // pixels.
    t->_file = path;
    t->SetName(path);
    return t;
}

namespace {
bool g_decodeOnFirstUse = false;
}

void Texture::SetDecodeOnFirstUse(bool on) { g_decodeOnFirstUse = on; }

std::shared_ptr<Texture> Texture::Load(std::string_view name) {
    // Weak pointers let a texture go once its last user drops it; the next Load then reads the
    // file again and replaces the stale entry.
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto path = Resources::Resolve(name, {".png", ".jpg"});
    if (!path) {
        Log::Errorf("Texture resource \"{}\" not found", name);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Texture> t;
    if (g_decodeOnFirstUse) {
        // The size from the header; the pixels are owed, read from the file as released ones are.
        std::string file = path->string();
        int w = 0, h = 0, channels = 0;
        if (stbi_info(file.c_str(), &w, &h, &channels) && w > 0 && h > 0) {
            t = std::make_shared<Texture>(w, h);
            t->_file = std::move(file);
            t->_released = true;
            ++t->_version;  // as pixels set by a decode would
            MarkContentChanged();
        } else {
            error = file + ": cannot decode image: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        }
    } else {
        t = LoadFile(path->string(), &error);
    }
    if (!t) {
        Log::Error(error);
        return nullptr;
    }
    // Replaces the file path that LoadFile gave as the name.
    t->SetName(std::string(name));
    cache[std::string(name)] = t;
    Resources::Keep(t);
    return t;
}

std::shared_ptr<Texture> Texture::CreateSolid(Color c, int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    std::vector<uint8_t> px;
    px.reserve(static_cast<size_t>(t->Width()) * static_cast<size_t>(t->Height()) * 4);
    // Uses the texture's own size, not the arguments, since the constructor may have raised them
    // to 1 and SetPixels checks the byte count.
    for (int i = 0; i < t->Width() * t->Height(); ++i) px.insert(px.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
    t->SetPixels(std::move(px));
    t->SetName("solid");
    return t;
}

std::shared_ptr<Texture> Texture::CreateDashes(float dashFraction, int width) {
    auto t = std::make_shared<Texture>(width, 4);
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < t->Width(); ++x) {
            // Tests the pixel's centre: with width 64 and fraction 0.5, x = 31 gives 0.492 and is
            // opaque, x = 32 gives 0.508 and is clear.
            bool on = (static_cast<float>(x) + 0.5f) / static_cast<float>(t->Width()) < dashFraction;
            px.insert(px.end(), {255, 255, 255, static_cast<uint8_t>(on ? 255 : 0)});
        }
    t->SetPixels(std::move(px));
    t->SetName("dashes");
    return t;
}

std::shared_ptr<Texture> Texture::CreateSoftCircle(int size) {
    auto t = std::make_shared<Texture>(size, size);
    std::vector<uint8_t> px;
    float r = static_cast<float>(t->Width()) * 0.5f;
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            // Opaque out to three quarters of the radius, then a linear fall to 0 at the edge: a
            // distance of 0.9 gives 0.4.
            float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            px.insert(px.end(), {255, 255, 255, ToByte(a)});
        }
    t->SetPixels(std::move(px));
    t->SetName("softcircle");
    return t;
}

RenderTexture::RenderTexture(int width, int height, bool depthBuffer, ERenderTextureFormat format)
    : Texture(width, height), _depth(depthBuffer), _format(format) {
    // Replaces the Repeat default, so sampling past one edge does not bring in the opposite one.
    _wrap = ETextureWrap::Clamp;
}

}  // namespace engine
