#pragma once
#include <functional>
#include <string>
#include <vector>

namespace carom {

// Runs independent jobs in forked worker processes. The game's services are process-wide
// singletons, so one process plays one game at a time; forking gives each worker its own copy
// of that state (and of everything the parent prepared: data roots, planned input scripts).
//
// Map(count, fn) calls fn(i) for every i in [0, count) and returns the results in index order.
// Worker k takes the indices i with i % jobs == k, so the result does not depend on scheduling;
// it depends on the job count only if fn(i) depends on what ran before it in the same process,
// which the level tools rule out (every simulation starts a fresh session from a seed).
// With jobs <= 1, count <= 1, or when a fork fails, the jobs run in this process.
// A worker that dies without reporting leaves an empty string for its indices (and a message on
// standard error), so a caller's parse of the result fails loudly instead of reading garbage.
class WorkerPool {
public:
    explicit WorkerPool(int jobs) : _jobs(jobs < 1 ? 1 : jobs) {}
    int Jobs() const { return _jobs; }
    std::vector<std::string> Map(size_t count, const std::function<std::string(size_t)>& fn) const;
    // The default job count: the machine's hardware threads, at most 8.
    static int DefaultJobs();

private:
    int _jobs;
};

}  // namespace carom
