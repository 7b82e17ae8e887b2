#include "platform/app/CommandLineParser.h"

#include "platform/app/HelpFormatter.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace engine {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// CLI11's messages for the few errors it finds itself, in our wording: "--level: missing value".
std::string Describe(const CLI::ParseError& e) {
    std::string m = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // "--frames: 1 required N missing"
        if (EndsWith(m, " missing"))
            if (auto colon = m.find(": "); colon != std::string::npos) return m.substr(0, colon) + ": missing value";
        // "headless was given a disallowed flag override"
        const std::string override = " was given a disallowed flag override";
        if (EndsWith(m, override)) {
            std::string name = m.substr(0, m.size() - override.size());
            return (name.rfind('-', 0) == 0 ? name : "--" + name) + ": takes no value";
        }
    }
    return m;
}

}  // namespace

void CommandLineParser::Configure(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
    app.allow_extras();
    app.fallthrough();  // a command's arguments may carry the program's options ("prefs list --save-dir D")
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void CommandLineParser::Reject(const std::string& flag, const std::string& problem) {
    throw CLI::ValidationError(flag, problem);
}

CommandLineParser::Result CommandLineParser::Parse(CLI::App& app, std::vector<std::string> args) {
    // "--flag=" means an empty value; as two arguments CLI11 keeps it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (a.size() > 3 && a.rfind("--", 0) == 0 && a.back() == '=' && a.find('=') == a.size() - 1) {
            std::string flag = a.substr(0, a.size() - 1);
            args[i] = flag;
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::string());
            ++i;
        }
    }
    Result r;
    // CLI11 reads its arguments from the back.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        r.ok = r.help = true;
        r.helpText = app.help();  // the help of the command selected on the line
        return r;
    } catch (const CLI::RequiredError& e) {
        // "KEY is required" -> "prefs get: missing KEY"; "A subcommand is required" -> "level:
        // expected a command: check, solve or replay"
        std::string m = e.what(), tail = " is required", where;
        const CLI::App* at = &app;
        for (const auto& c : SelectedCommands(app)) {
            where += (where.empty() ? "" : " ") + c;
            at = at->get_subcommand(c);
        }
        if (m.rfind("A subcommand", 0) == 0) {
            std::string names = CommandList(*at);
            // A word where the command belongs is a misspelt one.
            auto left = app.remaining(true);
            if (!left.empty() && left.front().rfind('-', 0) != 0) {
                r.error = (where.empty() ? "" : where + " ") + left.front() + ": unknown command (expected " + names + ")";
                return r;
            }
            m = "expected a command: " + names;
        } else if (EndsWith(m, tail)) {
            m = "missing " + m.substr(0, m.size() - tail.size());
        }
        r.error = where.empty() ? m : where + ": " + m;
        return r;
    } catch (const CLI::ParseError& e) {
        r.error = Describe(e);
        return r;
    }
    r.ok = true;
    r.leftover = app.remaining(true);
    return r;
}

std::vector<std::string> CommandLineParser::SelectedCommands(const CLI::App& app) {
    std::vector<std::string> names;
    const CLI::App* at = &app;
    for (;;) {
        auto selected = at->get_subcommands();
        if (selected.empty()) return names;
        at = selected.front();
        names.push_back(at->get_name());
    }
}

std::string CommandLineParser::CommandList(const CLI::App& app) {
    std::string names;
    auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    for (size_t i = 0; i < commands.size(); ++i)
        names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i]->get_name();
    return names;
}

}  // namespace engine
