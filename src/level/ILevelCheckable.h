#pragma once
#include <string>
#include <vector>

namespace GameLogic {

// A level piece that can say what is wrong with its own set-up (an unpaired gate, a missing
// reference) for the level checker. Each problem is "field: problem".
class ILevelCheckable {
public:
    virtual ~ILevelCheckable() = default;
    virtual void CheckLevel(std::vector<std::string>& problems) const = 0;
};

}  // namespace GameLogic
