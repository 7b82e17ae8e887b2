#include "platform/render/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine {

namespace {
// The file of the exact family and weight, or `fallback`: fontconfig substitutes another family
// when DejaVu Sans is missing, and a different face would change every layout.
std::string Lookup(int weight, const char* fallback) {
    std::string path = fallback;
    if (!FcInit()) return path;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int matchedWeight = -1;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" && matchedWeight == weight) {
            std::error_code ec;
            std::string found = reinterpret_cast<const char*>(file);
            if (std::filesystem::is_regular_file(found, ec)) path = found;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

struct Faces {
    std::string regular, bold;
};

bool Installed(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The packaged files when both are there: starting fontconfig reads its whole configuration and
// cache indexes, a few milliseconds of every start, to answer what the package already says.
// Otherwise both faces are looked up together, then fontconfig is shut down: nothing else in the
// process asks it, and its configuration and indexes (about 0.15 MB) would stay for the whole game.
const Faces& Found() {
    static const Faces faces = [] {
        if (Installed(FontFiles::PackagedRegular) && Installed(FontFiles::PackagedBold))
            return Faces{FontFiles::PackagedRegular, FontFiles::PackagedBold};
        Faces f{Lookup(FC_WEIGHT_REGULAR, FontFiles::PackagedRegular), Lookup(FC_WEIGHT_BOLD, FontFiles::PackagedBold)};
        FcFini();
        return f;
    }();
    return faces;
}
}  // namespace

const std::string& FontFiles::Regular() { return Found().regular; }

const std::string& FontFiles::Bold() { return Found().bold; }

}  // namespace engine
