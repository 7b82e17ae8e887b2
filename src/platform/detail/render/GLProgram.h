#pragma once
#include <string>

namespace engine {

// Compiles a vertex and a fragment shader and links them into a GL program (a context must be
// current). Returns the program name, or 0 with `error` set to "<what> shader compile failed: …"
// or "<what> shader link failed: …"; nothing is left behind on failure.
unsigned LinkGLProgram(const char* vertexSource, const char* fragmentSource, const std::string& what, std::string* error);

}  // namespace engine
