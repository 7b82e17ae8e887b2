#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/config/ConfigDataBase.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace Assets::Config {

// A configuration table: records of type T by their unsigned key, iterated in insertion order.
// Records are shared so that a cached record outlives a reload of its table.
template <class T>
class ConfigBase {
    static_assert(std::is_base_of_v<ConfigDataBase, T>);

public:
    using Record = T;

    virtual ~ConfigBase() = default;

    // Inserts under Data->Key(); null records and duplicate keys are dropped (the first wins).
    void AddData(std::shared_ptr<T> Data) {
        if (!Data) return;
        uint32_t key = Data->Key();
        if (_index.count(key)) return;
        _index.emplace(key, m_Datas.size());
        m_Datas.push_back(std::move(Data));
    }

    // The record with `key`; null with the error "can't find {table} data by key = {key}" logged
    // when there is none.
    std::shared_ptr<T> GetData(uint32_t key) const {
        auto it = _index.find(key);
        if (it != _index.end()) return m_Datas[it->second];
        engine::Log::Errorf("can't find {} data by key = {}", engine::TypeFullName(typeid(*this)), key);
        return nullptr;
    }

    // Every record in insertion order. Built on the first call and cached: records added later
    // do not appear in it.
    const std::vector<std::shared_ptr<T>>& GetDataList() {
        if (!_list) _list = std::make_unique<std::vector<std::shared_ptr<T>>>(m_Datas);
        return *_list;
    }

    // DeserializeMember() on every record, in insertion order.
    void DeserializeDataMember() {
        for (auto& d : m_Datas) d->DeserializeMember();
    }

    size_t Count() const { return m_Datas.size(); }

    // A table of copies of these records, as TRecord (the type they were made as): the same keys,
    // order and values, sharing no record, so that changing one table leaves the other as it was.
    template <class TTable, class TRecord>
    std::unique_ptr<TTable> CopyAs() const {
        static_assert(std::is_base_of_v<T, TRecord>);
        auto copy = std::make_unique<TTable>();
        for (const auto& d : m_Datas) copy->AddData(std::make_shared<TRecord>(static_cast<const TRecord&>(*d)));
        return copy;
    }

private:
    std::vector<std::shared_ptr<T>> m_Datas;
    std::unordered_map<uint32_t, size_t> _index;
    std::unique_ptr<std::vector<std::shared_ptr<T>>> _list;
};

}  // namespace Assets::Config
