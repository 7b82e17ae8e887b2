#include "detail/render/GLRenderBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log/Log.h"
#include "detail/render/GLProgram.h"
#include "detail/render/GLShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {
constexpr int kVertexFloats = 12;    // position 3, normal 3, uv 2, colour 4
constexpr int kInstanceFloats = 20;  // model matrix 16, tint 4

float DefaultFloat(std::string_view name) {
    if (name == "_Glossiness") return 24.0f;
    if (name == "_Specular") return 0.25f;
    if (name == "_ShadowIntensity") return 0.3f;
    if (name == "_ChangeDis") return 10.0f;
    if (name == "_FogBackground") return 1.0f;
    return 0.0f;
}
}  // namespace

std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(std::string* error) {
    std::unique_ptr<GLRenderBackend> b(new GLRenderBackend());
    if (!b->Init(error)) return nullptr;
    return b;
}

bool GLRenderBackend::Link(Program& p, const char* vs, const char* fs, std::string* error) {
    p.id = LinkGLProgram(vs, fs, "scene", error);
    if (!p.id) return false;
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    glUseProgram(p.id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        Uniform u{std::string(name, static_cast<size_t>(len)), type, glGetUniformLocation(p.id, name), -1};
        if (type == GL_SAMPLER_2D) {
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        p.uniforms.push_back(std::move(u));
    }
    glUseProgram(0);
    return true;
}

bool GLRenderBackend::Init(std::string* error) {
    using namespace GLShaders;
    if (!Link(_programs[PLit], MeshVertex, LitFragment, error) || !Link(_programs[PUnlit], MeshVertex, UnlitFragment, error) ||
        !Link(_programs[PShadowCaster], MeshVertex, ShadowCasterFragment, error) ||
        !Link(_programs[PFog], FullscreenVertex, FogFragment, error) ||
        !Link(_programs[PGradient], FullscreenVertex, GradientFragment, error))
        return false;
    // See SettleDriver: the wait is for llvmpipe's pool of command buffers; a GPU driver keeps its
    // own pace, and a wait there would only stall the CPU.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _settleBeforeSceneBuffer = renderer && std::string_view(renderer).find("llvmpipe") != std::string_view::npos;
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(err) + " while creating the renderer";
        return false;
    }
    return true;
}

GLRenderBackend::~GLRenderBackend() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : _textures) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& o : _post) FreeOffscreen(o);
    for (auto& p : _programs)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteTextures(1, &_white);
}

void GLRenderBackend::CollectGarbage() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

GLRenderBackend::GpuMesh* GLRenderBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = _meshes[mesh->Id()];
    if (g.version == mesh->Version() && g.vao) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.source = mesh;
    g.version = mesh->Version();
    const auto& pos = mesh->Vertices();
    const auto& nrm = mesh->Normals();
    const auto& uv = mesh->Uv();
    const auto& col = mesh->Colors();
    std::vector<float> data;
    data.reserve(pos.size() * kVertexFloats);
    for (size_t i = 0; i < pos.size(); ++i) {
        Vector3 n = i < nrm.size() ? nrm[i] : Vector3::Up();
        Vector2 t = i < uv.size() ? uv[i] : Vector2{};
        Color c = i < col.size() ? col[i] : Color::White();
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kVertexFloats * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    const auto& tris = mesh->Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)), tris.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(tris.size());
    glBindVertexArray(0);
    return &g;
}

