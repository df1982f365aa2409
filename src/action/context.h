// The state of one running piece of script. A call or a With block pushes a context whose `next` is the one that it
// came from. Each context owns the one pushed on it and keeps its storage for the next push, so calls allocate nothing
// once warm, and the end of the outermost context, by an exception too, unwinds the whole chain.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "action/action_block.h"
#include "action/object.h"
#include "action/operand_stack.h"
#include "foundation/flags.h"
#include "foundation/holders.h"

struct _ddPlayer;

/// A local variable is an entry in the table of the scope object, where it hides any property of its name until the
/// context ends.
struct _ddActionLocals {
    struct Local {
        /// The scope object at the time: SetTarget may have changed it since.
        Ref<_ddActionObject> owner;
        /// These find the entry again, unless a script has deleted it.
        uint32_t hash = 0;
        uint32_t serial = 0;
    };

    /// Oldest first.
    std::vector<Local> entries;
    /// Entries of earlier locals, to be used again.
    std::vector<std::unique_ptr<_ddActionHashEntry>> spare;
};

/// Without a scope object there is no local.
void ddActionLocals_addLocal_flags(_ddActionLocals* locals, _ddActionObject* scope, const ScriptText& name,
                                   _ddActionValue value, PropertyFlags flags);
inline void ddActionLocals_addLocal(_ddActionLocals* locals, _ddActionObject* scope, const ScriptText& name,
                                    const _ddActionValue& value) {
    ddActionLocals_addLocal_flags(locals, scope, name, value, {});
}
inline void ddActionLocals_addLocal_noCopy(_ddActionLocals* locals, _ddActionObject* scope, const ScriptText& name,
                                           _ddActionValue&& value) {
    ddActionLocals_addLocal_flags(locals, scope, name, std::move(value), {});
}
/// Records an entry of the owner's table as a local.
void ddActionLocals_push(_ddActionLocals* locals, _ddActionObject* owner, _ddActionHashEntry* entry);
/// Takes each local out of the table that it was added to, the newest first. A permanent one stays.
void ddActionLocals_clear(_ddActionLocals* locals) noexcept;
inline void ddActionLocals_init(_ddActionLocals* locals) noexcept { ddActionLocals_clear(locals); }

enum class ContextFlag : uint8_t {
    With = 1,  ///< Names fall through to the enclosing contexts.
    OwnsRegisters = 2,
};

struct _ddActionContext {
    _ddActionContext() = default;
    /// An outermost context, as ddActionContext_init sets it up.
    _ddActionContext(_ddPlayer* player, _ddActionObject* scope);
    _ddActionContext(const _ddActionContext&) = delete;
    _ddActionContext& operator=(const _ddActionContext&) = delete;
    ~_ddActionContext();

    /// The caller or the enclosing context; null for the outermost.
    _ddActionContext* next = nullptr;
    /// Whoever runs a script keeps the player alive meanwhile.
    _ddPlayer* player = nullptr;
    _ddActionStack stack;
    /// The next record to run, and one past the last.
    _ddActionOpcode* pc = nullptr;
    _ddActionOpcode* end = nullptr;
    /// What register actions address: the own file, that of the function around a With block, or the player's 16.
    std::span<_ddActionValue> registers;
    /// Records still to be skipped for WaitForFrame.
    int skipCount = 0;
    Flags<ContextFlag> flags;
    /// A constructor runs here, and answers `this` whatever it returns.
    bool isConstructor = false;

    /// "this" and the target of names. It may be null.
    Ref<_ddActionObject> scope;
    Ref<_ddActionObject> super;
    /// The scope that the context began with, to which an empty SetTarget goes back.
    Ref<_ddActionObject> initialTarget;
    ActionPtr block;
    _ddActionLocals locals;
    std::vector<_ddActionValue> ownRegisters;
    /// A name for diagnostics.
    ScriptText label;
    /// How many With blocks lie around this one in its function or script.
    int depth = 0;
    int localCounter = 0;

    /// The context that is pushed on this one, or else the idle one that the next push will use.
    std::unique_ptr<_ddActionContext> inner;
};

void dd_destroyActionContext(_ddActionContext* context);
using ContextPtr = Owned<_ddActionContext, dd_destroyActionContext>;
ContextPtr dd_newActionContext(_ddPlayer* player, _ddActionObject* scope);

/// Sets up a context that is not in use. Its super is the scope's prototype and its registers are the player's.
void ddActionContext_init(_ddActionContext* context, _ddPlayer* player, _ddActionObject* scope);
/// Points the context at the block's first record. The body of a DefineFunction2 brings a file of null registers.
void ddActionContext_setAction(_ddActionContext* context, ActionPtr block);

/// Makes a fresh context on `scope` current, without a block, and answers it.
_ddActionContext* ddActionContext_pushContext(_ddActionContext** current, _ddActionObject* scope);
/// The same, going on in the current context's block and with its registers.
void ddActionContext_pushValueContext(_ddActionContext** current, _ddActionObject* object);
/// Ends the current context and makes its next current. The outermost is its creator's to end, and stays.
void ddActionContext_popContext(_ddActionContext** current) noexcept;
/// Pops every context above the outermost.
void ddActionContext_unwind(_ddActionContext** current) noexcept;

inline void ddActionContext_pushValue(_ddActionContext* context, _ddActionValue value) {
    ddActionStack_push(&context->stack, std::move(value));
}
inline _ddActionValue ddActionContext_popValue(_ddActionContext* context) noexcept {
    return ddActionStack_pop(&context->stack);
}

/// A register number out of range reads null and stores nothing.
inline const _ddActionValue& ddActionContext_getRegister(const _ddActionContext* context, size_t number) noexcept {
    return number < context->registers.size() ? context->registers[number] : ddNullValue;
}
inline void ddActionContext_setRegister(_ddActionContext* context, size_t number, _ddActionValue value) noexcept {
    if (number < context->registers.size()) context->registers[number] = std::move(value);
}

inline void ddActionContext_addLocal_flags(_ddActionContext* context, const ScriptText& name, _ddActionValue value,
                                           PropertyFlags flags) {
    ddActionLocals_addLocal_flags(&context->locals, context->scope.get(), name, std::move(value), flags);
}
inline void ddActionContext_addLocal(_ddActionContext* context, const ScriptText& name, _ddActionValue value) {
    ddActionContext_addLocal_flags(context, name, std::move(value), {});
}
/// Under the next of the names "_loc0", "_loc1" and so on.
void ddActionContext_addLocal_noName(_ddActionContext* context, _ddActionValue value);

inline _ddPlayer* ddContext_getPlayer(const _ddActionContext* context) noexcept { return context->player; }
inline const ActionPtr& ddActionContext_getAction(const _ddActionContext* context) noexcept { return context->block; }
/// The index in its block of the next record to run.
inline int ddActionContext_getActionOffset(const _ddActionContext* context) noexcept {
    return context->block ? static_cast<int>(context->pc - context->block->records.data()) : 0;
}
inline void ddActionContext_setLabel(_ddActionContext* context, const ScriptText& label) noexcept {
    context->label = label;
}
inline const ScriptText& ddActionContext_getLabel(const _ddActionContext* context) noexcept { return context->label; }
