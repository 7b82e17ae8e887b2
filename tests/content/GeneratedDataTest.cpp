// The prefab, material and screen tools that take a data directory write exactly what is shipped: a hand edit of a generated file
// would be lost the next time its tool runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GeneratedData, PrefabAndMaterialToolsWriteTheShippedFiles) {
    const fs::path data = CAROM_SOURCE_DATA_DIR, tools = data.parent_path() / "tools";
    const fs::path out = fs::temp_directory_path() / ("carom-generated-" + std::to_string(getpid()));
    fs::remove_all(out);
    for (const char* tool :
         {"art/make_effect_prefabs.py", "art/make_materials.py", "levels/make_props.py", "ui/make_menu_screens.py",
          "ui/make_publisher_screens.py", "scene/make_scene.py"}) {
        auto r = RunProcess("python3 " + (tools / tool).string() + " " + out.string() + " 2>&1");
        ASSERT_EQ(r.code, 0) << tool << ": " << r.out;
    }
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        fs::path shipped = data / fs::relative(e.path(), out);
        EXPECT_TRUE(fs::exists(shipped)) << shipped << " is written but not shipped";
        EXPECT_EQ(Bytes(e.path()), Bytes(shipped)) << shipped << " differs from what its tool writes";
        ++files;
    }
    EXPECT_GT(files, 0);
    fs::remove_all(out);
}

}  // namespace
