#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs a shell command, returning its exit code and what it printed on stdout (stderr is kept
// apart unless the command redirects it).
struct ProcessResult {
    int code = -1;
    std::string out;
};

inline ProcessResult RunProcess(const std::string& command) {
    ProcessResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
