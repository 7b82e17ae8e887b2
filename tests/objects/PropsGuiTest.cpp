// GUI test: in the windowed game under Xvfb, a real drag (xdotool) shoots the ball into a prop while
// the game's own screenshot key (F12) takes a burst of frames; the frame where the ball is at the
// prop (and, for the bomb, the first one after the blast) goes to build/artifacts/props_*.png.
// Each picture shows the prop mid-action as a player sees it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::Shot;

namespace {

constexpr int W = 540, H = 960;
// The table below the HUD and above the bottom buttons (window pixels).
constexpr int Top = 110, Bottom = 700, Left = 20, Right = 520;

using Match = bool (*)(int r, int g, int b);

struct Scenario {
    const char* name;
    const char* level;
    int fromX, fromY, toX, toY;  // the drag, window pixels
    Match prop;                  // the prop's own colours on screen
    bool blast;                  // the prop blows up when hit (a bomb)
    float reach;                 // pixels from the ball's centre to the prop that count as at it
};

bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool DangerRed(int r, int g, int b) { return r > 200 && g < 120 && b < 90 && r - g > 100; }
bool PortalViolet(int r, int g, int b) { return b > 190 && r > 100 && r < 215 && g < 140; }
bool PoolBlue(int r, int g, int b) { return r < 90 && b > r + 60 && g < 200; }
bool PadGreen(int r, int g, int b) { return r < 90 && g > r + 80 && g > b + 40; }
bool WallMagenta(int r, int g, int b) { return r > 170 && g < 120 && b > 140; }

const Scenario Scenarios[] = {
    // The last frame before the blast shows the ball on its way in, within this reach of the ring:
    // straight up into the wedge of kegs before the doorway of "Keg in the doorway".
    {"bomb", "3-3", 270, 672, 277, 810, DangerRed, true, 90},
    // Into the near gate, out of the far one towards the pins. The ball spends only a frame or two
    // of the burst at a gate.
    {"portal", "4-3", 270, 672, 416, 782, PortalViolet, false, 40},
    {"whirlpool", "5-1", 270, 672, 270, 860, PoolBlue, false, 30},
    // Up and to the right onto the first boost pad; a gentle shot straight right into the spring along
    // the fence, slow enough to be seen at it. A ball resting against the spring is some 38 pixels
    // from its magenta top (the wall's pale inner face lies between); the reach takes in the frame
    // before the contact too, half a ball from the face, as the ball spends a frame or two there.
    {"accelerator", "3-1", 270, 672, 130, 760, PadGreen, false, 30},
    {"bounce_wall", "2-1", 270, 672, 150, 672, WallMagenta, false, 55},
};

Shot Load(const fs::path& file) {
    Shot s;
    int n = 0;
    stbi_set_flip_vertically_on_load(0);
    if (unsigned char* d = stbi_load(file.string().c_str(), &s.width, &s.height, &n, 4)) {
        s.px.assign(d, d + static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
        stbi_image_free(d);
    }
    return s;
}

// Pixels of the table matching `m`, as (x, y).
std::vector<std::pair<int, int>> Pixels(const Shot& s, Match m) {
    std::vector<std::pair<int, int>> out;
    for (int y = Top; y < std::min(Bottom, s.height); ++y)
        for (int x = Left; x < std::min(Right, s.width); ++x) {
            const unsigned char* c = &s.px[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4];
            if (m(c[0], c[1], c[2])) out.emplace_back(x, y);
        }
    return out;
}

// The ball on the table: the largest round blob of white pixels that were not white in the first
// frame `ref` (the pins' white stripes stand still). Its centre, or nothing when no blob is large
// enough.
std::optional<std::pair<double, double>> Ball(const Shot& s, const Shot& ref) {
    const int w = Right - Left, h = Bottom - Top;
    std::vector<int8_t> mask(static_cast<size_t>(w * h), 0);
    for (auto [x, y] : Pixels(s, White)) mask[static_cast<size_t>((y - Top) * w + (x - Left))] = 1;
    for (auto [x, y] : Pixels(ref, White)) mask[static_cast<size_t>((y - Top) * w + (x - Left))] = 0;
    std::vector<std::pair<int, int>> stack, blob, best;
    for (int i = 0; i < w * h; ++i) {
        if (mask[static_cast<size_t>(i)] != 1) continue;
        blob.clear();
        stack.assign(1, {i % w, i / w});
        mask[static_cast<size_t>(i)] = 2;
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            blob.emplace_back(x, y);
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                auto& m = mask[static_cast<size_t>(ny * w + nx)];
                if (m == 1) m = 2, stack.emplace_back(nx, ny);
            }
        }
        // Round-ish: it fills at least half of its box (letters of a banner do not).
        int x0 = w, x1 = 0, y0 = h, y1 = 0;
        for (auto [x, y] : blob) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        bool round = static_cast<double>(blob.size()) >= 0.5 * (x1 - x0 + 1) * (y1 - y0 + 1);
        if (round && blob.size() > best.size()) best = blob;
    }
    if (best.size() < 40) return std::nullopt;  // the bomb's spark flickers white too
    double cx = 0, cy = 0;
    for (auto [x, y] : best) cx += x + Left, cy += y + Top;
    return std::pair{cx / static_cast<double>(best.size()), cy / static_cast<double>(best.size())};
}

// Distance in pixels from the ball to the nearest prop pixel; infinite when either is not on the
// table.
float BallToProp(const Shot& s, const Shot& ref, Match prop) {
    auto ball = Ball(s, ref);
    auto props = Pixels(s, prop);
    if (!ball || props.empty()) return std::numeric_limits<float>::infinity();
    double best = std::numeric_limits<double>::infinity();
    for (auto [x, y] : props) best = std::min(best, std::hypot(x - ball->first, y - ball->second));
    return static_cast<float>(best);
}

