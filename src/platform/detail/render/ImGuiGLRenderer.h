#pragma once
#include <string>

struct ImDrawData;

namespace engine {

// Draws ImGui's draw lists with OpenGL 3.3: one program (2D position, texture coordinates, vertex
// colour), one vertex and one index buffer reused every frame, scissor rectangles from the clip
// rectangles, and the font atlas as a texture of its own. Texture IDs in the lists are GL texture
// names (the UI's texture providers hand those out), so sprites and render textures draw as
// they are. Display coordinates are window points; the framebuffer scale of the draw data maps
// them to drawable pixels on HiDPI displays.
//
// Needs the GL context current for every call, including destruction.
class ImGuiGLRenderer {
public:
    ImGuiGLRenderer() = default;
    ~ImGuiGLRenderer();
    ImGuiGLRenderer(const ImGuiGLRenderer&) = delete;
    ImGuiGLRenderer& operator=(const ImGuiGLRenderer&) = delete;

    // Compiles the program and makes the buffers. False with `error` set on failure.
    bool Init(std::string* error);
    // Uploads the current ImGui context's font atlas (again, after it was rebuilt) and stores its
    // texture in the atlas.
    void UploadFontAtlas();
    void Render(const ImDrawData* data);

private:
    void FreeFontAtlas();
    unsigned _program = 0;
    int _projection = -1;
    int _texture = -1;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ibo = 0;
    unsigned _fontTexture = 0;
};

}  // namespace engine
