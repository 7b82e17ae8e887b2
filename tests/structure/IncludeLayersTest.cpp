// The include arrows between the source folders follow the layer order of docs/architecture.md:
//
//   platform  <  foundation  <  level, ball, objects, skills, economy, ads, effects  <  screens  <  game
//
// A file may include its own folder and any lower layer; the subsystems of the middle layer may
// include one another. The engine (platform) includes only itself; foundation only itself and the
// engine. A new arrow that runs back up fails here with the file, the line and the header.
//
// The engine's internal headers (src/platform/detail, included as "detail/...") are for the engine
// and its own tests only; the build hides them from the game's sources, and this test from the
// rest of tests/, bench/ and fuzz/, which share an include path with the engine's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace StructureTests {

namespace fs = std::filesystem;

// Layer of a top-level folder of src/; -1 for an unknown folder.
int LayerOf(const std::string& folder) {
    static const std::map<std::string, int> layers = {
        {"platform", 0}, {"foundation", 1}, {"level", 2},   {"ball", 2},    {"objects", 2}, {"skills", 2},
        {"economy", 2},  {"ads", 2},        {"effects", 2}, {"screens", 3}, {"game", 4},
    };
    auto it = layers.find(folder);
    return it == layers.end() ? -1 : it->second;
}

// Arrows allowed to run up, each as "FILE -> HEADER" with its reason; none today.
const std::set<std::string>& KnownUpwardArrows() {
    static const std::set<std::string> known = {};
    return known;
}

struct Arrow {
    std::string file;  // relative to the source root, "src/..."
    int line = 0;
    std::string header;  // as written, "folder/..."
    std::string Key() const { return file + " -> " + header; }
};

// Every quoted include of a source file below `root`/src, tests, bench and fuzz whose first path
// part names a folder.
std::vector<Arrow> ScanIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z_]+)/([^"]+)\")");
    std::vector<Arrow> arrows;
    for (const char* dir : {"src", "tests", "bench", "fuzz"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                std::smatch m;
                if (std::regex_search(text, m, include))
                    arrows.push_back({fs::relative(entry.path(), root).generic_string(), line,
                                      m[1].str() + "/" + m[2].str()});
            }
        }
    }
    std::sort(arrows.begin(), arrows.end(), [](const Arrow& a, const Arrow& b) { return a.Key() < b.Key(); });
    return arrows;
}

// The folder of src/ a file lies in ("src/level/Game.cpp" -> "level"); "" for src/main.cpp.
std::string FolderOf(const std::string& file) {
    fs::path p(file);
    auto it = std::next(p.begin());
    return std::next(it) == p.end() ? "" : it->string();
}

// Problems as "FILE:LINE: ..." lines; known arrows pass, and a known arrow that is gone is reported
// too, so the list only ever shrinks.
std::vector<std::string> UpwardArrows(const std::vector<Arrow>& arrows, const std::set<std::string>& known) {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    for (const Arrow& a : arrows) {
        if (a.file.rfind("src/", 0) != 0) continue;
        std::string from = FolderOf(a.file);
        std::string to = a.header.substr(0, a.header.find('/'));
        int fromLayer = from.empty() ? 5 : LayerOf(from), toLayer = LayerOf(to);
        if (toLayer < 0 || from == to) continue;  // a library header or a relative include
        if (fromLayer < 0) {
            problems.push_back(a.file + ": folder \"" + from + "\" has no layer in the layer order");
            continue;
        }
        // Below the middle layer a folder includes only itself and lower layers, never a peer.
        bool up = toLayer > fromLayer || (toLayer == fromLayer && fromLayer != 2);
        if (!up) continue;
        if (known.count(a.Key())) {
            seen.insert(a.Key());
            continue;
        }
        problems.push_back(a.file + ":" + std::to_string(a.line) + ": " + from + " includes " + a.header +
                           ", which lies in a higher layer");
    }
    for (const std::string& k : known)
        if (!seen.count(k))
            problems.push_back(k + ": listed as a known upward arrow but no longer there; drop it");
    return problems;
}

