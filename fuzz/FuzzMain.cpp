// One libFuzzer binary per target: CAROM_FUZZ_TARGET names it (see FuzzTargets.h).
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTarget* target = [] {
        const FuzzTarget* t = FindFuzzTarget(CAROM_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "carom: no fuzz target \"%s\"\n", CAROM_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    return target->run(data, size);
}
