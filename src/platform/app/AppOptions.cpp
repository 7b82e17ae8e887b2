#include "platform/app/AppOptions.h"

#include "platform/core/ParseNumber.h"

namespace engine {

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::vector<std::string>& rest,
                       std::string& error) {
    rest.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        auto value = [&](std::string& v) {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = flag + ": missing value";
                return false;
            }
            v = args[++i];
            return true;
        };
        auto positive = [&](int& target, const char* what) {
            std::string v;
            if (!value(v)) return false;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                error = flag + ": expected " + what + ", got '" + v + "'";
                return false;
            }
            target = n;
            return true;
        };
        if (flag == "--headless") {
            if (inlineValue) {
                error = "--headless: takes no value";
                return false;
            }
            out.headless = true;
        } else if (flag == "--frames") {
            if (!positive(out.frames, "a frame count of at least 1")) return false;
        } else if (flag == "--width") {
            if (!positive(out.width, "a width in pixels")) return false;
            out.sizeGiven = true;
        } else if (flag == "--height") {
            if (!positive(out.height, "a height in pixels")) return false;
            out.sizeGiven = true;
        } else if (flag == "--size") {
            std::string v;
            if (!value(v)) return false;
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1) {
                error = "--size: expected WIDTHxHEIGHT in pixels (for example 540x960), got '" + v + "'";
                return false;
            }
            out.width = w;
            out.height = h;
            out.sizeGiven = true;
        } else if (flag == "--fullscreen") {
            if (inlineValue) {
                error = "--fullscreen: takes no value";
                return false;
            }
            out.fullscreen = true;
        } else if (flag == "--screenshot" || flag == "--data") {
            std::string v;
            if (!value(v)) return false;
            if (v.empty() || v.rfind("--", 0) == 0) {
                error = flag + ": expected a path, got '" + v + "'";
                return false;
            }
            (flag == "--data" ? out.dataDir : out.screenshot) = v;
        } else if (flag == "--seed") {
            std::string v;
            if (!value(v)) return false;
            uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                error = "--seed: expected a non-negative integer, got '" + v + "'";
                return false;
            }
            out.seed = n;
        } else {
            rest.push_back(args[i]);
        }
    }
    return true;
}

bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& out, std::vector<std::string>& rest,
                       std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, out, rest, error);
}

}  // namespace engine
