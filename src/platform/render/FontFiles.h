#pragma once
#include <string>

namespace engine {

// Where the game's typeface lives on this system. Text is set in DejaVu Sans (regular and bold)
// everywhere, so layouts and screenshots look the same on every machine. The file of Debian's
// fonts-dejavu-core (which the game depends on) is used wherever it is installed; only where it
// is not (distributions install the family in other places) is fontconfig asked for the family,
// and the Debian path stays the answer when fontconfig knows no such font either. Looked up once.
class FontFiles {
public:
    static const std::string& Regular();
    static const std::string& Bold();

    static constexpr const char* PackagedRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* PackagedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
