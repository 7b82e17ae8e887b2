/*
 * Renders level files to PNG pictures and tiles those pictures into one labelled sheet. Run starts
 * this same executable once per file with the "level picture" arguments, which lead to Picture in
 * the child. Parent and children share nothing but the numbered PNG files in a temporary directory
 * and the exit codes. Once the last child has been reaped, Run loads each PNG, scales it into its
 * CellOrigin cell through Canvas and letters it with Writer. Picture sets up its overlay, store
 * and random seed before it builds the scene, and a per-frame hook decides when to capture and
 * when to quit.
 */
#include "game/LevelSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/Autoplay.h"
#include "game/LevelChecker.h"
#include "game/LevelOverlay.h"
#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "platform/app/AppUI.h"
#include "platform/app/WindowedRunner.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

extern char** environ;

namespace carom {

namespace fs = std::filesystem;

namespace {

// Reads the level ID from the file's stem, which must match as a whole: "Level_12_3" gives {12,
// 3}, while "Level_12_6" and "MyLevel_12_3" give nullopt. A group number that ParseNumber rejects
// gives nullopt too.
std::optional<GameLogic::LevelID> LevelOf(const fs::path& file) {
    static const std::regex kName(R"(Level_(\d+)_([1-5]))");
    std::smatch m;
    std::string stem = file.stem().string();
    int group = 0;
    if (!std::regex_match(stem, m, kName) || !engine::ParseNumber(m[1].str(), group)) return std::nullopt;
    return GameLogic::LevelID{group, m[2].str()[0] - '0'};
}

// Checks JSON syntax only, so callers must test for the fields they need. `error` is written only
// when nullopt is returned.
std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        return nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        *error = file.string() + ": invalid JSON: " + e.what();
        return std::nullopt;
    }
}

// An RGB image in memory.
struct Canvas {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // The buffer size uses the members w and h, so they must stay declared before px. Widening to
    // size_t first keeps the product out of int arithmetic.
    Canvas(int width, int height, unsigned char r, unsigned char g, unsigned char b) : w(width), h(height), px(size_t(w) * h * 3) {
        for (size_t i = 0; i < px.size(); i += 3) px[i] = r, px[i + 1] = g, px[i + 2] = b;
    }
    // Mixes colour `c` over the pixel with weight `a` from 0 to 1: 28 towards 242 at 0.5 gives
    // 135. Pixels outside the canvas are dropped, so glyphs and pictures may overhang the edges.
    void Blend(int x, int y, const unsigned char c[3], float a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &px[(size_t(y) * w + x) * 3];
        for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::lround(p[k] + (c[k] - p[k]) * a));
    }
};

// Draws `src` (RGBA, sw x sh) scaled into the cw x ch box at (x0, y0), averaging the source pixels
// each target pixel covers.
void DrawScaled(Canvas& dst, const unsigned char* src, int sw, int sh, int x0, int y0, int cw, int ch) {
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            // Integer bounds make neighbouring boxes meet without gap or overlap when shrinking:
            // from 540 to 216 wide, target column 0 averages source columns 0 and 1, and column 1
            // averages 2 to 4. The max keeps at least one source pixel per box when enlarging, so
            // n is never zero below.
            int sx0 = x * sw / cw, sx1 = std::max(sx0 + 1, (x + 1) * sw / cw);
            int sy0 = y * sh / ch, sy1 = std::max(sy0 + 1, (y + 1) * sh / ch);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const unsigned char* p = src + (size_t(sy) * sw + sx) * 4;
                    // Alpha is skipped, so the picture lands on the sheet as opaque.
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                    ++n;
                }
            unsigned char c[3] = {static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
                                  static_cast<unsigned char>(sum[2] / n)};
            dst.Blend(x0 + x, y0 + y, c, 1.0f);
        }
}

// Text in one line with DejaVu Sans, centred on `cx`, its baseline at `baseline`; cut with "…"
// to `maxWidth` pixels.
class Writer {
public:
    bool Open(std::string* error) {
        std::ifstream in(engine::Font::DefaultPath, std::ios::binary);
        _data.assign(std::istreambuf_iterator<char>(in), {});
        if (_data.empty() || !stbtt_InitFont(&_font, reinterpret_cast<const unsigned char*>(_data.data()), 0)) {
            *error = std::string(engine::Font::DefaultPath) + ": the font cannot be read";
            return false;
        }
        return true;
    }
    // Adds up plain advances without kerning, exactly as Draw moves its pen, so centring and
    // cutting agree with what is drawn.
    float Width(const std::string& s, float px) const {
        float scale = stbtt_ScaleForPixelHeight(&_font, px), w = 0;
        for (unsigned char c : s) {
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&_font, c, &adv, &lsb);
            w += adv * scale;
        }
        return w;
    }
    void Draw(Canvas& dst, std::string s, float px, int cx, int baseline, int maxWidth, const unsigned char color[3]) const {
        while (s.size() > 1 && Width(s, px) > maxWidth) s = s.substr(0, s.size() - 4) + "...";
        float scale = stbtt_ScaleForPixelHeight(&_font, px);
        float x = cx - Width(s, px) * 0.5f;
        for (unsigned char c : s) {
            int w, h, xo, yo;
            unsigned char* bmp = stbtt_GetCodepointBitmap(&_font, scale, scale, c, &w, &h, &xo, &yo);
            // The coverage byte of each glyph pixel becomes the blend weight. xo and yo place the
            // bitmap relative to the pen and the baseline. Only the drawing position is truncated
            // to whole pixels; x keeps its fraction, so rounding does not add up along the line.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) dst.Blend(int(x) + xo + i, baseline + yo + j, color, bmp[j * w + i] / 255.0f);
            stbtt_FreeBitmap(bmp, nullptr);
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&_font, c, &adv, &lsb);
            x += adv * scale;
        }
    }

