// libFuzzer in front of the target that `--target=NAME` chooses. It works in that target's folder of the build tree,
// where it writes the seeds into corpus/ and the dictionary into names.dict before libFuzzer looks for them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rigs/confinement.h"
#include "rigs/script_names.h"
#include "targets/targets.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

namespace fs = std::filesystem;

// Set by LLVMFuzzerInitialize, which libFuzzer calls first. The functions below use it without a
// check.
const FuzzTarget* target = nullptr;

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(2);
}

// The paths are relative, so this must run after confineTo() has changed the current folder.
void writeSeedsAndDictionary() {
    fs::create_directory("corpus");
    for (int index = 0; const Bytes& seed : target->seeds()) {
        std::ofstream("corpus/seed-" + std::to_string(index++), std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), std::ssize(seed));
    }
    std::ofstream dictionary("names.dict");
    for (const std::string& name : scriptNames().all) dictionary << '"' << name << "\"\n";
}

// Lends libFuzzer's own mutator 64 spare bytes to grow into, then cuts the buffer to the size it
// returns: 10 bytes become 74, and 12 if it returns 12.
void mutateBlindly(Bytes& bytes) {
    constexpr size_t kGrowth = 64;
    const size_t size = bytes.size();
    bytes.resize(size + kGrowth);
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view kOption = "--target=";
    std::vector<std::string> inputs = {QUILLBY_FUZZ_REGRESSIONS};
    for (const std::string_view argument : std::span(*argv, *argc).subspan(1)) {
        if (argument.starts_with(kOption)) target = findTarget(argument.substr(kOption.size()));
        // An absolute path may be an input from outside the work folder, so it must be made
        // readable before the confinement starts, which cannot be widened later. Relative paths
        // are looked up in the work folder, which is readable anyway.
        if (argument.starts_with('/')) inputs.emplace_back(argument);
    }
    if (!target) fail("Usage: fuzzer --target=movie|script|sound|file [libFuzzer's arguments]");
    if (!confineTo(fs::path(QUILLBY_FUZZ_RUNS) / target->name, inputs)) {
        fail("This kernel cannot confine file access: it has no Landlock.");
    }
    writeSeedsAndDictionary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->run({data, size});
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    if (!target->mutate) return LLVMFuzzerMutate(data, size, maxSize);
    Bytes input(data, data + size);
    // The seed comes from libFuzzer, so the choices drawn from this generator repeat with it.
    Mutation mutation{std::minstd_rand(seed), mutateBlindly};
    target->mutate(input, mutation);
    // A mutated input may have outgrown libFuzzer's buffer: the part beyond maxSize is dropped,
    // and the number of bytes copied is the new size.
    return std::copy_n(input.begin(), std::min(input.size(), maxSize), data) - data;
}
