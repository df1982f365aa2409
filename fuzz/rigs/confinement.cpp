/*
 * Confines the calling thread with Landlock. A ruleset first claims every right it handles, which
 * denies them all, and each rule then gives some back for one path and what lies below it. The
 * rules must be complete before the ruleset is enforced at the end.
 */
#include "rigs/confinement.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kReadFile = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE;
// Only for folders: Landlock refuses a rule that gives a plain file the right to list.
constexpr uint64_t kRead = kReadFile | LANDLOCK_ACCESS_FS_READ_DIR;
/// Every right of Landlock's first version. They cover opening a file to truncate it.
constexpr uint64_t kEverything = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;

/// The sanitizers read /proc.
constexpr const char* kSystemPaths[] = {
    "/usr",  "/lib",        "/lib64", "/etc/fonts", "/etc/ld.so.cache", "/etc/localtime", "/var/cache/fontconfig",
    "/proc", "/dev/urandom"};

// A path that cannot be opened gets no rule and so stays denied, which lets the list name paths
// that some systems lack.
void allow(int ruleset, const fs::path& path, uint64_t rights) {
    const landlock_path_beneath_attr rule{rights, open(path.c_str(), O_PATH | O_CLOEXEC)};
    if (rule.parent_fd < 0) return;
    syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(rule.parent_fd);
}

void allowReading(int ruleset, const fs::path& path) {
    allow(ruleset, path, fs::is_directory(path) ? kRead : kReadFile);
}

}  // namespace

bool confineTo(const std::string& workFolder, std::span<const std::string> readable) {
    // The folder must exist before a rule can name it. Its path must be absolute, since it is used
    // again after the current folder has changed.
    fs::create_directories(workFolder);
    fs::current_path(workFolder);
    setenv("TMPDIR", workFolder.c_str(), 1);

    landlock_ruleset_attr handled{};
    handled.handled_access_fs = kEverything;
    const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &handled, sizeof handled, 0));
    if (ruleset < 0) return false;
    allow(ruleset, workFolder, kEverything);
    // The folder above the program's own: for /build/fuzz/fuzzer that is /build.
    allowReading(ruleset, fs::read_symlink("/proc/self/exe").parent_path().parent_path());
    allowReading(ruleset, QUILLBY_FIXTURES);
    for (const char* path : kSystemPaths) allowReading(ruleset, path);
    for (const std::string& path : readable) allowReading(ruleset, path);

    // Without special privileges the kernel enforces a ruleset only after no_new_privs is set, so
    // the order matters.
    const bool confined =
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return confined;
}
