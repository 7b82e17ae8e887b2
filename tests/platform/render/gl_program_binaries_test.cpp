// GUI test: the windowed runner's programs come from binaries made in a scratch context.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <set>
#include <string>

#include "detail/render/GLProgram.h"
#include "detail/render/GLProgramBinaries.h"
#include "detail/render/GLShaders.h"
#include "platform/app/WindowedRunner.h"
#include "platform/scene/Scene.h"
#include "support/Xvfb.h"

using namespace engine;

namespace {

// Two programs with the same uniform interface give equal sets. An entry is the name, a slash and
// the GL type number in decimal, so a uniform whose type changed differs as much as a renamed one.
// The set sorts the entries, so the comparison doesn't depend on the order in which the driver
// numbers uniforms.
std::set<std::string> ActiveUniforms(unsigned program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::set<std::string> names;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        // len excludes the terminating zero, so the string holds just the name's characters.
        names.insert(std::string(name, static_cast<size_t>(len)) + "/" + std::to_string(type));
    }
    return names;
}

TEST(GLProgramBinaries, TheWindowsProgramsAreLoadedFromBinariesOfTheSameSources) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    Scene scene;
    scene.MakeActive();
    AppOptions o;
    o.width = 64;
    o.height = 64;
    WindowedRunner runner(scene, o);
    std::string error;
    ASSERT_TRUE(runner.Open(&error)) << error;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A GL driver may report zero formats, and then there is nothing to load. The query needs a
    // current context, so it can't come before Open.
    if (formats <= 0) GTEST_SKIP() << "the driver offers no program binary format: programs are compiled";
    EXPECT_EQ(GLProgramBinaries::Count(), std::size(GLShaders::BuiltInPrograms));

    for (const auto& source : GLShaders::BuiltInPrograms) {
        unsigned loaded = GLProgramBinaries::Load(source.vertex, source.fragment);
        ASSERT_NE(loaded, 0u);
        // A second program from the same pair of sources gives the loaded one a reference. Both
        // are separate GL objects, so both are deleted on each round.
        unsigned compiled = CompileAndLinkGLProgram(source.vertex, source.fragment, "test", &error, false);
        ASSERT_NE(compiled, 0u) << error;
        EXPECT_EQ(ActiveUniforms(loaded), ActiveUniforms(compiled));
        glDeleteProgram(loaded);
        glDeleteProgram(compiled);
    }
    // Other sources have no binary: they are compiled.
    const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    // Zero from Load means that this pair has no binary; LinkGLProgram must still give a usable
    // program for it.
    EXPECT_EQ(GLProgramBinaries::Load(GLShaders::FullscreenVertex, fragment), 0u);
    unsigned other = LinkGLProgram(GLShaders::FullscreenVertex, fragment, "test", &error);
    EXPECT_NE(other, 0u) << error;
    glDeleteProgram(other);
    // GL holds an error flag until it is read, so this also catches an unread error from the calls
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
