/*
 * Draws ImGui's output with one shader program, one vertex array and a pair of buffers that are
 * refilled for each draw list. Init has to succeed before Render does anything, and it needs a
 * current ImGui context as well as a current OpenGL one. UploadFontAtlas turns the font atlas into
 * a texture and stores its handle in the atlas, from where it comes back to Render as the texture
 * of the text commands.
 */
#include "detail/render/ImGuiGLRenderer.h"

#include <GL/glew.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "detail/render/GLProgram.h"
#include "detail/render/GLShaders.h"

namespace engine {

ImGuiGLRenderer::~ImGuiGLRenderer() {
    FreeFontAtlas();
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool ImGuiGLRenderer::Init(std::string* error) {
    // On failure _program stays zero, which makes Render return at once.
    _program = LinkGLProgram(GLShaders::UiVertex, GLShaders::UiFragment, "UI", error);
    if (!_program) return false;
    _projection = glGetUniformLocation(_program, "u_projection");
    _texture = glGetUniformLocation(_program, "u_texture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this index buffer binding, and each attribute pointer below
    // captures the vertex buffer bound at that moment, so both buffers must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const GLsizei stride = sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised bytes: a colour channel of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "carom_gl33";
    // Index offsets in draw commands let ImGui exceed 64k vertices per list with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

// Does nothing without a texture, so it can be called repeatedly. The context check lets the
// destructor run after ImGui has shut down; while ImGui lives, the atlas must not keep the deleted
// handle.
void ImGuiGLRenderer::FreeFontAtlas() {
    if (!_fontTexture) return;
    glDeleteTextures(1, &_fontTexture);
    _fontTexture = 0;
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// Can be called again after the fonts change, since the previous texture is deleted first.
void ImGuiGLRenderer::UploadFontAtlas() {
    FreeFontAtlas();
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // One byte a texel: the atlas is coverage only. Swizzled to (1, 1, 1, coverage), it samples
    // exactly as the RGBA atlas would, at a quarter of the driver's memory.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are w bytes with no padding. Under the default alignment of 4, a row 5 texels wide
    // would be read as 8 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_fontTexture)));
}

void ImGuiGLRenderer::Render(const ImDrawData* data) {
    if (!data || !_program) return;
    const float scaleX = data->FramebufferScale.x, scaleY = data->FramebufferScale.y;
    const int fbWidth = static_cast<int>(data->DisplaySize.x * scaleX);
    const int fbHeight = static_cast<int>(data->DisplaySize.y * scaleY);
    // An empty display, such as a minimised window, has nothing to draw and would divide by zero
    // in the projection.
    if (fbWidth <= 0 || fbHeight <= 0) return;

    // UI state: alpha blending, no culling or depth, scissor per command. Restored below to what
    // the scene renderer expects at the start of its next frame.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);

    // Orthographic projection of the display rectangle, y down.
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // Stored by columns, so the translation is the last row of four. With t = 0 and b = 960, y = 0
    // maps to 1 (top) and y = 960 to -1 (bottom).
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1.0f};
    glUseProgram(_program);
    glUniformMatrix4fv(_projection, 1, GL_FALSE, projection);
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);

    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // New storage for each list: draws already issued from the previous list keep the data
        // they were given.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState asks for the state set above, which nothing changed.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles are in display coordinates, so the display origin is subtracted
            // before scaling to framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // A negative width or height would be an OpenGL error in glScissor, and an empty
            // rectangle shows nothing.
            if (x1 <= x0 || y1 <= y0) continue;
            // OpenGL measures the scissor from the bottom edge: with fbHeight 960, a clip from y
            // 100 to 300 starts at 660 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices and is turned into bytes (300 becomes 600 with 16-bit
            // indices); VtxOffset is added to each index by the driver, as promised by the flag
            // set in Init.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
