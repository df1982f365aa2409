/*
 * Passes dialog requests on to the host and routes asynchronous answers back. A dialog with a
 * receiver is first entered in a shared table, and the host gets the key of that entry, which it
 * hands back through OnMessgeBoxResponse. One lock guards both the table and the counter behind
 * the keys.
 */
#include "foundation/message_box.h"

#include <cstdint>

#include "foundation/PetThread/critical_section.h"
#include "foundation/hashtable.h"
#include "foundation/host_ui_calls.h"
#include "foundation/immortal.h"

namespace {

struct Receivers {
    CriticalSection icrit;
    CSyHashtable<char, IMessageBoxCbk> iMessageBoxMapping;
    uint32_t iKeyId = 0;
};

Receivers& receivers() {
    static Immortal<Receivers> instance;
    return *instance;
}

}  // namespace

bool CMessageBox::ShowDialog(const char* text, TCBAType type) {
    return CallJavaShowAlertDialog(text, static_cast<int>(type));
}

MallocText CMessageBox::ShowEditDialog(const char* text, int type) { return CallJavaShowEditDialog(text, type); }

MallocText CMessageBox::ShowListQueryDialog(const char* title, const char* items) {
    return CallJavaShowListQueryDialog(title, items);
}

int CMessageBox::ShowListQueryDialog(std::span<const std::string> items, int selected) {
    return CallJavaShowListQueryDialog(items, selected);
}

bool CMessageBox::ShowWaitingDialog(const char* text, bool cancelable) {
    return CallJavaShowWaitingDialog(text, cancelable);
}

bool CMessageBox::ShowProgressDialog(const char* text, bool cancelable) {
    return CallJavaShowProgressDialog(text, cancelable);
}

bool CMessageBox::ShowWaitingDialog1(const char* text, bool cancelable, IMessageBoxCbk* receiver) {
    // The receiver is in the table before the host hears of the dialog, so even an immediate
    // answer finds it. The key is a temporary whose characters last only until this call returns.
    return CallJavaShowWaitingDialogAsync(text, cancelable, addMessageBoxCbk(receiver).c_str());
}

bool CMessageBox::ShowProgressDialog1(const char* text, bool cancelable, IMessageBoxCbk* receiver) {
    return CallJavaShowProgressDialogAsync(text, cancelable, addMessageBoxCbk(receiver).c_str());
}

void CMessageBox::SetProgressNum(int progress) { CallJavaSetProgressNum(progress); }

void CMessageBox::StopWaitingDialog() {
    CallJavaStopWaitingDialog();
    removeAllMessageBoxCbks();
}

std::string CMessageBox::addMessageBoxCbk(IMessageBoxCbk* receiver) {
    const CritScope lock(receivers().icrit);
    std::string key = generateKeyStr();
    receivers().iMessageBoxMapping.Put(key.c_str(), receiver);
    return key;
}

void CMessageBox::removeMessageBoxCbk(const char* key) {
    const CritScope lock(receivers().icrit);
    receivers().iMessageBoxMapping.Remove(key);
}

void CMessageBox::removeAllMessageBoxCbks() {
    const CritScope lock(receivers().icrit);
    receivers().iMessageBoxMapping.Clear();
}

std::string CMessageBox::generateKeyStr() {
    // addMessageBoxCbk already holds this lock when it calls here, so the critical section has to
    // be re-entrant.
    const CritScope lock(receivers().icrit);
    const uint32_t number = receivers().iKeyId++;
    return number == 0 ? "msg_box_" : "msg_box_" + std::to_string(number);
}

void CMessageBox::OnMessgeBoxResponse(const char* key, int button) {
    const CritScope lock(receivers().icrit);
    // Taking the entry out before the call means that a second report with the same key finds
    // null. The lock stays held during OnButton, which makes a removal on another thread wait
    // until the receiver has returned.
    if (IMessageBoxCbk* receiver = receivers().iMessageBoxMapping.Remove(key)) receiver->OnButton(button);
}
