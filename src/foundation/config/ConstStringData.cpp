/*
 * Binds the ID and Content columns to a text record, whose line-break markers are converted once
 * its whole table has been read.
 */
#include "foundation/config/ConstStringData.h"

#include "foundation/config/ConfigParse.h"

namespace Assets::Config {

void ConstStringData::DeserializeMember() { Content = ConfigParse::ReplaceNewLineSymbol(Content); }

const ConfigFields<ConstStringData>& ConstStringData::Fields() {
    static const ConfigFields<ConstStringData> fields =
        ConfigFields<ConstStringData>().Field("ID", &ConstStringData::ID).Field("Content", &ConstStringData::Content);
    return fields;
}

}  // namespace Assets::Config
