/*
 * Builds GL programs from a vertex and a fragment source, preferring a kept binary over compiling.
 * LinkGLProgram asks GLProgramBinaries first and falls back to CompileAndLinkGLProgram, which
 * GLProgramBinaries also calls to make those binaries. Both return 0 on failure, and both need a
 * current GL context.
 */
#include "detail/render/GLProgram.h"

#include <GL/glew.h>

#include "detail/render/GLProgramBinaries.h"

namespace engine {

namespace {
// Returns 0 with the shader object already deleted when compiling fails, so the caller frees only
// stages that succeeded.
GLuint CompileStage(GLenum type, const char* src, const std::string& what, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = what + " shader compile failed: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned LinkGLProgram(const char* vertexSource, const char* fragmentSource, const std::string& what, std::string* error) {
    // Zero means no binary for exactly these sources, or one the driver refused; neither sets
    // `error`, since compiling may still succeed.
    if (unsigned kept = GLProgramBinaries::Load(vertexSource, fragmentSource)) return kept;
    return CompileAndLinkGLProgram(vertexSource, fragmentSource, what, error, false);
}

unsigned CompileAndLinkGLProgram(const char* vertexSource, const char* fragmentSource, const std::string& what,
                                 std::string* error, bool retrievable) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!v) return 0;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    // The hint takes effect at the next link, so it must precede glLinkProgram. The entry point is
    // null where the driver lacks it.
    if (retrievable && glProgramParameteri) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Detached, the stages are deleted now rather than with the program: the driver keeps each
    // stage's compiled form for a relink while it stays attached (megabytes under software GL).
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = what + " shader link failed: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine
