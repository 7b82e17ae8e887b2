/*
 * Checks how textures are read from image files, released and read back, decoded late, and made in
 * memory. The file tests write tiny PNGs with known pixels to a temporary directory, compare what
 * comes back, and remove the directory at the end. Image rows are written top first but stored
 * bottom first, and the coordinates in the checks depend on that. Where a failure is only logged,
 * a LogCapture is created just before the call that should log it.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

TEST(TextureTest, PngRowsAreStoredBottomUpAndBadFilesAreNamed) {
    auto dir = std::filesystem::temp_directory_path() / "carom_texture_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "two_rows.png").string();
    // Image order: top row red, bottom row blue.
    const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255};
    // The arguments after the path are width 1, height 2, four channels and the pixels; the last 4
    // is the row stride in bytes, one RGBA pixel.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1, 2, 4, px, 4));
    std::string error;
    auto t = Texture::LoadFile(path, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->Width(), 1);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_EQ(t->GetPixel(0, 0), (Color{0, 0, 1, 1}));  // y = 0 is the bottom row
    EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));

    std::string bad = (dir / "not_an_image.png").string();
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_FALSE(Texture::LoadFile(bad, &error));
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the path.
    EXPECT_EQ(error.rfind(bad, 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

// Only pixels that are still the file's are dropped; reading them back gives the same image,
// and an edited texture keeps its edit.
TEST(TextureTest, ReleasedPixelsAreReadBackFromTheirFile) {
    auto dir = std::filesystem::temp_directory_path() / "carom_texture_release_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "two_rows.png").string();
    // The second pixel has alpha 128, so a read-back that lost or altered alpha would show.
    const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1, 2, 4, px, 4));
    auto t = Texture::LoadFile(path, nullptr);
    ASSERT_TRUE(t);
    // A copy and not a reference, because the texture's own bytes are about to be dropped.
    const std::vector<uint8_t> original = t->Pixels();
    const uint64_t version = t->Version();
    EXPECT_TRUE(t->ReleasePixels());
    EXPECT_FALSE(t->ReleasePixels()) << "already released";
    EXPECT_EQ(t->Pixels(), original);
    EXPECT_EQ(t->Version(), version) << "the content did not change";

    // This succeeds again because the Pixels call above brought the image back from the file.
    ASSERT_TRUE(t->ReleasePixels());
    t->SetPixel(0, 0, Color::White());  // reads the rest back, then edits
    EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(t->ReleasePixels()) << "an edited image is no longer the file's";
    EXPECT_EQ(t->GetPixel(0, 0), Color::White());
    EXPECT_FALSE(Texture::CreateSolid(Color::White())->ReleasePixels()) << "made in memory, nothing to read back";

    auto gone = Texture::LoadFile(path, nullptr);
    // The release has to come before the directory is removed, so that the next read needs a file
    // that no longer exists.
    ASSERT_TRUE(gone && gone->ReleasePixels());
    std::filesystem::remove_all(dir);
    LogCapture log;
    EXPECT_TRUE(gone->Pixels().empty()) << "the file is gone";
    EXPECT_EQ(log.Count(ELogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("two_rows.png")) << "the error names the file";
}

// Decoding on first use: the size comes from the header, the pixels when asked for are the
// file's, and a file that is no image is still refused when loaded.
TEST(TextureTest, DecodedOnFirstUseLoadsTheSizeAndReadsThePixelsWhenAsked) {
    auto dir = std::filesystem::temp_directory_path() / "carom_texture_first_use_test";
    std::filesystem::create_directories(dir / "Image");
    const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 255};
    ASSERT_TRUE(stbi_write_png((dir / "Image/three.png").c_str(), 1, 3, 4, px, 4));
    { std::ofstream((dir / "Image/bad.png").string()) << "not an image"; }
    Resources::SetRoot(dir);
    // Loaded before late decoding is switched on, to serve as the reference for the version and
    // pixels below.
    auto eager = Texture::LoadFile((dir / "Image/three.png").string(), nullptr);
    ASSERT_TRUE(eager);
    Texture::SetDecodeOnFirstUse(true);
    auto t = Texture::Load("Image/three");
    LogCapture log;
    auto bad = Texture::Load("Image/bad");
    // Switched off before the first ASSERT, since the setting is static and a test that stopped
    // early would leave it on for later ones.
    Texture::SetDecodeOnFirstUse(false);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 1);
    EXPECT_EQ(t->Height(), 3);
    EXPECT_TRUE(t->PixelsReleased()) << "nothing decoded yet";
    EXPECT_EQ(t->Version(), eager->Version());
    EXPECT_EQ(t->Pixels(), eager->Pixels());
    EXPECT_EQ(t->GetPixel(0, 2), (Color{1, 0, 0, 1})) << "the top row of the image";
    EXPECT_FALSE(bad);
    EXPECT_TRUE(log.Contains("bad.png")) << "the error names the file";
    std::filesystem::remove_all(dir);
}

TEST(TextureTest, ProceduralDashesAreHalfOpaque) {
    // A quarter of 8 pixels is 2, so an edge lies between pixel 1, opaque, and pixel 2, clear.
    auto t = Texture::CreateDashes(0.25f, 8);
    EXPECT_EQ(t->GetPixel(1, 0).a, 1.0f);
    EXPECT_EQ(t->GetPixel(2, 0).a, 0.0f);
    EXPECT_EQ(t->Wrap(), ETextureWrap::Repeat);
    uint64_t v = t->Version();
    t->SetPixel(7, 0, Color::White());
    EXPECT_GT(t->Version(), v);
}

}  // namespace
