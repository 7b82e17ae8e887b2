#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesCache : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("carom-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Docs");
        std::ofstream(root / "Docs" / "a.json") << R"({"v": 1})";
        std::ofstream(root / "Docs" / "b.json") << R"({"v": 2})";
        std::ofstream(root / "Docs" / "broken.json") << R"({"v": )";
        Resources::SetRoot(root);
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        fs::remove_all(root);
    }
    static std::shared_ptr<const nlohmann::json> Await(const std::shared_ptr<Resources::JsonRequest>& r) {
        for (int i = 0; i < 500 && !r->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(r->IsDone());
        return r->Result();
    }
    fs::path root;
};

}  // namespace

// Only documents that nothing holds any more leave the cache.
TEST_F(ResourcesCache, UnloadUnusedAssetsDropsOnlyUnheldDocuments) {
    auto held = Resources::LoadJson("Docs/a");
    Resources::LoadJson("Docs/b");
    ASSERT_EQ(Resources::CachedCount(), 2u);
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::LoadJson("Docs/a"), held) << "the held document is still the cached one";
    held.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesCache, AsyncLoadsHitTheCacheReportParseErrorsAndRefuseUnsafeNames) {
    // A fresh load parses on the worker and is cached when polled; the next is a hit at once.
    auto first = Await(Resources::LoadJsonAsync("Docs/a"));
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["v"], 1);
    auto hit = Resources::LoadJsonAsync("Docs/a");
    EXPECT_TRUE(hit->IsDone());
    EXPECT_EQ(hit->Result(), first);
    EXPECT_EQ(Resources::LoadJson("Docs/a"), first) << "synchronous loads share the document";

    for (const char* name : {"Docs/broken", "../outside", "/etc/passwd", "Docs/missing"}) {
        LogCapture log;
        auto r = Resources::LoadJsonAsync(name);
        EXPECT_EQ(Await(r), nullptr) << name;
        EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u) << name;
    }
    EXPECT_EQ(Resources::CachedCount(), 1u) << "failures are not cached";

    // A synchronous load of a document still on its way takes the worker's (one parse, one
    // document), whether or not the request was polled; a failed one is tried again from the file.
    auto pending = Resources::LoadJsonAsync("Docs/b");
    auto doc = Resources::LoadJson("Docs/b");
    ASSERT_TRUE(doc);
    EXPECT_EQ(Await(pending), doc);
    LogCapture log;
    auto broken = Resources::LoadJsonAsync("Docs/broken");
    EXPECT_EQ(Resources::LoadJson("Docs/broken"), nullptr);
    EXPECT_EQ(Await(broken), nullptr);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 2u) << "the load and the request each report the failure";
}

// Decoded on first use (runs with no picture), a mesh resource reads as an eager load does; a
// missing file is refused at once, a malformed one logs the same error when read and draws nothing.
TEST_F(ResourcesCache, MeshesDecodedOnFirstUseReadAsEagerOnes) {
    std::ofstream(root / "Docs" / "quad.json")
        << R"({"vertices": [[0,0,0],[2,0,0],[2,1,0],[0,1,0]], "triangles": [0,1,2,0,2,3], "uv": [[0,0],[1,0],[1,1],[0,1]]})";
    std::ofstream(root / "Docs" / "badtri.json") << R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,7]})";
    auto eager = engine::Mesh::Load("Docs/quad");
    ASSERT_TRUE(eager);
    LogCapture eagerLog;
    EXPECT_EQ(engine::Mesh::Load("Docs/badtri"), nullptr);
    ASSERT_EQ(eagerLog.Count(engine::ELogLevel::Error), 1u);
    const std::string eagerError = eagerLog.lines.front().text;
    Resources::ClearCache();
    eager.reset();

    engine::Mesh::SetDecodeOnFirstUse(true);
    auto lazy = engine::Mesh::Load("Docs/quad");
    ASSERT_TRUE(lazy);
    EXPECT_TRUE(lazy->Pending()) << "nothing decoded before a read";
    EXPECT_EQ(lazy->VertexCount(), 4u);
    EXPECT_FALSE(lazy->Pending());
    EXPECT_EQ(lazy->Triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(lazy->Uv().size(), 4u);
    EXPECT_EQ(lazy->Normals().size(), 4u) << "normals made from the triangles, as when eager";
    EXPECT_EQ(lazy->GetBounds().Size(), engine::Vector3(2, 1, 0));
    EXPECT_EQ(lazy->Name(), "Docs/quad");

    LogCapture log;
    EXPECT_EQ(engine::Mesh::Load("Docs/missing"), nullptr);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u) << "a missing file is refused at once";
    auto bad = engine::Mesh::Load("Docs/badtri");
    ASSERT_TRUE(bad);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u) << "not read yet";
    EXPECT_EQ(bad->TriangleCount(), 0u) << "a malformed file draws nothing";
    ASSERT_EQ(log.Count(engine::ELogLevel::Error), 2u);
    EXPECT_EQ(log.lines.back().text, eagerError);
    auto owed = engine::Mesh::Load("Docs/quad");
    EXPECT_EQ(owed, lazy) << "cached while held";

    // Eager again (a checker), a cached mesh answers as a fresh load would: decoded, or refused.
    std::ofstream(root / "Docs" / "badquad.json") << R"({"vertices": [[0,0,0]], "triangles": [0,0]})";
    auto owedBad = engine::Mesh::Load("Docs/badquad");
    ASSERT_TRUE(owedBad && owedBad->Pending());
    engine::Mesh::SetDecodeOnFirstUse(false);
    EXPECT_EQ(engine::Mesh::Load("Docs/quad"), lazy);
    EXPECT_EQ(engine::Mesh::Load("Docs/badquad"), nullptr);
    EXPECT_EQ(log.lines.back().text, "Docs/badquad: triangles: expected a list of indices, three per triangle");
}

