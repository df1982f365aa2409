/*
 * Keeps the chain of contexts in which scripts run, and the locals that each of them lends to its
 * scope object. A call pushes a context with ddActionContext_pushContext, points it at a block
 * with ddActionContext_setAction and then adds locals; popping passes it through `finish`, which
 * takes the locals out of the scope tables and drops the values. ddActionContext_init fills in
 * only the player, registers, scope and super, so it counts on `finish` having cleared the rest.
 * Locals are told apart by a serial from one counter that all contexts share.
 */
#include "action/context.h"

#include <string>

#include "action/script_turn.h"
#include "player/player.h"

namespace {

/// A register file up to this size is part of the price of a call.
constexpr size_t kFreeRegisters = 16;

/// Scripts run under the engine lock.
uint32_t lastLocalSerial = 0;

std::span<_ddActionValue> globalRegistersOf(_ddPlayer* player) {
    return player ? std::span<_ddActionValue>(player->registers) : std::span<_ddActionValue>();
}

/// Lets go of everything, and leaves the context as a new one is but for its storage and its links.
void finish(_ddActionContext* context) noexcept {
    context->ownRegisters.clear();
    ddActionLocals_clear(&context->locals);
    ddActionStack_clear(&context->stack);
    context->scope = nullptr;
    context->super = nullptr;
    context->initialTarget = nullptr;
    context->label = {};
    context->block.reset();
    context->pc = context->end = nullptr;
    context->skipCount = context->depth = context->localCounter = 0;
    context->flags = {};
    context->isConstructor = false;
}

}  // namespace

void ddActionLocals_push(_ddActionLocals* locals, _ddActionObject* owner, _ddActionHashEntry* entry) {
    // Zero is skipped when the counter wraps, so no local gets the serial 0: after 4294967295
    // comes 1.
    if (++lastLocalSerial == 0) ++lastLocalSerial;
    entry->localSerial = lastLocalSerial;
    locals->entries.push_back({owner, entry->hash, entry->localSerial});
}

void ddActionLocals_addLocal_flags(_ddActionLocals* locals, _ddActionObject* scope, const ScriptText& name,
                                   _ddActionValue value, PropertyFlags flags) {
    if (!scope) return;
    std::unique_ptr<_ddActionHashEntry> entry;
    if (locals->spare.empty()) {
        entry = std::make_unique<_ddActionHashEntry>();
    } else {
        entry = std::move(locals->spare.back());
        locals->spare.pop_back();
    }
    entry->name = name;
    entry->hash = name.hash();
    entry->flags = flags;
    entry->value = std::move(value);
    // The local is recorded while `entry` still owns the object; the move into the table below
    // leaves it null.
    ddActionLocals_push(locals, scope, entry.get());
    // Room for every entry to come back, so that ending the context allocates nothing.
    locals->spare.reserve(locals->entries.capacity());
    ddActionHash_addEntry(&scope->properties, std::move(entry));
}

void ddActionLocals_clear(_ddActionLocals* locals) noexcept {
    for (; !locals->entries.empty(); locals->entries.pop_back()) {
        const _ddActionLocals::Local& local = locals->entries.back();
        auto entry = ddActionHash_takeLocal(&local.owner->properties, local.hash, local.serial);
        // An entry that a script has deleted comes back null and is skipped. The capacity test
        // keeps push_back from allocating, which could throw in a noexcept function; an entry
        // without room is freed.
        if (!entry || locals->spare.size() == locals->spare.capacity()) continue;
        // A spare would otherwise hold on to the old value until its next use.
        entry->value = ddNullValue;
        locals->spare.push_back(std::move(entry));
    }
}

_ddActionContext::_ddActionContext(_ddPlayer* player, _ddActionObject* scope) {
    ddActionContext_init(this, player, scope);
}

_ddActionContext::~_ddActionContext() {
    // The innermost goes first, so that locals leave in order and no destructor has another one to call.
    _ddActionContext* last = this;
    while (last->inner) last = last->inner.get();
    // With contexts A, B and C, `last` starts at C; B then frees C, A frees B, and `finish`
    // handles A itself.
    while (last != this) {
        last = last->next;
        last->inner.reset();
    }
    finish(this);
}

void dd_destroyActionContext(_ddActionContext* context) { delete context; }

ContextPtr dd_newActionContext(_ddPlayer* player, _ddActionObject* scope) {
    return ContextPtr(new _ddActionContext(player, scope));
}

void ddActionContext_init(_ddActionContext* context, _ddPlayer* player, _ddActionObject* scope) {
    context->player = player;
    context->registers = globalRegistersOf(player);
    context->scope = scope;
    context->initialTarget = scope;
    if (scope) context->super = scope->prototype;
}

void ddActionContext_setAction(_ddActionContext* context, ActionPtr block) {
    context->block = std::move(block);
    _ddAction* action = context->block.get();
    context->pc = action ? action->records.data() : nullptr;
    context->end = action ? context->pc + action->records.size() : nullptr;
    if (!action || !action->function || !action->function->ownsRegisters) return;

    const size_t count = action->function->registerCount;
    // A file of 16 registers costs nothing extra; one of 17 is charged 17.
    if (count > kFreeRegisters) ScriptTurn::charge(count);
    context->flags.set(ContextFlag::OwnsRegisters);
    // Clearing before the resize makes every register start out null instead of with a value from
    // an earlier block. The span is set last because resizing can move the storage.
    context->ownRegisters.clear();
    context->ownRegisters.resize(count);
    context->registers = context->ownRegisters;
}

_ddActionContext* ddActionContext_pushContext(_ddActionContext** current, _ddActionObject* scope) {
    _ddActionContext* outer = *current;
    if (!outer->inner) {
        ScriptTurn::chargeBytes(sizeof(_ddActionContext));
        outer->inner = std::make_unique<_ddActionContext>();
        outer->inner->next = outer;
    }
    ddActionContext_init(outer->inner.get(), outer->player, scope);
    return *current = outer->inner.get();
}

void ddActionContext_pushValueContext(_ddActionContext** current, _ddActionObject* object) {
    const _ddActionContext* outer = *current;
    _ddActionContext* context = ddActionContext_pushContext(current, object);
    context->block = outer->block;
    // These are copies: popContext does not hand the position back, so the outer pc stays where it
    // was at the push.
    context->pc = outer->pc;
    context->end = outer->end;
    context->registers = outer->registers;
    context->depth = outer->depth + 1;
}

void ddActionContext_popContext(_ddActionContext** current) noexcept {
    // `*current` moves on before `finish` runs, so the outer context is already current when the
    // values go. The operand stack is cleared as well: a result has to be taken off before the
    // pop.
    if ((*current)->next) finish(std::exchange(*current, (*current)->next));
}

void ddActionContext_unwind(_ddActionContext** current) noexcept {
    while ((*current)->next) ddActionContext_popContext(current);
}

void ddActionContext_addLocal_noName(_ddActionContext* context, _ddActionValue value) {
    const std::string name = "_loc" + std::to_string(context->localCounter++);
    ddActionContext_addLocal(context, ScriptText(name), std::move(value));
}
