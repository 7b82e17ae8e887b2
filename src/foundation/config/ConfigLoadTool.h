#pragma once
#include <istream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "foundation/config/ConfigConst.h"
#include "foundation/config/ConfigFields.h"
#include "foundation/config/ConfigLoadError.h"
#include "platform/core/TypeName.h"
#include "platform/resources/CsvReader.h"
#include "platform/resources/Resources.h"

namespace Assets::Config {

// Loads configuration tables. A table is packaged as CSV at "Config/{record class}.csv" below the
// data root: a header row of field names, then one record per row. Columns are matched to fields
// through the record's registry, TRecord::Fields(); every registered column must be present,
// other columns are ignored. Rows are numbered as a spreadsheet shows them (the header is row 1).
// Every failure throws ConfigLoadError with a one-line message naming the file.
class ConfigLoadTool {
public:
    // Loads the packaged table of TRecord and runs DeserializeDataMember() on it.
    template <class TTable, class TRecord>
    static std::unique_ptr<TTable> LoadConfig() {
        std::string name = fmt::format(fmt::runtime(ConfigConst::ConfigLoadPath), engine::TypeSimpleName<TRecord>());
        std::string file = "data/" + name + ".csv";
        auto text = engine::Resources::LoadText(name, {".csv"});
        if (!text) throw ConfigLoadError(file + ": cannot be loaded");
        // While assets are kept (the tools' sessions one after another), the table decoded from
        // this text is kept as an original and each load gets a copy of it: game code may change
        // its rows, so no two loads share one. Other text (the file changed) is decoded anew.
        struct Original {
            std::string text;
            std::unique_ptr<TTable> table;
        };
        static std::weak_ptr<Original> kept;
        std::shared_ptr<Original> original = engine::Resources::KeptTable(kept);
        if (original && original->table && original->text == *text) return original->table->template CopyAs<TTable, TRecord>();
        auto table = Decode<TTable, TRecord>(*text, file);
        if (original) {
            original->table = table->template CopyAs<TTable, TRecord>();
            original->text = std::move(*text);
        }
        return table;
    }

    // The same from a stream; null for an absent stream. `file` names the source in errors.
    template <class TTable, class TRecord>
    static std::unique_ptr<TTable> LoadConfig(std::istream* stream, const std::string& file) {
        if (!stream) return nullptr;
        std::string text{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
        return Decode<TTable, TRecord>(text, file);
    }

    // Decodes CSV text into a table and runs DeserializeDataMember() on it.
    template <class TTable, class TRecord>
    static std::unique_ptr<TTable> Decode(std::string_view text, const std::string& file) {
        static_assert(std::is_base_of_v<typename TTable::Record, TRecord>);
        std::string error;
        auto records = engine::CsvReader::Parse(text, &error);
        if (!records) throw ConfigLoadError(file + ": " + error);
        if (records->empty()) throw ConfigLoadError(file + ": row 1: missing header row");

        const auto& header = records->front().fields;
        const auto& columns = TRecord::Fields().Columns();
        std::vector<size_t> positions;
        positions.reserve(columns.size());
        for (const auto& col : columns) {
            size_t pos = FindColumn(header, col.name);
            if (pos == header.size())
                throw ConfigLoadError(file + ": row " + std::to_string(records->front().row) + ": " + col.name +
                                      ": missing column");
            positions.push_back(pos);
        }

        auto table = std::make_unique<TTable>();
        for (size_t r = 1; r < records->size(); ++r) {
            const engine::CsvRecord& rec = (*records)[r];
            auto record = std::make_shared<TRecord>();
            for (size_t c = 0; c < columns.size(); ++c) {
                const std::string where = file + ": row " + std::to_string(rec.row) + ": " + columns[c].name + ": ";
                if (positions[c] >= rec.fields.size()) throw ConfigLoadError(where + "missing value");
                try {
                    columns[c].set(*record, rec.fields[positions[c]]);
                } catch (const std::invalid_argument& e) {
                    throw ConfigLoadError(where + e.what());
                }
            }
            table->AddData(std::move(record));
        }
        table->DeserializeDataMember();
        return table;
    }

private:
    // Index of the first header cell equal to `name` (surrounding spaces ignored), or header.size().
    static size_t FindColumn(const std::vector<std::string>& header, std::string_view name);
};

}  // namespace Assets::Config