private:
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged for as long as _font is used.
    std::string _data;
    stbtt_fontinfo _font{};
};

// Starts argv[0] with this process's environment and returns without waiting; the caller must reap
// the child. No PATH search is done, so argv[0] has to be a usable path. Returns -1 when the
// process cannot be started.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace

// Cells fill row by row, and the right half of a row is shifted by GroupGap. Index 7 gives x = 8 +
// 7 * 224 + 24 = 1600, y = 8; index 13 gives x = 8 + 3 * 224 = 680, y = 8 + 426 = 434.
std::pair<int, int> LevelSheet::CellOrigin(size_t index) {
    int col = static_cast<int>(index % Columns), row = static_cast<int>(index / Columns);
    int x = Gap + col * (CellWidth + Gap) + (col >= Columns / 2 ? GroupGap : 0);
    int y = Gap + row * (CellHeight + LabelHeight + Gap);
    return {x, y};
}

int LevelSheet::Picture(engine::AppOptions app, const fs::path& levelFile, const std::string& out) {
    auto id = LevelOf(levelFile);
    if (!id) {
        std::fprintf(stderr, "carom: %s: file name must be Level_<group>_<1..5>.json\n", levelFile.string().c_str());
        return 1;
    }
    std::string error;
    auto doc = ReadJson(levelFile, &error);
    if (!doc) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 1;
    }
    // Declared outside the scene's block, like the store, so that both outlive the scene that
    // reads from them.
    LevelOverlay overlay(LevelOverlay::DataRootOf(levelFile), levelFile.stem().string(), *doc);
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    engine::Random::Seed(1);
    // These override whatever the caller passed: a picture needs a real window of fixed size, and
    // the hook below decides when to capture and stop.
    app.headless = false;
    app.width = PictureWidth;
    app.height = PictureHeight;
    app.frames = 0;
    app.screenshot.clear();
    // Stays 1 unless a requested screenshot is confirmed, so each way of ending early reports
    // failure.
    int code = 1;
    {
        engine::Scene scene;
        scene.MakeActive();
        engine::Screen::SetSize(app.width, app.height);
        scene.GetInput().SetScreenSize(app.width, app.height);
        engine::WindowedRunner runner(scene, app);
        // Several picture windows can be open at once and they cannot all have the focus; pausing
        // would stall the others.
        runner.SetPauseOnFocusLoss(false);
        if (!runner.Open(&error)) {
            std::fprintf(stderr, "carom: %s\n", error.c_str());
            engine::KeyValueStore::SetCurrent(nullptr);
            return 1;
        }
        engine::AppUI ui(scene);
        ui.Attach(runner);
        Autoplay bot(scene, 1);
        bot.SetQuiet(true);
        int playing = 0, frames = 0;
        bool requested = false;
        runner.AddFrameStartHook([&](double) {
            scene.GetInput().BeginFrame();
            bot.BeforeFrame();
            auto* lm = GameLogic::LevelManager::Instance();
            if (++frames > 60 * 20) scene.RequestQuit();  // the level never started
            // Tested before the playing state so that the request is made once and its outcome is
            // read at the start of the following frame, after the requesting frame has run.
            if (requested) {
                code = runner.ScreenshotFailures() == 0 ? 0 : 1;
                scene.RequestQuit();
            } else if (lm && lm->LevelState() == GameLogic::ELevelState::Playing && ++playing >= PictureFrames) {
                runner.RequestScreenshot(out);
                requested = true;
            }
        });
        // When the build fails the loop is skipped, `requested` stays false and the message below
        // covers that case as well.
        if (SceneSetup::Build(scene, *id)) runner.Run();
        if (!requested) std::fprintf(stderr, "carom: %s: the level did not start playing\n", levelFile.string().c_str());
    }
    engine::KeyValueStore::SetCurrent(nullptr);
    return code;
}

