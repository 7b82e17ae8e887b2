/*
 * Lays out the --help text through CLI11's formatter hooks. make_help puts the sections in order,
 * and the descriptions pass through Wrap before they are written: at full width for the program's
 * own text and footer, at what the name column leaves (80 - 26 = 54) for options and commands.
 */
#include "platform/app/HelpFormatter.h"

#include <CLI/App.hpp>

#include <sstream>

namespace engine {

HelpFormatter::HelpFormatter() {
    column_width(NameColumn);
    label("SUBCOMMAND", "COMMAND");
    label("SUBCOMMANDS", "COMMANDS");
    label("Positionals", "Arguments");
}

std::string HelpFormatter::Wrap(const std::string& text, size_t width) {
    std::string out, line;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool firstParagraph = true;
    while (std::getline(paragraphs, paragraph)) {
        // The break goes before each paragraph but the first, so blank lines inside the text
        // survive and a final line break is dropped.
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::istringstream words(paragraph);
        std::string word;
        line.clear();
        while (words >> word) {
            // The 1 is the joining space: at width 10, "aaaa bbbb" (9) plus "cc" would make 12, so
            // "cc" starts a new line. The check for an empty line keeps an overlong word from
            // producing a blank line before it.
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                out += line + '\n';
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out += line;
    }
    return out;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
    return Wrap(CLI::Formatter::make_option_desc(opt), Width - NameColumn);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    std::stringstream out;
    CLI::detail::format_help(out, sub->get_display_name(), Wrap(sub->get_description(), Width - NameColumn), NameColumn);
    return out.str();
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
    if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
    std::stringstream out;
    if (!app->get_description().empty()) out << Wrap(app->get_description(), Width) << "\n\n";
    out << make_usage(app, std::move(name));
    out << make_positionals(app);
    for (const std::string& group : app->get_groups()) {
        // Positionals are left out here because make_positionals has already printed them; options
        // in the group with the empty name stay hidden.
        auto opts = app->get_options([&group](const CLI::Option* o) { return o->get_group() == group && o->nonpositional(); });
        if (!group.empty() && !opts.empty()) out << make_group(group, false, opts);
    }
    out << make_subcommands(app, mode);
    if (!app->get_footer().empty()) out << "\n" << Wrap(app->get_footer(), Width) << "\n";
    return out.str();
}

}  // namespace engine
