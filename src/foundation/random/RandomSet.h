#pragma once
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/random/RandomHelper.h"
#include "foundation/random/RandomSetData.h"
#include "platform/core/Random.h"

namespace Assets::Script::RandomTool {

// A sequence of picks for the shop's random-skin animation.
template <class T>
class RandomSet {
public:
    void Add(int index, std::shared_ptr<T> data) { _dataList.emplace_back(index, std::move(data)); }
    void Clear() { _dataList.clear(); }
    size_t Count() const { return _dataList.size(); }

    // Caller indexes: the first by weighted pick (RandomHelper), the rest uniform from the engine's
    // shared generator, never the same index twice in a row when two or more entries exist. A set
    // of one entry gives just its index; count <= 1 gives one element. Throws std::out_of_range on
    // an empty set.
    std::vector<int> RandomIndexs(int count) const {
        if (_dataList.empty()) throw std::out_of_range("RandomSet::RandomIndexs: the set is empty");
        if (_dataList.size() == 1) return {_dataList.front().Index};
        std::vector<int> out;
        out.push_back(RandomHelper::GetRandomList(_dataList, 1).front().Index);
        const int n = static_cast<int>(_dataList.size());
        while (static_cast<int>(out.size()) < count) {
            int p = engine::Random::Range(0, n);
            if (_dataList[static_cast<size_t>(p)].Index == out.back()) {
                if (p + 1 < n)
                    ++p;
                else if (p - 1 >= 0)
                    --p;
            }
            out.push_back(_dataList[static_cast<size_t>(p)].Index);
        }
        return out;
    }

private:
    std::vector<RandomSetData<T>> _dataList;
};

}  // namespace Assets::Script::RandomTool
