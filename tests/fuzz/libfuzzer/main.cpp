// One libFuzzer program: the target named by FUZZ_TARGET. A broken check of the
// body is reported and aborts, which libFuzzer records as a crash with its input.

#include "../targets/targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

fuzz::Body body()
{
    for (const fuzz::Target& t : fuzz::targets())
        if (std::strcmp(t.name, FUZZ_TARGET) == 0) return t.body;
    std::fprintf(stderr, "no fuzz target %s\n", FUZZ_TARGET);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Body run = body();
    try {
        run(data, size);
    } catch (const fuzz::Violation& v) {
        std::fprintf(stderr, "fuzz target %s: %s\n", FUZZ_TARGET, v.what());
        std::abort();
    }
    return 0;
}
