#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Assets::Config {

// Cell conversions of the table reader. Each throws std::invalid_argument with a problem text
// such as "'x' is not an integer".
void ParseConfigCell(std::string_view cell, int& out);
void ParseConfigCell(std::string_view cell, uint32_t& out);
void ParseConfigCell(std::string_view cell, float& out);
void ParseConfigCell(std::string_view cell, bool& out);
void ParseConfigCell(std::string_view cell, std::string& out);

// The field registry of one record type: which column fills which field. Every registered column
// must be present in a table; other columns are ignored.
template <class TRecord>
class ConfigFields {
public:
    struct Column {
        std::string name;
        std::function<void(TRecord&, std::string_view)> set;  // throws std::invalid_argument
    };

    // `member` may belong to a base of TRecord.
    template <class M, class C>
        requires std::is_base_of_v<C, TRecord>
    ConfigFields& Field(std::string name, M C::*member) {
        _columns.push_back({std::move(name), [member](TRecord& r, std::string_view cell) {
                                ParseConfigCell(cell, static_cast<C&>(r).*member);
                            }});
        return *this;
    }

    const std::vector<Column>& Columns() const { return _columns; }

private:
    std::vector<Column> _columns;
};

}  // namespace Assets::Config
