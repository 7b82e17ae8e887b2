#pragma once
#include <stdexcept>
#include <string>

namespace Assets::Config {

// A configuration table that is missing or malformed. The message is one line naming the file,
// and where it applies the row and the field: "data/Config/BallSkin.csv: row 4: Priority: 'x' is
// not an integer".
class ConfigLoadError : public std::runtime_error {
public:
    explicit ConfigLoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Assets::Config
