#pragma once
#include <string>

namespace engine {

// A GL program from a vertex and a fragment shader (a context must be current): loaded from a
// binary kept by GLProgramBinaries for exactly these sources when there is one, else compiled and
// linked. Returns the program name, or 0 with `error` set to "<what> shader compile failed: …"
// or "<what> shader link failed: …"; nothing is left behind on failure.
unsigned LinkGLProgram(const char* vertexSource, const char* fragmentSource, const std::string& what, std::string* error);
// Always compiles and links; `retrievable` asks the driver to keep the program's binary.
unsigned CompileAndLinkGLProgram(const char* vertexSource, const char* fragmentSource, const std::string& what,
                                 std::string* error, bool retrievable);

}  // namespace engine
