#pragma once

namespace Assets::Script::RandomTool {

// Anything with a weight for weighted random choice.
class IRandomObject {
public:
    virtual ~IRandomObject() = default;
    virtual int Weight() const = 0;
    virtual void SetWeight(int weight) = 0;
};

}  // namespace Assets::Script::RandomTool
