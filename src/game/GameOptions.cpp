/*
 * Passes main's arguments, without the program name in argv[0], to a CommandLine bound to the
 * caller's options.
 */
#include "game/GameOptions.h"

#include "game/CommandLine.h"

namespace carom {

bool GameOptions::Parse(int argc, const char* const* argv, GameOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CommandLine line(out);
    return line.Parse(args, error);
}

}  // namespace carom