int LevelSheet::Run(const std::string& exe, const engine::AppOptions& app, const std::string& out,
                    const std::vector<std::string>& args, int jobs) {
    std::vector<std::string> problems;
    std::vector<std::string> paths = args;
    if (paths.empty()) paths.push_back((engine::Resources::Root() / "Prefabs" / "Level").string());
    auto files = LevelChecker::Expand(paths, problems);
    for (auto& p : problems) std::fprintf(stderr, "carom: %s\n", p.c_str());
    // One bad path stops the whole run before any process is started.
    if (!problems.empty() || files.empty()) return 1;

    fs::path tmp = fs::temp_directory_path() / fmt::format("carom-sheet-{}", ::getpid());
    fs::create_directories(tmp);
    std::vector<std::string> pictures;
    // Named by index, because files from different directories may share a stem; pictures[i]
    // belongs to files[i] throughout.
    for (size_t i = 0; i < files.size(); ++i) pictures.push_back((tmp / fmt::format("{}.png", i)).string());
    // One process per picture, `jobs` at a time.
    int failures = 0;
    size_t next = 0, running = 0;
    while (next < files.size() || running > 0) {
        // Tops the pool up to the limit, then the code below waits for one exit: with 12 files and
        // 4 jobs, four start at once and each exit makes room for another. A `jobs` of zero or
        // less counts as 1, so the loop still advances.
        while (running < static_cast<size_t>(std::max(1, jobs)) && next < files.size()) {
            std::vector<std::string> argv{exe};
            if (!app.dataDir.empty()) argv.insert(argv.end(), {"--data", app.dataDir});
            argv.insert(argv.end(), {"level", "picture", fs::absolute(files[next]).string(), pictures[next]});
            if (Spawn(argv) < 0) {
                std::fprintf(stderr, "carom: %s: cannot be run\n", exe.c_str());
                ++failures;
            } else {
                ++running;
            }
            // Advances after a failed start too, so a file is tried only once.
            ++next;
        }
        int status = 0;
        // Nothing to wait for when the last starts all failed; the outer condition then ends the
        // loop.
        if (running == 0) continue;
        if (::wait(&status) > 0) {
            --running;
            // A child killed by a signal counts as a failure just like a non-zero exit code.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
    }

    Writer writer;
    std::string error;
    if (!writer.Open(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 1;
    }
    // Rounds up: 10 files take one row, 11 take two.
    size_t rows = (files.size() + Columns - 1) / Columns;
    // The last column fixes the width, so a sheet is 2048 + 216 + 8 = 2272 pixels wide even when
    // its only row is partly filled.
    auto [lastX, lastY] = CellOrigin(Columns - 1);
    (void)lastY;
    int width = lastX + CellWidth + Gap;
    int height = Gap + static_cast<int>(rows) * (CellHeight + LabelHeight + Gap);
    Canvas sheet(width, height, 0x1C, 0x22, 0x2E);
    const unsigned char white[3] = {0xF2, 0xF4, 0xF8}, grey[3] = {0x9A, 0xA4, 0xB8}, red[3] = {0xFF, 0x5A, 0x5A};
    for (size_t i = 0; i < files.size(); ++i) {
        auto [x, y] = CellOrigin(i);
        auto id = LevelOf(files[i]);
        auto doc = ReadJson(files[i], &error);
        // An unreadable document or a title that is not a string leaves the title empty; the cell
        // is still drawn, with a grey label.
        std::string title = doc && doc->contains("title") && (*doc)["title"].is_string() ? (*doc)["title"].get<std::string>() : "";
        int w = 0, h = 0, n = 0;
        // The 4 forces RGBA whatever the PNG holds, which is the layout DrawScaled steps through.
        unsigned char* px = stbi_load(pictures[i].c_str(), &w, &h, &n, 4);
        if (px) {
            DrawScaled(sheet, px, w, h, x, y, CellWidth, CellHeight);
            stbi_image_free(px);
        } else {
            writer.Draw(sheet, "no picture", 20.0f, x + CellWidth / 2, y + CellHeight / 2, CellWidth - 8, red);
            std::fprintf(stderr, "carom: %s: no picture was taken\n", files[i].string().c_str());
        }
        std::string label = id ? id->ToString() : files[i].stem().string();
        writer.Draw(sheet, label + "  " + title, 19.0f, x + CellWidth / 2, y + CellHeight + 24, CellWidth - 4, title.empty() ? grey : white);
    }
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing and losing the composed sheet.
    fs::remove_all(tmp, ec);
    if (!stbi_write_png(out.c_str(), sheet.w, sheet.h, 3, sheet.px.data(), sheet.w * 3)) {
        std::fprintf(stderr, "carom: %s: cannot be written\n", out.c_str());
        return 1;
    }
    std::printf("%zu level(s) on the sheet %s%s\n", files.size(), out.c_str(),
                failures ? fmt::format(", {} without a picture", failures).c_str() : "");
    // The sheet is written even when some pictures failed, but the exit code still reports it.
    return failures == 0 ? 0 : 1;
}

}  // namespace carom
