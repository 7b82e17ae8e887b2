#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SkinSheet.h"
#include "support/PngImage.h"
#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double Distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

Rgb Pixel(const testsupport::Image& img, int x, int y) {
    auto c = img.At(x, y);
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
}

// Mean colour of the square of half-size `h` around (x, y).
Rgb Mean(const testsupport::Image& img, int x, int y, int h) {
    Rgb m;
    int n = 0;
    for (int j = y - h; j <= y + h; ++j)
        for (int i = x - h; i <= x + h; ++i) {
            Rgb p = Pixel(img, i, j);
            m.r += p.r, m.g += p.g, m.b += p.b;
            ++n;
        }
    return {m.r / n, m.g / n, m.b / n};
}

}  // namespace

// `carom skins sheet` renders all twenty skins in a window and writes build/artifacts/skins.png:
// every ball skin is drawn and no two look alike, every tail cell shows a trail, every show model
// a streak.
TEST(SkinSheetGui, RendersEveryBallDistinctAndEveryTrail) {
    testsupport::Xvfb display;
    if (!display.Ok()) GTEST_SKIP() << display.Error();
    fs::path artifacts = fs::path(CAROM_BUILD_DIR) / "artifacts";
    fs::create_directories(artifacts);
    fs::path sheet = artifacts / "skins.png";
    fs::remove(sheet);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " skins sheet " + sheet.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    auto img = testsupport::LoadPng(sheet.string());
    ASSERT_EQ(img.width, carom::SkinSheet::Width);
    ASSERT_EQ(img.height, carom::SkinSheet::Height);

    const Rgb table = Mean(img, img.width / 2, img.height - 12, 6);
    const int ballHalf = static_cast<int>(carom::SkinSheet::PixelsPerUnit() * 0.35f);  // inside the ball's disc
    std::vector<Rgb> balls;
    for (size_t i = 0; i < 10; ++i) {
        auto [x, y] = carom::SkinSheet::BallCellPixel(i);
        balls.push_back(Mean(img, x, y, ballHalf));
        EXPECT_GT(Distance(balls.back(), table), 0.15) << "ball cell " << i << " shows no model";
    }
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j)
            EXPECT_GT(Distance(balls[i], balls[j]), 0.06) << "ball skins " << i + 1 << " and " << j + 1 << " look alike";

    // Marks of a trail: pixels around the cell that are neither the table nor the white ball.
    const int reach = static_cast<int>(carom::SkinSheet::PixelsPerUnit() * 1.5f);
    auto marks = [&](std::pair<int, int> centre) {
        int n = 0;
        for (int y = centre.second - reach; y <= centre.second + reach; ++y)
            for (int x = centre.first - reach; x <= centre.first + reach; ++x) {
                Rgb p = Pixel(img, x, y);
                bool white = p.r > 0.8 && p.g > 0.8 && p.b > 0.8;
                if (!white && Distance(p, table) > 0.08) ++n;
            }
        return n;
    };
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_GT(marks(carom::SkinSheet::TailCellPixel(i)), 1500) << "tail cell " << i << " shows no trail";
        EXPECT_GT(marks(carom::SkinSheet::ShowCellPixel(i)), 1000) << "show model " << i << " shows no streak";
    }
}
