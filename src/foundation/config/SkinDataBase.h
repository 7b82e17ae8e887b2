#pragma once
#include <cstdint>
#include <string>

#include "foundation/config/ConfigDataBase.h"
#include "foundation/config/ConfigFields.h"
#include "foundation/config/EGetSkinWay.h"
#include "foundation/random/IRandomObject.h"

namespace Assets::Config {

// A skin of the catalogue. Its weight in random choices is Priority.
class SkinDataBase : public ConfigDataBase, public Assets::Script::RandomTool::IRandomObject {
public:
    uint32_t ID = 0;
    std::string Icon;        // icon image shown in the shop
    std::string SourceName;  // model resource
    int mType = 0;           // as authored: 2 = obtained by watching an ad, anything else = by diamonds
    int Priority = 0;        // weight in random choices
    EGetSkinWay GetSkinWay = EGetSkinWay::Diamond;  // derived from mType on load

    uint32_t Key() const override { return ID; }
    // GetSkinWay = SeeAD for mType 2, else Diamond.
    void DeserializeMember() override;

    int Weight() const override { return Priority; }
    // The weight is authored data; setting it does nothing.
    void SetWeight(int /*weight*/) override {}

    // The columns of every skin table.
    template <class TSkin>
    static ConfigFields<TSkin> SkinFields() {
        return ConfigFields<TSkin>()
            .Field("ID", &SkinDataBase::ID)
            .Field("Icon", &SkinDataBase::Icon)
            .Field("SourceName", &SkinDataBase::SourceName)
            .Field("mType", &SkinDataBase::mType)
            .Field("Priority", &SkinDataBase::Priority);
    }
};

}  // namespace Assets::Config
