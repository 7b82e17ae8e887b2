/*
 * Feeds literal CSV text to CsvReader::Parse and checks the fields, the line a record starts on
 * and the error text. Parse gives a result that tests as true and holds the records, or one that
 * tests as false with the reason in the caller's string. The first test strips records to their
 * fields so that a whole result compares in one step, and the second checks row numbers on their
 * own.
 */
#include <gtest/gtest.h>

#include "platform/resources/CsvReader.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Fields(const std::vector<engine::CsvRecord>& records) {
    Rows out;
    for (auto& r : records) out.push_back(r.fields);
    return out;
}

TEST(CsvReaderTest, ReadsSpreadsheetExports) {
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // The byte order mark is a separate literal because a hex escape takes in every hex digit that
    // follows it, and "a" is one.
    const Case cases[] = {
        {"lf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"crlf without final break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"bom", "\xEF\xBB\xBF" "a\n1\n", {{"a"}, {"1"}}},
        {"empty fields", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
        {"quoted comma, quote and line break", "\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n",
         {{"x,y", "say \"hi\"", "two\r\nlines"}}},
        {"empty lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
        {"quoted empty field is a record", "\"\"\n", {{""}}},
        {"utf-8 text", "名前,Ember\n", {{"名前", "Ember"}}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto records = engine::CsvReader::Parse(c.text, &error);
        ASSERT_TRUE(records) << c.name << ": " << error;
        EXPECT_EQ(Fields(*records), c.expected) << c.name;
    }
}

TEST(CsvReaderTest, RecordsKnowTheLineTheyStartOn) {
    auto records = engine::CsvReader::Parse("h\n\"multi\nline\"\n\nlast\n", nullptr);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].row, 1u);
    EXPECT_EQ((*records)[1].row, 2u);
    EXPECT_EQ((*records)[2].row, 5u);
}

TEST(CsvReaderTest, MalformedQuotingIsAnErrorNamingTheRow) {
    std::string error;
    EXPECT_FALSE(engine::CsvReader::Parse("a\n\"open,\n", &error));
    EXPECT_EQ(error, "row 2: quoted field is not closed");
    EXPECT_FALSE(engine::CsvReader::Parse("a\nb\n\"x\"y,1\n", &error));
    EXPECT_EQ(error, "row 3: text after a closing quote");
}

}  // namespace