// Includes of the engine's internal headers from outside the engine and its tests, and any spelled
// through the public root ("platform/detail/..."), which would pass the build's wall.
std::vector<std::string> DetailIncludes(const std::vector<Arrow>& arrows) {
    std::vector<std::string> problems;
    for (const Arrow& a : arrows) {
        bool viaPublicRoot = a.header.rfind("platform/detail/", 0) == 0;
        if (!viaPublicRoot && a.header.rfind("detail/", 0) != 0) continue;
        bool engine = a.file.rfind("src/platform/", 0) == 0 || a.file.rfind("tests/platform/", 0) == 0;
        if (engine && !viaPublicRoot) continue;
        problems.push_back(a.file + ":" + std::to_string(a.line) +
                           ": includes the engine's internal header " + a.header +
                           (engine ? "; include it as \"" + a.header.substr(9) + "\""
                                   : "; use the engine's public headers"));
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(IncludeLayersTest, SourceTreeHasNoNewUpwardArrow) {
    fs::path root = fs::path(CAROM_SOURCE_DATA_DIR).parent_path();
    std::vector<Arrow> arrows = ScanIncludes(root);
    ASSERT_FALSE(arrows.empty()) << "no includes found under " << root / "src";
    std::vector<std::string> problems = UpwardArrows(arrows, KnownUpwardArrows());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    std::vector<std::string> detail = DetailIncludes(arrows);
    EXPECT_TRUE(detail.empty()) << Joined(detail);
}

// A small tree with one arrow of each kind shows that the scan reads what the compiler reads and
// that each rule is applied.
TEST(IncludeLayersTest, ReportsEachKindOfUpwardArrow) {
    fs::path root = fs::temp_directory_path() /
                    ("carom_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("src/platform/scene/A.h", "#include \"platform/scene/B.h\"\n#include \"level/X.h\"\n");
    write("src/foundation/F.cpp",
          "#include <vector>\n  #  include \"platform/log/Log.h\"\n#include \"effects/E.h\"\n");
    write("src/level/L.cpp",
          "#include \"ball/B.h\"\n#include \"foundation/F.h\"\n#include \"screens/S.h\"\n");
    write("src/screens/S.cpp", "#include \"level/L.h\"\n#include \"game/G.h\"\n");
    write("src/game/G.cpp", "#include \"screens/S.h\"\n#include \"Local.h\"\n");
    write("src/tools/T.cpp", "#include \"level/L.h\"\n");
    write("src/main.cpp", "#include \"game/G.h\"\n");
    write("src/platform/render/R.cpp",
          "#include \"detail/render/GL.h\"\n#include \"platform/detail/render/GL.h\"\n");
    write("tests/platform/render/RTest.cpp", "#include \"detail/render/GL.h\"\n");
    write("tests/level/LTest.cpp", "#include \"detail/render/GL.h\"\n#include \"screens/S.h\"\n");
    write("bench/b.cpp", "#include \"platform/detail/physics/P.h\"\n");

    std::vector<Arrow> arrows = ScanIncludes(root);
    std::vector<std::string> problems =
        UpwardArrows(arrows, {"src/level/L.cpp -> screens/S.h", "src/ball/Gone.cpp -> game/G.h"});
    std::vector<std::string> detail = DetailIncludes(arrows);
    fs::remove_all(root);
    std::vector<std::string> expected = {
        "src/foundation/F.cpp:3: foundation includes effects/E.h, which lies in a higher layer",
        "src/platform/scene/A.h:2: platform includes level/X.h, which lies in a higher layer",
        "src/screens/S.cpp:2: screens includes game/G.h, which lies in a higher layer",
        "src/tools/T.cpp: folder \"tools\" has no layer in the layer order",
        "src/ball/Gone.cpp -> game/G.h: listed as a known upward arrow but no longer there; drop it",
    };
    EXPECT_EQ(problems, expected) << Joined(problems);
    std::vector<std::string> expectedDetail = {
        "bench/b.cpp:1: includes the engine's internal header platform/detail/physics/P.h; use the engine's "
        "public headers",
        "src/platform/render/R.cpp:2: includes the engine's internal header platform/detail/render/GL.h; "
        "include it as "
        "\"detail/render/GL.h\"",
        "tests/level/LTest.cpp:1: includes the engine's internal header detail/render/GL.h; use the engine's "
        "public headers",
    };
    EXPECT_EQ(detail, expectedDetail) << Joined(detail);
}

}  // namespace StructureTests
