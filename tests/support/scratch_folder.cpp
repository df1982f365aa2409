/*
 * Gives a test its own folder on disk, and reads whole files back as bytes.
 */
#include "support/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

ScratchFolder::ScratchFolder() : root_(std::filesystem::temp_directory_path() / "quillby-XXXXXX") {
    // mkdtemp puts the real name in place of the X's, so `root_` is final only from here on.
    if (!mkdtemp(root_.data())) throw std::system_error(errno, std::generic_category(), root_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::write(std::string_view name, std::span<const uint8_t> bytes) const {
    std::string target = path(name);
    std::ofstream file(target, std::ios::binary);
    // An open that failed has already set failbit, so this line throws for it.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string fixturePath(std::string_view name) { return QUILLBY_FIXTURES "/" + std::string(name); }
