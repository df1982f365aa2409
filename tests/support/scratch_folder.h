#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A fresh temporary folder that is removed, with all that is in it, at the end of its scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& root() const { return root_; }
    std::string path(std::string_view name) const { return root_ + '/' + std::string(name); }

    /// Writes a file into the folder and answers its path.
    std::string write(std::string_view name, std::span<const uint8_t> bytes) const;

private:
    std::string root_;
};

/// The bytes of a file; none when it cannot be read.
std::vector<uint8_t> fileBytes(const std::string& path);

/// The path of a file in tests/fixtures.
std::string fixturePath(std::string_view name);
