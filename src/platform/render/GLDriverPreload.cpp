#include "platform/render/GLDriverPreload.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {

namespace {
constexpr const char* kGlxVendorSoname = "libGLX_mesa.so.0";
constexpr const char* kSoftwareDriver = "swrast_dri.so";

std::mutex& PreloadMutex() {
    static std::mutex m;
    return m;
}

// Joined at exit at the latest: a process that ends before its window (a bad flag, a missing
// data file) waits for the load instead of terminating on a running thread.
struct JoinedThread {
    std::thread thread;
    ~JoinedThread() {
        if (thread.joinable()) thread.join();
    }
};

std::thread& PreloadThread() {
    static JoinedThread t;
    return t.thread;
}

bool& PreloadStarted() {
    static bool started = false;
    return started;
}

// Mesa's reading of a boolean variable: "1", "true", "y", "yes" (any case) are true.
bool MesaTrue(const char* v) {
    if (!v) return false;
    for (const char* yes : {"1", "true", "y", "yes"})
        if (strcasecmp(v, yes) == 0) return true;
    return false;
}

void Load() {
    // Mesa's GLX library first: its location tells where its drivers are. The handles are kept for
    // the process, as Mesa keeps its own.
    void* glx = dlopen(kGlxVendorSoname, RTLD_NOW | RTLD_LOCAL);
    if (!glx) return;
    link_map* map = nullptr;
    if (dlinfo(glx, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
    std::string dir = std::filesystem::path(map->l_name).parent_path().string();
    std::string driver = GLDriverPreload::DriverFile(std::getenv("LIBGL_ALWAYS_SOFTWARE"), std::getenv("LIBGL_DRIVERS_PATH"), dir);
    // The flags Mesa's loader opens drivers with, so that its own dlopen finds this one as it is.
    if (!driver.empty()) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}
}  // namespace

std::string GLDriverPreload::DriverFile(const char* softwareRequested, const char* driversPath, const std::string& glxVendorDir) {
    if (!MesaTrue(softwareRequested)) return {};
    std::error_code ec;
    // Mesa searches LIBGL_DRIVERS_PATH (colon-separated) instead of its built-in directory when set.
    if (driversPath && *driversPath) {
        std::string_view rest(driversPath);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (dir.empty()) continue;
            auto file = std::filesystem::path(dir) / kSoftwareDriver;
            if (std::filesystem::is_regular_file(file, ec)) return file.string();
        }
        return {};
    }
    if (glxVendorDir.empty()) return {};
    auto file = std::filesystem::path(glxVendorDir) / "dri" / kSoftwareDriver;
    return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string{};
}

void GLDriverPreload::Start() {
    std::lock_guard lock(PreloadMutex());
    if (PreloadStarted()) return;
    PreloadStarted() = true;
    if (!MesaTrue(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return;
    PreloadThread() = std::thread(Load);
}

void GLDriverPreload::Finish() {
    std::lock_guard lock(PreloadMutex());
    if (PreloadThread().joinable()) PreloadThread().join();
}

}  // namespace engine
