// Runs a target on its seeds and its regressions, or on the files that are named.
#include <cstdio>
#include <filesystem>

#include "rigs/confinement.h"
#include "support/scratch_folder.h"
#include "targets/targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const FuzzTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fputs("Usage: fuzz_replay movie|script|sound|file [FILE...]\n", stderr);
        return 2;
    }
    const bool ownInputs = argc == 2;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) files.push_back(fs::absolute(argv[i]));
    if (const fs::path folder = fs::path(QUILLBY_FUZZ_REGRESSIONS) / target->name; ownInputs && fs::exists(folder)) {
        for (const fs::path& file : fs::directory_iterator(folder)) files.push_back(file);
    }

    // The project's own inputs name no path outside their folder, so they may also run where nothing can confine them.
    if (!confineTo(fs::path(QUILLBY_FUZZ_RUNS) / target->name, files) && !ownInputs) {
        std::fputs("This kernel cannot confine file access: it has no Landlock.\n", stderr);
        return 2;
    }
    for (int index = 0; const Bytes& seed : ownInputs ? target->seeds() : std::vector<Bytes>()) {
        std::fprintf(stderr, "seed %d\n", index++);
        target->run(seed);
    }
    for (const std::string& file : files) {
        std::fprintf(stderr, "%s\n", file.c_str());
        if (!fs::is_regular_file(file)) return 2;
        target->run(fileBytes(file));
    }
}