GLRenderBackend::GpuTexture* GLRenderBackend::RenderTarget(const std::shared_ptr<Texture>& t) {
    auto* rt = static_cast<RenderTexture*>(t.get());
    GpuTexture& g = _textures[t->Id()];
    if (g.fbo) return &g;
    g.source = t;
    g.version = t->Version();
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    bool r8 = rt->Format() == ERenderTextureFormat::R8;
    glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t->Width(), t->Height(), 0, r8 ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    // A depth buffer only where one was asked for: solid objects need it to be drawn correctly, but
    // a depth-as-colour target (the shadow caster's) keeps the nearest depth by blending instead
    // (see ApplyState), and a 2048 x 2048 depth buffer would cost 16 MB for nothing.
    if (rt->HasDepth()) {
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->Width(), t->Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("render texture {}x{}: framebuffer incomplete", t->Width(), t->Height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &g;
}

void* GLRenderBackend::NativeTexture(const std::shared_ptr<Texture>& t) {
    if (!t) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(TextureHandle(t)));
}

unsigned GLRenderBackend::TextureHandle(const std::shared_ptr<Texture>& t) {
    if (!t) return _white;
    if (t->IsRenderTexture()) return RenderTarget(t)->texture;
    GpuTexture& g = _textures[t->Id()];
    if (g.texture && g.version == t->Version()) return g.texture;
    if (t->Pixels().empty()) return _white;
    if (!g.texture) glGenTextures(1, &g.texture);
    g.source = t;
    g.version = t->Version();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
    bool point = t->Filter() == ETextureFilter::Point;
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t->Wrap() == ETextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The driver keeps its own copy; an image read from a file can be read again if it is needed.
    t->ReleasePixels();
    return g.texture;
}

void GLRenderBackend::EnsureOffscreen(Offscreen& o, int w, int h, bool withDepth) {
    if (o.fbo && o.width == w && o.height == h && (o.depth != 0) == withDepth) return;
    if (o.fbo && o.width == w && o.height == h && withDepth) {
        // The depth was given back while a kept image was shown; the colour stays.
        glBindFramebuffer(GL_FRAMEBUFFER, o.fbo);
        AttachDepth(o);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("post-pass framebuffer incomplete");
        return;
    }
    FreeOffscreen(o);
    o.width = w;
    o.height = h;
    glGenFramebuffers(1, &o.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, o.fbo);
    glGenTextures(1, &o.color);
    glBindTexture(GL_TEXTURE_2D, o.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.color, 0);
    if (withDepth) AttachDepth(o);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("post-pass framebuffer incomplete");
}

void GLRenderBackend::AttachDepth(Offscreen& o) {
    glGenTextures(1, &o.depth);
    glBindTexture(GL_TEXTURE_2D, o.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, o.width, o.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, o.depth, 0);
}

void GLRenderBackend::ReleaseSceneDepth() {
    Offscreen& o = _post[0];
    if (!o.depth) return;
    glBindFramebuffer(GL_FRAMEBUFFER, o.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &o.depth);
    o.depth = 0;
    glFinish();  // the driver frees the storage once nothing uses it any more
#if defined(__GLIBC__)
    // The storage was a block of the heap's middle, which glibc keeps resident until trimmed.
    malloc_trim(0);
#endif
}

void GLRenderBackend::SettleDriver() {
    // Software GL (llvmpipe) records draws into a pool of command buffers, takes the first idle one
    // for new work, and drops a buffer's references to textures only when the buffer is reused.
    // Work recorded while an earlier buffer was still being drawn lands in a later one, which an
    // idle screen (one buffer a frame) never reuses: the scene's depth stayed referenced there and
    // its storage (2 MB at 540 x 960) was not freed when released, in about one run out of three.
    // Waiting before each pass that references the scene buffer puts that pass in the first
    // buffer, which the next frames reuse. The wait costs no CPU: the passes before it are drawn
    // by the driver's threads meanwhile, and the view's drawing depends on them anyway.
    if (_settleBeforeSceneBuffer) glFinish();
}

void GLRenderBackend::FreeOffscreen(Offscreen& o) {
    if (o.fbo) glDeleteFramebuffers(1, &o.fbo);
    if (o.color) glDeleteTextures(1, &o.color);
    if (o.depth) glDeleteTextures(1, &o.depth);
    o = {};
}

void GLRenderBackend::BeginFrame(int w, int h) {
    _screenWidth = std::max(w, 1);
    _screenHeight = std::max(h, 1);
    CollectGarbage();
}

void GLRenderBackend::BindTarget(const CameraView& view) {
    if (view.target) glBindFramebuffer(GL_FRAMEBUFFER, RenderTarget(view.target)->fbo);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderBackend::BeginView(const CameraView& view) {
    // Every window view is drawn offscreen, into the scene buffer with its depth: the window has
    // no depth buffer (a window-sized one, 2 MB at 540 x 960 under software GL, that only these
    // views would use), and views with post passes read the scene's colour and depth anyway.
    _viewOffscreen = !view.postPasses.empty() || !view.target;
    if (_viewOffscreen) {
        if (view.keep) SettleDriver();
        EnsureOffscreen(_post[0], view.width, view.height, true);
        _keptValid = false;  // the scene buffer also holds the kept image
        _keptPresents = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, _post[0].fbo);
        // A window view without post passes that does not clear draws over what the window shows.
        if (view.postPasses.empty() && view.clear != ECameraClear::SolidColor) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, _post[0].fbo);
        }
    } else {
        BindTarget(view);
    }
    glViewport(0, 0, view.width, view.height);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // An offscreen image with post passes starts from the clear colour even for depth-only cameras.
    if (view.clear == ECameraClear::SolidColor || (_viewOffscreen && !view.postPasses.empty())) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (view.clear == ECameraClear::SolidColor && view.clearColorBottom != view.clearColor) DrawGradient(view);
    } else if (view.clear == ECameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void GLRenderBackend::DrawGradient(const CameraView& view) {
    // Behind everything: no depth test or write, so the scene draws over it as over a clear.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    Program& p = _programs[PGradient];
    glUseProgram(p.id);
    for (const auto& u : p.uniforms) {
        const Color& c = u.name == "_TopColor" ? view.clearColor : view.clearColorBottom;
        glUniform4f(u.location, c.r, c.g, c.b, c.a);
    }
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

GLRenderBackend::Program& GLRenderBackend::BlitProgram() {
    Program& p = _programs[PBlit];
    if (!p.id && !_blitTried) {
        _blitTried = true;
        std::string error;
        if (!Link(p, GLShaders::FullscreenVertex, GLShaders::BlitFragment, &error)) Log::Errorf("renderer: {}", error);
    }
    return p;
}

GLRenderBackend::Program& GLRenderBackend::ProgramFor(const Material& m) {
    switch (m.GetShader()) {
        case EShaderKind::Lit: return _programs[PLit];
        case EShaderKind::ShadowCaster: return _programs[PShadowCaster];
        case EShaderKind::Fog: return _programs[PFog];
        case EShaderKind::Blit: return BlitProgram();
        default: return _programs[PUnlit];
    }
}

void GLRenderBackend::ApplyState(const Material& m) {
    glBlendEquation(GL_FUNC_ADD);
    if (m.GetShader() == EShaderKind::ShadowCaster) {
        // The caster writes its depth as colour: keeping the minimum is exactly what a depth test
        // would keep, in any draw order, with or without a depth buffer.
        glEnable(GL_BLEND);
        glBlendEquation(GL_MIN);
        glDepthMask(GL_TRUE);
    } else if (m.IsTransparent()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (m.Cull() == ECullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(m.Cull() == ECullMode::Back ? GL_BACK : GL_FRONT);
    }
}

void GLRenderBackend::ApplyUniforms(Program& p, const CameraView& view, const Material& m, bool receiveShadows,
                                    const std::map<std::string, unsigned, std::less<>>& overrides) {
    const ShaderValues& mat = m.Values();
    const ShaderValues& glob = Shader::Globals();
    for (const auto& u : p.uniforms) {
        const std::string& n = u.name;
        if (n == "_ViewProj") {
            glUniformMatrix4fv(u.location, 1, GL_FALSE, view.viewProjection.Data());
        } else if (n == "_CameraPos") {
            glUniform3f(u.location, view.position.x, view.position.y, view.position.z);
        } else if (n == "_LightDir") {
            Vector3 d = view.light.direction.Normalized();
            glUniform3f(u.location, d.x, d.y, d.z);
        } else if (n == "_LightColor") {
            Color c = view.light.color;
            float i = view.light.intensity;
            glUniform4f(u.location, c.r * i, c.g * i, c.b * i, 1.0f);
        } else if (n == "_Ambient") {
            Color c = view.light.ambient;
            glUniform4f(u.location, c.r, c.g, c.b, 1.0f);
        } else if (n == "_MainTex_ST") {
            glUniform4f(u.location, m.MainTextureScale().x, m.MainTextureScale().y, m.MainTextureOffset().x,
                        m.MainTextureOffset().y);
        } else if (n == "_CameraParams") {
            glUniform4f(u.location, view.nearClip, view.farClip, view.orthographic ? 1.0f : 0.0f, 0.0f);
        } else if (n == "_RendererReceiveShadows") {
            glUniform1i(u.location, receiveShadows ? 1 : 0);
        } else if (u.type == GL_FLOAT) {
            glUniform1f(u.location, mat.GetFloat(n).value_or(glob.GetFloat(n).value_or(DefaultFloat(n))));
        } else if (u.type == GL_FLOAT_VEC4) {
            Color c = Color::White();
            if (auto mc = mat.GetColor(n)) c = *mc;
            else if (auto mv = mat.GetVector(n)) c = {mv->x, mv->y, mv->z, mv->w};
            else if (auto gc = glob.GetColor(n)) c = *gc;
            else if (auto gv = glob.GetVector(n)) c = {gv->x, gv->y, gv->z, gv->w};
            glUniform4f(u.location, c.r, c.g, c.b, c.a);
        } else if (u.type == GL_FLOAT_MAT4) {
            Matrix4x4 mm = mat.GetMatrix(n).value_or(glob.GetMatrix(n).value_or(Matrix4x4::Identity()));
            glUniformMatrix4fv(u.location, 1, GL_FALSE, mm.Data());
        } else if (u.type == GL_INT || u.type == GL_BOOL) {
            glUniform1i(u.location, mat.IsKeywordEnabled(n) || glob.IsKeywordEnabled(n) ? 1 : 0);
        } else if (u.type == GL_SAMPLER_2D) {
            unsigned handle;
            if (auto it = overrides.find(n); it != overrides.end()) {
                handle = it->second;
            } else {
                auto t = mat.GetTexture(n);
                if (!t) t = glob.GetTexture(n);
                handle = TextureHandle(t);
            }
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, handle);
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderBackend::Draw(const CameraView& view, const DrawBatch& batch, const Material* replacement) {
    const Material& m = replacement ? *replacement : *batch.material;
    if (!batch.mesh || batch.mesh->TriangleCount() == 0) return;
    // Texture uploads bind textures; do them before the mesh's vertex array is bound.
    Program& p = ProgramFor(m);
    glUseProgram(p.id);
    ApplyUniforms(p, view, m, batch.receiveShadows, {});
    ApplyState(m);
    GpuMesh* g = Upload(batch.mesh);

    _instanceData.clear();
    _instanceData.reserve(batch.models.size() * kInstanceFloats);
    for (size_t i = 0; i < batch.models.size(); ++i) {
        const auto& d = batch.models[i].m;
        _instanceData.insert(_instanceData.end(), d.begin(), d.end());
        Color t = i < batch.tints.size() ? batch.tints[i] : Color::White();
        _instanceData.insert(_instanceData.end(), {t.r, t.g, t.b, t.a});
    }
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), _instanceData.data(),
                 GL_STREAM_DRAW);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(4 + a);
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(static_cast<size_t>(a) * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + a, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.models.size()));
    glBindVertexArray(0);
}

void GLRenderBackend::EndView(const CameraView& view) {
    glBlendEquation(GL_FUNC_ADD);  // what every other pass (and the UI) expects
    if (!_viewOffscreen) return;
    _viewOffscreen = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    unsigned source = _post[0].color;
    unsigned depth = _post[0].depth;
    if (view.keep && !view.postPasses.empty()) SettleDriver();
    for (size_t i = 0; i < view.postPasses.size(); ++i) {
        bool last = i + 1 == view.postPasses.size();
        Offscreen* dst = nullptr;
        if (last) {
            BindTarget(view);
        } else {
            // Intermediate images alternate between two colour-only buffers; the scene's colour and
            // depth stay in the first buffer.
            dst = &_post[source == _post[1].color ? 2 : 1];
            EnsureOffscreen(*dst, view.width, view.height, false);
            glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
        }
        glViewport(0, 0, view.width, view.height);
        const Material& m = *view.postPasses[i];
        Program& p = m.GetShader() == EShaderKind::Fog ? _programs[PFog] : BlitProgram();
        glUseProgram(p.id);
        ApplyUniforms(p, view, m, false, {{"_MainTex", source}, {"_CameraDepthTexture", depth}});
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        if (dst) source = dst->color;
    }
    if (view.postPasses.empty()) {
        // A window view without post passes: the scene buffer to the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _post[0].fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (view.keep) {
        // The finished image is kept in the scene buffer, whose colour is no longer needed: one
        // window-sized image instead of a buffer of its own.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _post[0].fbo);
        glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        _keptValid = true;
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GLRenderBackend::CopyKeptToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _post[0].fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _post[0].width, _post[0].height, 0, 0, _post[0].width, _post[0].height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GLRenderBackend::PresentKept(const CameraView& view) {
    if (!_keptValid || !CanKeep(view) || _post[0].width != view.width || _post[0].height != view.height) return false;
    CopyKeptToWindow();
    // A picture kept this long is an idle screen: the scene's depth (2 MB at 540 x 960) is given
    // back until a view is drawn again, which makes a new one (a clear, no copy).
    if (++_keptPresents == kReleaseDepthAfterKeptFrames) ReleaseSceneDepth();
    return true;
}

void GLRenderBackend::EndFrame() {
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _screenWidth, _screenHeight);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

bool GLRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = _screenWidth;
    height = _screenHeight;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace engine
