#pragma once

#include <string>

namespace engine {

// Loads the software GL driver on a thread while the game starts, so that the window does not wait
// for it. Creating a GL window first makes Mesa load its driver: under software GL (llvmpipe) that
// is swrast_dri.so and libLLVM, tens of milliseconds of mapping and relocating before the window
// can be shown. Only done when software GL is asked for (LIBGL_ALWAYS_SOFTWARE), where the driver
// Mesa will choose is known: the preload never picks a driver, Mesa still does, and finds this one
// already loaded. Anywhere else (a hardware driver, an unusual layout) nothing is loaded.
class GLDriverPreload {
public:
    // Starts the load once per process; later calls do nothing.
    static void Start();
    // Waits for the load to finish (before the process's GL use begins, or at exit).
    static void Finish();

    // The driver file to load for this environment, or empty for none. `softwareRequested` is the
    // value of LIBGL_ALWAYS_SOFTWARE (null if unset), `driversPath` that of LIBGL_DRIVERS_PATH,
    // `glxVendorDir` the directory holding Mesa's GLX library (where its dri/ directory lies).
    static std::string DriverFile(const char* softwareRequested, const char* driversPath, const std::string& glxVendorDir);
};

}  // namespace engine
