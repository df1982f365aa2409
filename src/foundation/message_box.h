// Dialogs, shown by the host. A modal one holds the calling thread and answers what the user chose. An asynchronous
// one returns at once, and the host later reports the button under the dialog's key.
#pragma once

#include <span>
#include <string>

#include "foundation/holders.h"

/// Which buttons a dialog has. The numbers are the host's.
enum class TCBAType : int {};

class IMessageBoxCbk {
public:
    /// On the host's thread, under the lock of the receivers: it must not wait for the engine lock.
    virtual void OnButton(int button) = 0;
    virtual ~IMessageBoxCbk() = default;
};

class CMessageBox {
public:
    explicit CMessageBox(TCBAType type) noexcept : type_(type) {}
    TCBAType Type() const noexcept { return type_; }

    static bool ShowDialog(const char* text, TCBAType type);
    /// The text that was entered or chosen; null for none.
    static MallocText ShowEditDialog(const char* text, int type);
    static MallocText ShowListQueryDialog(const char* title, const char* items);
    /// The chosen index, or -1.
    static int ShowListQueryDialog(std::span<const std::string> items, int selected);

    static bool ShowWaitingDialog(const char* text, bool cancelable);
    static bool ShowProgressDialog(const char* text, bool cancelable);
    /// `receiver` is told at most once, and lives until then or until it is forgotten.
    static bool ShowWaitingDialog1(const char* text, bool cancelable, IMessageBoxCbk* receiver);
    static bool ShowProgressDialog1(const char* text, bool cancelable, IMessageBoxCbk* receiver);
    static void SetProgressNum(int progress);
    /// Also forgets every receiver.
    static void StopWaitingDialog();

    /// Registers `receiver` and answers its key.
    static std::string addMessageBoxCbk(IMessageBoxCbk* receiver);
    /// After these two return, no thread is inside a receiver that they removed.
    static void removeMessageBoxCbk(const char* key);
    static void removeAllMessageBoxCbks();
    /// "msg_box_", then "msg_box_1", "msg_box_2" and so on.
    static std::string generateKeyStr();

    /// The host's report. An unknown key is ignored.
    static void OnMessgeBoxResponse(const char* key, int button);

private:
    TCBAType type_;
};
