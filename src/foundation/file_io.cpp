#include "foundation/file_io.h"

#include "foundation/ascii.h"
#include "foundation/file_system.h"
#include "foundation/host_calls.h"

namespace {

struct Extension {
    std::string_view name;
    FileType type;
};

constexpr Extension kExtensions[] = {
    {"swf", FileType::kMovie}, {"zma", FileType::kMovie}, {"avi", FileType::kVideo}, {"mp4", FileType::kVideo},
    {"flv", FileType::kVideo}, {"zmf", FileType::kVideo}, {"zmg", FileType::kVideo}, {"zmh", FileType::kVideo},
    {"png", FileType::kImage}, {"gif", FileType::kImage}, {"jpg", FileType::kImage}, {"bmp", FileType::kImage},
    {"zmb", FileType::kImage}, {"zmc", FileType::kImage}, {"zmd", FileType::kImage}, {"zme", FileType::kImage},
};

// Cuts the last extension, with its dot, off `name`. Empty when there is none.
std::string_view takeExtension(std::string_view& name) {
    const size_t dot = name.rfind('.');
    if (dot == name.npos) return {};
    const std::string_view extension = name.substr(dot + 1);
    name = name.substr(0, dot);
    return extension;
}

}  // namespace

void FileIO::Path(const char* path) {
    if (!path) return;
    path_ = std::string(path);
    InitFileType(keptPath());
}

void FileIO::InitFileType(const char* path) {
    std::string_view name = path ? path : "";
    std::string_view extension = takeExtension(name);
    if (equalsIgnoreCase(extension, "pet")) extension = takeExtension(name);
    const Extension* known = findIgnoreCase(kExtensions, extension);
    type_ = known ? known->type : FileType::kOther;
}

std::vector<uint8_t> FileIO::ReadFile() { return ReadFileIfPresent().value_or(std::vector<uint8_t>()); }

std::optional<std::vector<uint8_t>> FileIO::ReadFileIfPresent() {
    std::optional<std::vector<uint8_t>> bytes;
    if (path_) bytes = CallJavaReadFile(keptPath());
    size_ = bytes ? static_cast<int>(bytes->size()) : 0;
    return bytes;
}

bool FileIO::WriteFile(std::span<const uint8_t> bytes) const { return path_ && CallJavaWriteFile(keptPath(), bytes); }

bool FileIO::IsHave(const char* path) const {
    if (!path) path = keptPath();
    return path && CallJavaExistFile(path);
}

MallocText FileIO::GetWholePath(const char* name) const {
    return PetFileSystem::GetWholePath(name ? name : keptPath());
}
