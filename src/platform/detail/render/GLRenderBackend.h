#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace engine {

class Mesh;
class Texture;
class Material;

// OpenGL 3.3 core backend. Create() needs a current context with GLEW initialised (the windowed
// runner makes both). Meshes and textures are uploaded on first use and again when their version
// changes; GPU copies of meshes and textures that no longer exist are freed at the next frame.
class GLRenderBackend : public RenderBackend {
public:
    static std::unique_ptr<GLRenderBackend> Create(std::string* error);
    ~GLRenderBackend() override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginView(const CameraView& view) override;
    void Draw(const CameraView& view, const DrawBatch& batch, const Material* replacement) override;
    void EndView(const CameraView& view) override;
    void EndFrame() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Views with post passes on the window are drawn offscreen anyway: their final image is
    // written to a kept buffer and copied to the window.
    bool CanKeep(const CameraView& view) const override { return !view.target && !view.postPasses.empty(); }
    bool PresentKept(const CameraView& view) override;
    void* NativeTexture(const std::shared_ptr<Texture>& texture) override;

private:
    // Fills the bound target with the view's background gradient (clearColorBottom to clearColor).
    void DrawGradient(const CameraView& view);
    GLRenderBackend() = default;
    struct Uniform {
        std::string name;
        unsigned type;
        int location;
        int unit;  // texture unit of a sampler, else -1
    };
    struct Program {
        unsigned id = 0;
        std::vector<Uniform> uniforms;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        uint64_t version = 0;
        unsigned texture = 0;
        unsigned fbo = 0;
        unsigned depth = 0;
    };
    struct Offscreen {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    enum EProgram { PLit, PUnlit, PShadowCaster, PBlit, PFog, PGradient, ProgramCount };

    bool Init(std::string* error);
    bool Link(Program& p, const char* vs, const char* fs, std::string* error);
    // The copy program of Blit materials, linked on first use: no shipped screen draws with one,
    // and a linked program costs about 0.5 MB of driver memory under software GL. The programs
    // the game draws with are linked at start (linking them between frames was measured to leave
    // the heap larger).
    Program& BlitProgram();
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    unsigned TextureHandle(const std::shared_ptr<Texture>& t);
    GpuTexture* RenderTarget(const std::shared_ptr<Texture>& t);
    void EnsureOffscreen(Offscreen& o, int w, int h, bool withDepth);
    void AttachDepth(Offscreen& o);  // to the bound framebuffer, o's size
    // Frees the scene buffer's depth while its colour holds a kept image nobody redraws.
    void ReleaseSceneDepth();
    // Waits until the driver has drawn everything recorded so far (see the definition for why).
    void SettleDriver();
    void FreeOffscreen(Offscreen& o);
    Program& ProgramFor(const Material& m);
    void ApplyUniforms(Program& p, const CameraView& view, const Material& m, bool receiveShadows,
                       const std::map<std::string, unsigned, std::less<>>& textureOverrides);
    void ApplyState(const Material& m);
    void BindTarget(const CameraView& view);
    void CopyKeptToWindow();
    void CollectGarbage();

    std::array<Program, ProgramCount> _programs;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    unsigned _instanceVbo = 0;
    unsigned _emptyVao = 0;
    unsigned _white = 0;
    std::array<Offscreen, 3> _post;
    // _post[0]: the scene's colour and depth; after a kept view, its finished image (until the
    // next view drawn offscreen).
    bool _keptValid = false;
    // Frames in a row that showed the kept image; at kReleaseDepthAfterKeptFrames (half a second
    // at 60 fps) the scene's depth is freed.
    int _keptPresents = 0;
    bool _settleBeforeSceneBuffer = false;  // the driver is llvmpipe (see SettleDriver)
    static constexpr int kReleaseDepthAfterKeptFrames = 30;
    bool _blitTried = false;
    bool _viewOffscreen = false;
    int _screenWidth = 1;
    int _screenHeight = 1;
    std::vector<float> _instanceData;
};

}  // namespace engine
