// Movies, images and data files are read, written and looked for through the host, never with our own file calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/holders.h"

enum class FileType { kMovie = 1, kVideo, kImage, kOther };

/// A path and the type that its extension gives it.
class FileIO {
public:
    explicit FileIO(const char* path = nullptr) { Path(path); }
    explicit FileIO(const std::string& path) : FileIO(path.c_str()) {}
    explicit FileIO(std::string_view path) : FileIO(std::string(path)) {}

    /// A null path changes nothing.
    void Path(const char* path);
    /// Goes by the last extension, or by the one before a final ".pet".
    void InitFileType(const char* path);

    FileType Type() const noexcept { return type_; }
    /// The bytes that the last ReadFile gave.
    int Size() const noexcept { return size_; }

    /// The whole file; empty when the host does not have it.
    std::vector<uint8_t> ReadFile();
    /// The whole file, which may be empty; nothing when the host does not have it or no path is kept.
    std::optional<std::vector<uint8_t>> ReadFileIfPresent();
    bool WriteFile(std::span<const uint8_t> bytes) const;

    /// Both take the kept path when they are given none.
    bool IsHave(const char* path = nullptr) const;
    MallocText GetWholePath(const char* name = nullptr) const;

private:
    const char* keptPath() const noexcept { return path_ ? path_->c_str() : nullptr; }

    std::optional<std::string> path_;
    int size_ = 0;
    FileType type_ = FileType::kOther;
};
