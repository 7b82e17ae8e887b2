#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

enum class ETextureWrap { Repeat, Clamp };
enum class ETextureFilter { Point, Bilinear };

// An RGBA8 image on the CPU (rows bottom to top, as OpenGL samples them), uploaded by the GL
// backend on first use and again whenever Version() changes. A texture read from an image file
// may give up its CPU copy once uploaded (ReleasePixels); Pixels() then reads the file again.
class Texture {
public:
    Texture(int width, int height);
    virtual ~Texture() = default;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width * height * 4 bytes; empty for render textures (and when a released copy can no longer
    // be read back).
    const std::vector<uint8_t>& Pixels() const;
    // Drops the CPU copy when the pixels are still exactly those of the image file the texture
    // was read from, so that it can be read again; true when dropped. The GPU copy is then the
    // only one in memory (the GL backend calls this after uploading).
    bool ReleasePixels();
    bool PixelsReleased() const { return _released; }
    void SetPixels(std::vector<uint8_t> rgba);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;

    ETextureWrap Wrap() const { return _wrap; }
    void SetWrap(ETextureWrap w) {
        _wrap = w;
        ++_version;
        MarkContentChanged();
    }
    ETextureFilter Filter() const { return _filter; }
    void SetFilter(ETextureFilter f) {
        _filter = f;
        ++_version;
        MarkContentChanged();
    }

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    // Changes whenever any texture's content may have changed: new pixels or settings of any
    // texture, or a camera rendering into any render texture (MarkRendered). A picture built from
    // textures is unchanged while this stays the same.
    static uint64_t ContentEpoch();
    static void MarkContentChanged();
    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    virtual bool IsRenderTexture() const { return false; }

    // PNG (or any stb_image format) from a file; null with `error` set on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error);
    // A texture resource by name ("Image/startPoint" finds Image/startPoint.png); cached while in
    // use. Null with an error logged naming the resource.
    static std::shared_ptr<Texture> Load(std::string_view name);
    // Process-wide, for runs that make no picture (headless games, the level tools): from now on
    // Load reads only an image file's header (its size; a file that is no image is refused as
    // before) and decodes the pixels the first time anything asks for them, as for released
    // pixels. Decoding images nothing draws was a few percent of a level replay. Off by default.
    static void SetDecodeOnFirstUse(bool on);
    // 1x1 (or w x h) of one colour.
    static std::shared_ptr<Texture> CreateSolid(Color c, int width = 1, int height = 1);
    // Horizontal dashes along u for dashed lines: `dashFraction` of each period is opaque white,
    // the rest transparent; tile it along the line's length.
    static std::shared_ptr<Texture> CreateDashes(float dashFraction = 0.5f, int width = 64);
    // Soft round dot (white, alpha falling off to the edge), for sprites and markers.
    static std::shared_ptr<Texture> CreateSoftCircle(int size = 64);

protected:
    int _width;
    int _height;
    mutable std::vector<uint8_t> _pixels;
    // The image file the pixels were read from, while they are unchanged; empty otherwise.
    std::string _file;
    mutable bool _released = false;
    ETextureWrap _wrap = ETextureWrap::Repeat;
    ETextureFilter _filter = ETextureFilter::Bilinear;
    uint64_t _id;
    uint64_t _version = 1;
    std::string _name;
};

enum class ERenderTextureFormat { RGBA8, R8 };

// A texture a camera renders into (an FBO in the GL backend). Sampled like any texture when it
// is bound to a material or a global texture name.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depthBuffer = true, ERenderTextureFormat format = ERenderTextureFormat::RGBA8);
    bool IsRenderTexture() const override { return true; }
    bool HasDepth() const { return _depth; }
    ERenderTextureFormat Format() const { return _format; }

private:
    bool _depth;
    ERenderTextureFormat _format;
};

}  // namespace engine
