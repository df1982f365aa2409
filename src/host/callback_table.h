// The script functions that wait for the host, by name. Entries hold script values, so the table is changed and read
// under the engine lock; only IsExistCallBackFunc may be asked from any thread.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "action/value.h"
#include "foundation/PetThread/critical_section.h"

// The names that the engine and the host agree on.
inline constexpr char kPhoneCallback[] = "PhoneSysEngine";
inline constexpr char kPacketCallback[] = "PetSetUI";
inline constexpr char kUserCenterCallback[] = "PetUserCenter";
inline constexpr char kScheduleCallback[] = "RegularConnect";
inline constexpr char kWallpaperCallback[] = "LiveWallpaper";
inline constexpr char kFilesUpdatedCallback[] = "cbfilesupdated";
inline constexpr char kGestureCallback[] = "gestrueCbk";
inline constexpr char kSizeChangeCallback[] = "sizeChangeCbk";

/// A callback's name. A longer one is cut to 31 bytes, when it is stored and when it is looked up.
struct ddCallBackKey {
    ddCallBackKey() = default;
    explicit ddCallBackKey(std::string_view text) noexcept;

    // The check takes the 0 that a defaulted comparison is compared with for a null pointer.
    auto operator<=>(const ddCallBackKey&) const = default;  // NOLINT(modernize-use-nullptr)

    int32_t hash = 0;
    std::array<char, 32> name{};
};

struct ddCallBackFunc {
    _ddActionValue function;
    _ddActionValue thisObject;
    ddCallBackKey name;
};

class CCallBackManger {
public:
    /// Replaces the entry of that name. Anything but a function and an object only removes it.
    void AddCallBackFunc(std::string_view name, const _ddActionValue& function, const _ddActionValue& thisObject);
    /// The same under a name that stands for the function: a number that it keeps for as long as it is registered, and
    /// that no other function gets. None for a value that is no function.
    std::optional<std::string> AddCallBackFunc(const _ddActionValue& function, const _ddActionValue& thisObject);

    std::optional<ddCallBackFunc> GetCallBackFunc(std::string_view name) const;
    /// These two answer null when there is no entry.
    _ddActionValue GetCbkCallBackFunc(std::string_view name) const;
    _ddActionValue GetObjCallBackFunc(std::string_view name) const;
    bool IsExistCallBackFunc(std::string_view name) const;

    void DelCallBackFunc(std::string_view name);
    void DelCallBackFunc(const _ddActionValue& function);
    void DelAllCallBackFunc();

    /// Takes the entries of `source` in place of its own, and leaves that empty.
    void TakeOver(CCallBackManger& source);

private:
    using Entries = std::map<ddCallBackKey, ddCallBackFunc>;

    Entries takeEntries();
    std::string newFunctionName() const;

    /// Changed under both locks. No script value is released while crit_ is held.
    Entries entries_;
    mutable CriticalSection crit_;
    /// The names that stand for functions. Each function is kept alive by its entry.
    std::map<const Counted*, std::string> functionNames_;
};
