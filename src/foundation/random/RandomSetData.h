#pragma once
#include <memory>
#include <type_traits>

#include "foundation/random/IRandomObject.h"

namespace Assets::Script::RandomTool {

// An item of a RandomSet: the caller's index, the item and a weight of its own (taken from the
// item at construction; later assignments are kept here, not in the item).
template <class T>
class RandomSetData : public IRandomObject {
    static_assert(std::is_base_of_v<IRandomObject, T>);

public:
    RandomSetData(int index, std::shared_ptr<T> data)
        : Index(index), Data(std::move(data)), _weight(Data ? Data->Weight() : 0) {}

    int Index = 0;
    std::shared_ptr<T> Data;

    int Weight() const override { return _weight; }
    void SetWeight(int weight) override { _weight = weight; }

private:
    int _weight = 0;
};

}  // namespace Assets::Script::RandomTool
