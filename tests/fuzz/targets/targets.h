#pragma once
// The bodies of the fuzz targets: each takes any bytes, feeds them to one reader or
// writer of the program and checks what must hold for every input. A broken rule
// throws Violation; a crash is a crash. The libFuzzer programs and the replay of the
// kept corpus in the normal test suite call the same bodies.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fuzz {

struct Violation : std::logic_error {
    using std::logic_error::logic_error;
};

// throws Violation(what) unless holds
void require(bool holds, const char* what);

using Body = void (*)(const uint8_t* data, size_t size);

void connectionIni(const uint8_t* data, size_t size);
void filter(const uint8_t* data, size_t size);
void kepletLayout(const uint8_t* data, size_t size);
void sqlBinder(const uint8_t* data, size_t size);
void ipEcho(const uint8_t* data, size_t size);
void jpeg(const uint8_t* data, size_t size);
void exportEscaping(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the corpus folder tests/fuzz/<name>/
    Body body;
};
const std::vector<Target>& targets();

}  // namespace fuzz
