#pragma once
#include <CLI/Formatter.hpp>

#include <string>

namespace engine {

// --help text for an 80-column terminal: descriptions wrapped under their column, one blank line
// between sections, "Commands" for CLI11's "Subcommands".
class HelpFormatter : public CLI::Formatter {
public:
    static constexpr size_t Width = 80;
    static constexpr size_t NameColumn = 26;

    HelpFormatter();

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_option_desc(const CLI::Option* opt) const override;
    std::string make_subcommand(const CLI::App* sub) const override;

    // `text` broken at spaces into lines of at most `width` characters (a longer word stands
    // alone), joined by '\n'; the text's own line breaks are kept.
    static std::string Wrap(const std::string& text, size_t width);
};

}  // namespace engine