class PropsGui : public ::testing::TestWithParam<Scenario> {
protected:
    // Reads the burst so far (in the order it was taken) and finds the frame where the ball is
    // nearest the prop and, for a bomb, the first frame after it in which the bomb has gone. The
    // burst goes on meanwhile: a frame written in the last `settle` seconds may be incomplete and
    // waits for the next call.
    void Analyse(const fs::path& save, const Scenario& sc, double settle) {
        std::vector<fs::path> now;
        const auto written = fs::file_time_type::clock::now() - std::chrono::duration_cast<fs::file_time_type::duration>(
                                                                    std::chrono::duration<double>(settle));
        if (fs::exists(save / "screenshots"))
            for (auto& e : fs::directory_iterator(save / "screenshots"))
                if (fs::last_write_time(e.path()) < written) now.push_back(e.path());
        std::sort(now.begin(), now.end(),
                  [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
        for (size_t i = frames.size(); i < now.size(); ++i) {
            frames.push_back(now[i]);
            shots.push_back(Load(now[i]));
            const Shot& s = shots.back();
            if (shots.size() == 1) {
                auto px = Pixels(s, sc.prop);
                propPixels = px.size();
                for (auto [x, y] : px)
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y), box[2] = std::max(box[2], x + 1),
                    box[3] = std::max(box[3], y + 1);
            }
            if (sc.blast && boom) continue;
            // The blast: the bomb and its danger ring are gone (counted in the ring's box only).
            if (sc.blast && InBox(Pixels(s, sc.prop)) * 4 < InBox(Pixels(shots.front(), sc.prop))) {
                boom = i;
                continue;
            }
            float d = BallToProp(s, shots.front(), sc.prop);
            if (d < best) best = d, closest = i;
        }
        // Done once the ball has been at the prop and left it again (or the bomb went off).
        found = best < sc.reach && (sc.blast ? boom > 0 : frames.size() > closest + 2);
    }
    size_t InBox(const std::vector<std::pair<int, int>>& px) const {
        return static_cast<size_t>(std::count_if(px.begin(), px.end(), [&](auto p) {
            return p.first >= box[0] && p.first < box[2] && p.second >= box[1] && p.second < box[3];
        }));
    }

    std::vector<fs::path> frames;
    std::vector<Shot> shots;
    size_t propPixels = 0, closest = 0, boom = 0;
    int box[4] = {W, H, 0, 0};  // the prop's pixels in the first frame: x0, y0, x1, y1
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name << " on " << s.level; }

}  // namespace

TEST_P(PropsGui, ShotIntoThePropIsCapturedMidAction) {
    const Scenario& sc = GetParam();
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-props-gui-" + std::string(sc.name) + "-" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    fs::path artifacts = fs::path(CAROM_BUILD_DIR) / "artifacts";
    fs::create_directories(artifacts);
    {
        testsupport::GameWindow game(save, W, H);
        ASSERT_TRUE(game.Start({"--level", sc.level})) << "the game window did not appear";
        game.Tap(W / 2, H / 2);  // the menu's tap to play
        testsupport::Sleep(0.8);
        game.MouseDown(sc.fromX, sc.fromY);
        for (int i = 1; i <= 8; ++i) {
            game.MouseMove(sc.fromX + (sc.toX - sc.fromX) * i / 8, sc.fromY + (sc.toY - sc.fromY) * i / 8);
            testsupport::Sleep(0.04);
        }
        testsupport::Sleep(0.2);
        game.MouseUp();
        // A burst of the game's own screenshots (each one the exact frame it was asked in), kept
        // up without a pause while the frames so far are read, until they show the ball at the
        // prop (and the bomb gone) or the time is up: on a loaded machine frames are long and the
        // game clock, which takes at most 0.1 s a frame, runs several times slower than the clock
        // on the wall. A pause in the burst would let a fast ball meet the prop unseen.
        testsupport::Shell("xdotool windowfocus --sync " + game.WindowId() + " 2>/dev/null");
        std::atomic<bool> shooting{true};
        std::thread burst([&shooting] {
            while (shooting) {
                testsupport::Shell("xdotool key F12 2>/dev/null");
                testsupport::Sleep(0.06);
            }
        });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            testsupport::Sleep(0.8);
            Analyse(save, sc, 0.3);
            if (found) break;
        }
        shooting = false;
        burst.join();
        testsupport::Sleep(0.3);  // the last shots are written
        if (!found) Analyse(save, sc, 0);
        game.Stop();
    }
    ASSERT_GE(frames.size(), 3u) << "too few frames in the burst";
    ASSERT_EQ(shots.front().width, W);
    EXPECT_GT(propPixels, 60u) << "the prop is not on the table";
    EXPECT_LT(best, sc.reach) << "the ball never reached the prop";
    if (sc.blast) {
        EXPECT_GT(boom, 0u) << "the bomb never went off";
    }
    const std::string name = "props_" + std::string(sc.name);
    if (!frames.empty()) fs::copy_file(frames[closest], artifacts / (name + ".png"), fs::copy_options::overwrite_existing);
    // The moment after: the wall still giving, the ball inside the pool or past the pad.
    if (closest + 1 < frames.size())
        fs::copy_file(frames[closest + 1], artifacts / (name + "_after.png"), fs::copy_options::overwrite_existing);
    if (boom > 0) fs::copy_file(frames[boom], artifacts / (name + "_exploding.png"), fs::copy_options::overwrite_existing);
    if (!HasFailure()) fs::remove_all(save);  // kept for a look otherwise
}

INSTANTIATE_TEST_SUITE_P(EachProp, PropsGui, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });
