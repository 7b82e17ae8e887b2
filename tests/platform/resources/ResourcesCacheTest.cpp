#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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
}
