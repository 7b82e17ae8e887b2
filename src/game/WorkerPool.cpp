/*
 * Spreads calls of a function over forked children and gathers their string results through one
 * pipe per child. Map() forks the workers, each child writes its records with RunWorker() and
 * exits, and the parent polls the pipes and lets Drain() place finished records by index. Shares
 * that got no child are run by the parent after the others are collected.
 */
#include "game/WorkerPool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace carom {

namespace {

// A pipe may take only part of the data, so this goes on from where the last write stopped and
// retries after a signal.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A worker's report: for each of its indices, "<index> <length>\n<bytes>".
void RunWorker(int fd, size_t first, size_t step, size_t count, const std::function<std::string(size_t)>& fn) {
    // With 3 jobs and 8 items, worker 1 takes 1, 4 and 7.
    for (size_t i = first; i < count; i += step) {
        std::string r = fn(i);
        // The length goes first so that a result may itself contain newlines.
        std::string head = std::to_string(i) + " " + std::to_string(r.size()) + "\n";
        if (!WriteAll(fd, head.data(), head.size()) || !WriteAll(fd, r.data(), r.size())) break;
    }
}

// Parses complete records from `buf` into `out`, leaving an incomplete tail.
void Drain(std::string& buf, std::vector<std::string>& out) {
    for (;;) {
        size_t nl = buf.find('\n');
        if (nl == std::string::npos) return;
        size_t index = 0, length = 0;
        if (std::sscanf(buf.c_str(), "%zu %zu", &index, &length) != 2) {
            buf.clear();
            return;
        }
        // The record is not complete yet, so it waits for the next chunk. "4 5\nhello" has its
        // newline at 3 and needs 3 + 1 + 5 = 9 bytes.
        if (buf.size() < nl + 1 + length) return;
        if (index < out.size()) out[index] = buf.substr(nl + 1, length);
        buf.erase(0, nl + 1 + length);
    }
}

}  // namespace

int WorkerPool::DefaultJobs() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
    return static_cast<int>(std::clamp(n, 1u, 8u));
}

std::vector<std::string> WorkerPool::Map(size_t count, const std::function<std::string(size_t)>& fn) const {
    std::vector<std::string> out(count);
    size_t jobs = std::min<size_t>(static_cast<size_t>(_jobs), count);
    if (jobs <= 1) {
        for (size_t i = 0; i < count; ++i) out[i] = fn(i);
        return out;
    }
    // Buffered output would be written twice, once by the worker that inherited it.
    std::fflush(nullptr);
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string buf;
    };
    std::vector<Worker> workers(jobs);
    std::vector<size_t> inProcess;
    for (size_t k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            inProcess.push_back(k);
            continue;
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Only read ends can be left here: the parent closes each write end before the next
            // fork, so a pipe reports its end once its own worker is gone.
            for (size_t j = 0; j < k; ++j)
                if (workers[j].fd >= 0) ::close(workers[j].fd);
            RunWorker(fds[1], k, jobs, count, fn);
            ::close(fds[1]);
            // No exit handlers: the parent owns every file and store this process inherited.
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            inProcess.push_back(k);
            continue;
        }
        workers[k].pid = pid;
        workers[k].fd = fds[0];
    }
    // Read every pipe as it fills, so no worker blocks on a full pipe.
    for (;;) {
        std::vector<pollfd> polls;
        std::vector<size_t> owner;
        for (size_t k = 0; k < jobs; ++k)
            if (workers[k].fd >= 0) {
                polls.push_back({workers[k].fd, POLLIN, 0});
                owner.push_back(k);
            }
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t p = 0; p < polls.size(); ++p) {
            // A hang-up can arrive with data still in the pipe, so it is read like any other event
            // until read() returns 0.
            if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = workers[owner[p]];
            char chunk[65536];
            ssize_t n = ::read(w.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                // A closed pipe drops out of the next round's poll list; the loop ends when none
                // is left.
                w.fd = -1;
                continue;
            }
            w.buf.append(chunk, static_cast<size_t>(n));
            Drain(w.buf, out);
        }
    }
    // Waiting comes after reading: a worker blocked on a full pipe would never exit.
    for (auto& w : workers) {
        if (w.pid <= 0) continue;
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "carom: a worker process failed (%s)\n",
                         WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status");
    }
    // Uses the same stride as a worker, so each index is still computed exactly once.
    for (size_t k : inProcess)
        for (size_t i = k; i < count; i += jobs) out[i] = fn(i);
    return out;
}

}  // namespace carom
