#include "detail/render/GLProgramBinaries.h"

#include <GL/glew.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "detail/render/GLProgram.h"

namespace engine {

namespace {
struct Binary {
    GLenum format = 0;
    std::vector<char> bytes;
};
// Keyed by the source texts, so that only a program of exactly these sources is taken.
using Store = std::map<std::pair<std::string, std::string>, Binary>;
Store& Kept() {
    static Store store;
    return store;
}
}  // namespace

size_t GLProgramBinaries::Capture(std::span<const GLShaders::ProgramSource> programs) {
    Kept().clear();
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0 || !glGetProgramBinary || !glProgramBinary) {
        glGetError();
        return 0;
    }
    for (const auto& source : programs) {
        std::string error;
        GLuint p = CompileAndLinkGLProgram(source.vertex, source.fragment, "built-in", &error, true);
        if (!p) continue;  // the real context reports it when it links the program itself
        GLint length = 0;
        glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
        Binary b;
        b.bytes.resize(static_cast<size_t>(length > 0 ? length : 0));
        GLsizei written = 0;
        if (length > 0) glGetProgramBinary(p, length, &written, &b.format, b.bytes.data());
        glDeleteProgram(p);
        if (written <= 0 || glGetError() != GL_NO_ERROR) continue;
        b.bytes.resize(static_cast<size_t>(written));
        Kept()[{source.vertex, source.fragment}] = std::move(b);
    }
    return Kept().size();
}

unsigned GLProgramBinaries::Load(const char* vertexSource, const char* fragmentSource) {
    auto it = Kept().find({vertexSource, fragmentSource});
    if (it == Kept().end()) return 0;
    GLuint p = glCreateProgram();
    glProgramBinary(p, it->second.format, it->second.bytes.data(), static_cast<GLsizei>(it->second.bytes.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Another driver or version than the one that made it: compile instead.
        glDeleteProgram(p);
        glGetError();
        Kept().erase(it);
        return 0;
    }
    return p;
}

size_t GLProgramBinaries::Count() { return Kept().size(); }
void GLProgramBinaries::Clear() { Kept().clear(); }

}  // namespace engine
