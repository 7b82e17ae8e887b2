#pragma once
#include <cstddef>
#include <span>

#include "detail/render/GLShaders.h"

namespace engine {

// Linked programs kept as driver binaries (GL_ARB_get_program_binary), so that a context can be
// given its programs without compiling anything. Under Mesa the first compile in a process builds
// the GLSL compiler's built-in function library (about 6 MB under software GL), which stays
// until the last context using it is destroyed: the windowed runner links every built-in program
// in a short-lived context of its own, keeps the binaries, destroys that context, and the real
// context loads them (LinkGLProgram asks here first). Where the driver offers no binary format,
// or refuses a kept binary, programs are compiled as before.
class GLProgramBinaries {
public:
    // Links each program in the current context and keeps its binary, replacing what was kept.
    // Returns how many were kept: 0 when the driver offers no binary format or none linked.
    static size_t Capture(std::span<const GLShaders::ProgramSource> programs);
    // A program in the current context from the kept binary of exactly these sources, or 0 when
    // none is kept or the driver refuses it.
    static unsigned Load(const char* vertexSource, const char* fragmentSource);
    static size_t Count();
    static void Clear();
};

}  // namespace engine
