#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioFileInfo.h"

namespace fs = std::filesystem;

namespace {

// Every recipe of the synthesiser has its rendered asset in data/, as long as the recipe says
// (effects) or at least a minute (music): a recipe changed without re-running
// tools/synth/build_sounds.sh shows up here.
TEST(SoundAssets, EveryRecipeHasItsRenderedFile) {
    const fs::path data = CAROM_SOURCE_DATA_DIR;
    const fs::path recipes = data.parent_path() / "tools/synth/recipes";
    int effects = 0, music = 0;
    for (const auto& entry : fs::directory_iterator(recipes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto recipe = nlohmann::json::parse(in);
        const std::string name = entry.path().stem().string();
        const bool isMusic = recipe.at("kind") == "music";
        const fs::path file = data / (isMusic ? "Music/" + name + ".ogg" : "Sounds/" + name + ".wav");
        std::string error;
        auto info = engine::AudioFileInfo::Read(file, &error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->sampleRate, 44100) << file;
        if (isMusic) {
            ++music;
            EXPECT_GE(info->lengthSeconds, 60.0) << file;
            EXPECT_EQ(info->channels, 2) << file;
        } else {
            ++effects;
            EXPECT_NEAR(info->lengthSeconds, recipe.at("length").get<double>(), 1e-3) << file;
            EXPECT_EQ(info->channels, 1) << file;
        }
    }
    EXPECT_GE(effects, 10);
    EXPECT_GE(music, 3);
}

}  // namespace
