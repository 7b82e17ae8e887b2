/*
 * Supplies the seed with which GetRandomList starts its generator.
 */
#include "foundation/random/RandomHelper.h"

#include <cstring>
#include <random>
#include <sys/random.h>

namespace Assets::Script::RandomTool {

int RandomHelper::GetRandomSeed() {
    unsigned char bytes[4] = {0, 0, 0, 0};
    // A failed or short read is replaced whole by bytes from std::random_device.
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        uint32_t v = device();
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    // Bytes 1, 0, 0, 128 give 0x80000001; copying the bits makes it -2147483647.
    uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    int32_t s;
    std::memcpy(&s, &u, sizeof s);
    return s;
}

}  // namespace Assets::Script::RandomTool