// Loads asked together queue on the one worker; each request gets its own document or error,
// and a request dropped before it is done leaves the others to finish.
TEST_F(ResourcesCache, AsyncLoadsAskedTogetherEachGetTheirOwnResult) {
    for (int i = 0; i < 8; ++i) std::ofstream(root / "Docs" / ("n" + std::to_string(i) + ".json")) << "{\"v\": " << i << "}";
    std::vector<std::shared_ptr<Resources::JsonRequest>> requests;
    for (int i = 0; i < 8; ++i) requests.push_back(Resources::LoadJsonAsync("Docs/n" + std::to_string(i)));
    requests[3].reset();
    LogCapture log;
    auto broken = Resources::LoadJsonAsync("Docs/broken");
    for (int i = 0; i < 8; ++i) {
        if (!requests[i]) continue;
        auto doc = Await(requests[i]);
        ASSERT_TRUE(doc) << i;
        EXPECT_EQ((*doc)["v"], i);
    }
    EXPECT_EQ(Await(broken), nullptr);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u);
}

// The level tools fork workers: a child's loads run on a worker of its own, whatever the parent's
// was doing at the fork.
TEST_F(ResourcesCache, AsyncLoadsWorkInAForkedChild) {
    ASSERT_TRUE(Await(Resources::LoadJsonAsync("Docs/a")));  // the parent's worker is running
    auto pending = Resources::LoadJsonAsync("Docs/b");     // and may be busy at the fork
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The parent's request will never be finished here: a load of its name reads the file.
        auto b = Resources::LoadJson("Docs/b");
        if (!b || (*b)["v"] != 2) ::_exit(2);
        Resources::ClearCache();
        auto r = Resources::LoadJsonAsync("Docs/a");
        bool done = false;
        for (int i = 0; i < 1000 && !(done = r->IsDone()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ::_exit(done && r->Result() && (*r->Result())["v"] == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's load never finished";
    EXPECT_TRUE(Await(pending));
}

// Games run one after another keep what they loaded for the next: a document, a texture and a
// mesh that nothing holds any more are the same objects when loaded again (not read again), until
// keeping is turned off or the cache is cleared.
TEST_F(ResourcesCache, KeepLoadedHoldsReleasedAssetsUntilTurnedOffOrCleared) {
    std::ofstream(root / "Docs" / "tri.json") << R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})";
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1,
                                 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89, 0, 0, 0, 13, 'I', 'D', 'A', 'T',
                                 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0, 0x05, 0, 0x01, 0xff, 0x89, 0x99,
                                 0x3d, 0x1d, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::ofstream(root / "Docs" / "px.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    // Loads all three and lets go of them; what is left are weak handles.
    struct Loaded {
        std::weak_ptr<const void> doc, texture, mesh;
        bool AllAlive() const { return !doc.expired() && !texture.expired() && !mesh.expired(); }
    };
    auto load = [] {
        auto doc = Resources::LoadJson("Docs/a");
        auto texture = engine::Texture::Load("Docs/px");
        auto mesh = engine::Mesh::Load("Docs/tri");
        EXPECT_TRUE(doc && texture && mesh);
        return Loaded{doc, texture, mesh};
    };
    Resources::SetKeepLoaded(true);
    const Loaded first = load();
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(first.AllAlive());
    EXPECT_EQ(Resources::LoadJson("Docs/a"), first.doc.lock()) << "the next game finds the same document";
    EXPECT_EQ(engine::Texture::Load("Docs/px"), first.texture.lock());

    Resources::SetKeepLoaded(false);
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(first.doc.expired() && first.texture.expired() && first.mesh.expired()) << "turned off, nothing holds them";
    // Cleared while on: the kept assets go as well (a new root must not see the old files' content).
    Resources::SetKeepLoaded(true);
    const Loaded second = load();
    Resources::ClearCache();
    EXPECT_TRUE(second.doc.expired() && second.texture.expired() && second.mesh.expired());
    Resources::SetKeepLoaded(false);
}

// While kept, a found file is remembered per name and extensions; a name that was missing is looked
// for again (a tool may write it meanwhile); off or cleared, every lookup goes to the disk.
TEST_F(ResourcesCache, KeepLoadedRemembersFoundFilesOnly) {
    Resources::SetKeepLoaded(true);
    EXPECT_EQ(Resources::Resolve("Docs/a", {".json"}), root / "Docs" / "a.json");
    EXPECT_EQ(Resources::Resolve("Docs/late", {".json"}), std::nullopt);
    std::ofstream(root / "Docs" / "late.json") << "{}";
    EXPECT_EQ(Resources::Resolve("Docs/late", {".json"}), root / "Docs" / "late.json") << "a miss is not remembered";
    // The extension list is part of the question: "a" alone names no file.
    EXPECT_EQ(Resources::Resolve("Docs/a"), std::nullopt);
    fs::remove(root / "Docs" / "a.json");
    EXPECT_EQ(Resources::Resolve("Docs/a", {".json"}), root / "Docs" / "a.json") << "remembered while kept";
    Resources::ClearCache();
    EXPECT_EQ(Resources::Resolve("Docs/a", {".json"}), std::nullopt);
    Resources::SetKeepLoaded(false);
    EXPECT_EQ(Resources::Resolve("Docs/late", {".json"}), root / "Docs" / "late.json");
    fs::remove(root / "Docs" / "late.json");
    EXPECT_EQ(Resources::Resolve("Docs/late", {".json"}), std::nullopt) << "a game asks the disk every time";
}

// While kept, a file's text is read once and handed out again until the file changes (a tool may
// rewrite it between two games); a loader's memo table lives exactly as long as the kept assets.
TEST_F(ResourcesCache, KeepLoadedKeepsTextUntilTheFileChangesAndMemoTablesGoWithIt) {
    Resources::SetKeepLoaded(true);
    EXPECT_EQ(Resources::LoadText("Docs/a", {".json"}), R"({"v": 1})");
    std::ofstream(root / "Docs" / "a.json") << R"({"v": 10})";
    EXPECT_EQ(Resources::LoadText("Docs/a", {".json"}), R"({"v": 10})") << "a rewritten file is read anew";
    fs::remove(root / "Docs" / "a.json");
    EXPECT_EQ(Resources::LoadText("Docs/a", {".json"}), std::nullopt) << "a removed file is not served from memory";

    std::weak_ptr<int> slot;
    auto table = Resources::KeptTable(slot);
    ASSERT_TRUE(table);
    *table = 7;
    EXPECT_EQ(*Resources::KeptTable(slot), 7) << "the same table while kept";
    table.reset();
    Resources::ClearCache();
    EXPECT_EQ(*Resources::KeptTable(slot), 0) << "cleared: a fresh table";
    Resources::SetKeepLoaded(false);
    EXPECT_TRUE(slot.expired());
    EXPECT_EQ(Resources::KeptTable(slot), nullptr) << "no memo while assets are not kept";
}
