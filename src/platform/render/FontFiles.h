#pragma once
#include <string>

namespace engine {

// Where the game's typeface lives on this system. Text is set in DejaVu Sans (regular and bold)
// everywhere, so layouts and screenshots look the same on every machine: fontconfig is asked
// for that family (distributions install it in different places), and the Debian path of
// fonts-dejavu-core is the answer when fontconfig knows no such font. Looked up once.
class FontFiles {
public:
    static const std::string& Regular();
    static const std::string& Bold();

    static constexpr const char* FallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* FallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
