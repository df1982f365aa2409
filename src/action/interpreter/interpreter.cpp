/*
 * Runs decoded action records. The loop alternates between a tight batch of simple actions, which
 * touch only the context's stack and registers, and one other step, which may run scripts, change
 * the chain of contexts or end the run. Each record belongs to one half of the dispatch, except a
 * few that the simple half may decline and the other half then takes from the start. Steps are
 * charged both to the run and to a budget that nested runs share. ddAction_execute runs a chain of
 * blocks on a target, ddActionContext_execute runs a prepared context and fetches its result, and
 * dd_doBytecodeAction performs a single record.
 */
#include "action/interpreter/interpreter.h"

#include <algorithm>

#include "action/classes/movie_clip_class.h"
#include "action/function.h"
#include "action/interpreter/call_actions.h"
#include "action/interpreter/clip_actions.h"
#include "action/interpreter/control_actions.h"
#include "action/interpreter/numeric_actions.h"
#include "action/interpreter/opcodes.h"
#include "action/interpreter/string_actions.h"
#include "action/interpreter/typed_actions.h"
#include "action/interpreter/variable_actions.h"
#include "action/script_turn.h"
#include "player/player.h"

namespace {

// The dispatch has one line for each action that does something. Both halves are inlined into the loop, and with them
// the handlers that the headers define.

/// The actions that run no script and change nothing but the context's stack and registers. Answers the record to run
/// next; null, having done nothing, for any other action and for the cases of Add2 and of a read that are not so
/// simple.
[[gnu::always_inline]] inline _ddActionOpcode* doSimpleAction(_ddActionContext* context, _ddActionOpcode* record) {
    switch (record->opcode) {
        // A body is still there only until the function constant is first used; ddAction_valueOf
        // then turns it into a value that later passes copy.
        case Opcode::PushConstant: pushCopy(context, record->body ? ddAction_valueOf(record) : record->value); break;
        case Opcode::PushRegister: pushCopy(context, ddActionContext_getRegister(context, record->byteOperand)); break;
        case Opcode::PushDuplicate: pushCopy(context, ddActionStack_top(&context->stack)); break;
        case Opcode::Pop: ddActionStack_drop(&context->stack, 1); break;
        case Opcode::StackSwap: ddAction_doStackSwap(context); break;
        case Opcode::StoreRegister: ddAction_doStoreRegister(context, record->byteOperand); break;

        case Opcode::Add: ddAction_doAdd(context); break;
        case Opcode::Subtract: ddAction_doSubtract(context); break;
        // The Int forms find their constant in `operand`, the Double forms in the record's value.
        case Opcode::SubtractInt: ddAction_doSubtractInt(context, record->operand); break;
        case Opcode::SubtractDouble: ddAction_doSubtractDouble(context, record->value.asDouble()); break;
        case Opcode::Multiply: ddAction_doMultiply(context); break;
        case Opcode::MultiplyInt: ddAction_doMultiplyInt(context, record->operand); break;
        case Opcode::MultiplyDouble: ddAction_doMultiplyDouble(context, record->value.asDouble()); break;
        case Opcode::Divide: ddAction_doDivide(context); break;
        case Opcode::DivideInt: ddAction_doDivideInt(context, record->operand); break;
        case Opcode::DivideDouble: ddAction_doDivideDouble(context, record->value.asDouble()); break;
        case Opcode::Modulo: ddAction_doModulo(context); break;
        case Opcode::ModuloInt: ddAction_doModuloInt(context, record->operand); break;
        case Opcode::Increment: ddAction_doIncrement(context); break;
        case Opcode::Decrement: ddAction_doDecrement(context); break;
        case Opcode::Equals: ddAction_doEquals(context); break;
        case Opcode::Less: ddAction_doLess(context); break;
        case Opcode::And: ddAction_doAnd(context); break;
        case Opcode::Or: ddAction_doOr(context); break;
        case Opcode::Not: ddAction_doNot(context); break;
        case Opcode::ToInteger: ddAction_doToInteger(context); break;
        case Opcode::ToNumber: ddAction_doToNumber(context); break;
        case Opcode::BitAnd: ddAction_doBitAnd(context); break;
        case Opcode::BitOr: ddAction_doBitOr(context); break;
        case Opcode::BitXor: ddAction_doBitXor(context); break;
        case Opcode::BitLShift: ddAction_doBitLShift(context); break;
        case Opcode::BitLShiftInt: ddAction_doBitLShiftInt(context, record->operand); break;
        case Opcode::BitRShift: ddAction_doBitRShift(context); break;
        case Opcode::BitRShiftInt: ddAction_doBitRShiftInt(context, record->operand); break;
        case Opcode::BitURShift: ddAction_doBitURShift(context); break;

        // A refusal must leave the stack untouched, because doOtherAction then runs the same
        // record again through ddAction_doAdd2.
        case Opcode::Add2: return addNumbers(context) ? record + 1 : nullptr;
        case Opcode::Add2Int: ddAction_doAdd2Int(context, record->operand); break;
        case Opcode::Add2Double: ddAction_doAdd2Double(context, record->value.asDouble()); break;
        case Opcode::Equals2Int: ddAction_doEquals2Number(context, record->operand); break;
        case Opcode::Equals2Double: ddAction_doEquals2Number(context, record->value.asDouble()); break;
        case Opcode::StrictEquals: ddAction_doStrictEquals(context); break;
        case Opcode::Less2: ddAction_doLess2(context); break;
        case Opcode::Less2Int: ddAction_doLess2Number(context, record->operand); break;
        case Opcode::Less2Double: ddAction_doLess2Number(context, record->value.asDouble()); break;
        case Opcode::Less2String: ddAction_doLess2String(context, record->value); break;
        case Opcode::Greater: ddAction_doGreater(context); break;
        case Opcode::GreaterInt: ddAction_doGreaterNumber(context, record->operand); break;
        case Opcode::GreaterDouble: ddAction_doGreaterNumber(context, record->value.asDouble()); break;
        case Opcode::GreaterString: ddAction_doGreaterString(context, record->value); break;

        // These two reads answer only what can be had without running a script. Otherwise the same
        // record goes to ddAction_pushVariable or ddAction_pushMember.
        case Opcode::GetVariableNamed: return pushPeekedVariable(context, record->text) ? record + 1 : nullptr;
        case Opcode::GetMemberNamed: return pushPeekedMember(context, record->text) ? record + 1 : nullptr;

        // Distances count from the following record. At record 5 an operand of 3 leads to 9, one
        // of 0 to 6, and one of -1 back to 5 itself.
        case Opcode::Jump: return record + 1 + record->operand;
        case Opcode::If: return record + 1 + ddAction_doIf(context, record->operand);
        case Opcode::IfNot: return record + 1 + ddAction_doIfNot(context, record->operand);

        // The pc has not moved, so the caller still finds this record there.
        default: return nullptr;
    }
    return record + 1;
}

// The half of the dispatch for actions that may run scripts or reach beyond the context. The pc
// must already be past `record`, since calls and With blocks resume from it. Handlers that may
// push or pop contexts take `current`; the rest take the context alone.
[[gnu::always_inline]] inline void doOtherAction(_ddActionContext** current, _ddActionContext* context,
                                                 _ddActionOpcode* record) {
    const ScriptText& text = record->text;
    const _ddActionValue& value = record->value;
    const int32_t& operand = record->operand;

    switch (record->opcode) {
        // Reached when addNumbers has declined the operands.
        case Opcode::Add2: return ddAction_doAdd2(context);
        case Opcode::Add2String: return ddAction_doAdd2String(context, value);
        case Opcode::Equals2: return ddAction_doEquals2(context);
        case Opcode::Equals2String: return ddAction_doEquals2String(context, value);
        case Opcode::StringEquals: return ddAction_doStringEquals(context);
        case Opcode::StringLess: return ddAction_doStringLess(context);
        case Opcode::StringAdd: return ddAction_doStringAdd(context);
        case Opcode::StringLength: return ddAction_doStringLength(context);
        case Opcode::StringExtract: return ddAction_doStringExtract(context);
        case Opcode::CharToAscii: return ddAction_doCharToAscii(context);
        case Opcode::AsciiToChar: return ddAction_doAsciiToChar(context);
        case Opcode::ToString: return ddAction_doToString(context);
        case Opcode::TypeOf: return ddAction_doTypeOf(context);

        case Opcode::GetVariable: return ddAction_doGetVariable(context);
        case Opcode::GetVariableNamed: return ddAction_pushVariable(context, text);
        case Opcode::SetVariable: return ddAction_doSetVariable(context);
        case Opcode::SetVariableConst: return ddAction_setVariable(context, text, value);
        case Opcode::GetMember: return ddAction_doGetMember(context);
        case Opcode::GetMemberNamed: return ddAction_pushMember(context, text);
        case Opcode::SetMember: return ddAction_doSetMember(context);
        case Opcode::SetMemberConst: return ddAction_doSetMemberConst(context, text, value);
        case Opcode::DefineLocal: return ddAction_doDefineLocal(context);
        case Opcode::DefineLocalConst: return ddAction_defineLocal(context, text, value);
        case Opcode::DefineLocal2: return ddAction_doDefineLocal2(context);
        // A declaration without a value defines the local as undefined.
        case Opcode::DefineLocal2Named: return ddAction_defineLocal(context, text, ddUndefValue);
        case Opcode::Delete: return ddAction_doDelete(context);
        case Opcode::Delete2: return ddAction_doDelete2(context);
        case Opcode::Delete2Named: return ddAction_deleteVariable(context, text);

        case Opcode::DefineFunction:
        case Opcode::DefineFunction2: return ddAction_doDefineFunction2(context, record);
        case Opcode::CallFunction: return ddAction_doCallFunction(current);
        case Opcode::CallFunctionNamed: return ddAction_callFunctionPopCount(current, text);
        // Both name and count come with the record, so only the arguments are on the stack.
        case Opcode::CallFunctionCounted: return ddAction_callFunctionNamed(current, text, operand);
        case Opcode::CallMethod: return ddAction_doCallMethod(current);
        case Opcode::CallMethodNamed: return ddAction_callMethodNamed(current, text);
        case Opcode::NewObject: return ddAction_doNewObject(current);
        case Opcode::NewObjectNamed: return ddAction_newObjectNamed(current, text);
        case Opcode::NewMethod: return ddAction_doNewMethod(current);
        case Opcode::InitObject: return ddAction_doInitObject(context);
        case Opcode::InitArray: return ddAction_doInitArray(context);
        case Opcode::Return: return ddAction_doReturn(current);

        case Opcode::With: return ddAction_doWith(current, operand);
        case Opcode::SetTarget: return ddAction_doSetTarget(context, text);
        case Opcode::SetTarget2: return ddAction_doSetTarget2(context);
        case Opcode::Enumerate: return ddAction_doEnumerate(context);
        case Opcode::Enumerate2: return ddAction_doEnumerate2(context);
        case Opcode::Trace: return ddAction_doTrace(context);
        case Opcode::GetTime: return ddAction_doGetTime(context);
        case Opcode::RandomNumber: return ddAction_doRandomNumber(context);

        case Opcode::Play: return ddAction_callClipMember(context, ddActionMovieClip_play);
        case Opcode::Stop: return ddAction_callClipMember(context, ddActionMovieClip_stop);
        case Opcode::NextFrame: return ddAction_callClipMember(context, ddActionMovieClip_nextFrame);
        case Opcode::PrevFrame: return ddAction_callClipMember(context, ddActionMovieClip_prevFrame);
        case Opcode::GotoFrame: return ddAction_doGotoFrame(context, operand);
        case Opcode::GotoFrame2: return ddAction_doGotoFrame2(context, record->byteOperand != 0);
        // The last argument tells whether to play on; a jump to a label stops there.
        case Opcode::GoToLabel: return ddActionMovieClip_gotoFrameLabel(context, context->scope.get(), text, false);
        case Opcode::WaitForFrame: return ddAction_doWaitForFrame(context, record);
        case Opcode::Call: return ddAction_doCall(context);
        case Opcode::CallNamed: return ddAction_callFrame(context, text);
        case Opcode::GetProperty: return ddAction_doGetProperty(context);
        case Opcode::SetProperty: return ddAction_doSetProperty(context);
        case Opcode::CloneSprite: return ddAction_doCloneSprite(context);
        case Opcode::RemoveSprite: return ddAction_doRemoveSprite(context);
        case Opcode::StartDrag: return ddAction_doStartDrag(context);
        case Opcode::EndDrag: return ddPlayer_stopDrag(context->player);
        case Opcode::GetURL: return ddAction_doGetURL(context, record);
        case Opcode::GetURL2: return ddAction_doGetURL2(context, record->byteOperand);

        // An action without a line in either half is passed over, as the pc has already moved on.
        default: return;
    }
}

/// Whether the scripts of the movie that the player had at `generation` are to end.
bool isInterrupted(const _ddPlayer* player, uint32_t generation) {
    // Callers note the generation before they run a script and compare it afterwards, so a change
    // of movie during the run is noticed even when no request is pending any more.
    return player->requests.has({PlayerRequest::Reload, PlayerRequest::Close}) || player->generation != generation;
}

/// Runs simple actions for as long as they follow each other, at most `allowed` of them, and answers how many. Nothing
/// else can happen meanwhile, so the pc and the count stay in the processor's registers.
[[gnu::always_inline]] inline int runSimpleActions(_ddActionContext* context, int allowed) {
    // Records to be skipped must not run, so they are left to takeOtherStep. One test is enough,
    // because the count is set by WaitForFrame, which is no simple action.
    if (context->skipCount > 0) return 0;
    _ddActionOpcode* pc = context->pc;
    // Must start above 0: the test for 0 comes after the first action. run() sees to that.
    int left = allowed;
    // A breakpoint ends the batch in front of its record, and takeOtherStep then reports it.
    while (pc < context->end && !pc->breakpoint) {
        _ddActionOpcode* next = doSimpleAction(context, pc);
        if (!next) break;
        pc = next;
        if (--left == 0) break;
    }
    // Written back before returning, since takeOtherStep reads the pc from the context.
    context->pc = pc;
    return allowed - left;
}

// How a step or a run has ended. Running lets the loop go on. Finished means that a result may be
// popped from the current context. Breakpoint leaves the contexts in place, and Cut stands for a
// run that was interrupted, ran out of steps or was refused a level.
enum class RunState : uint8_t { Running, Finished, Breakpoint, Cut };

/// The step that no simple action has taken.
[[gnu::always_inline]] inline RunState takeOtherStep(_ddActionContext** current, _ddActionContext* context) {
    if (_ddActionOpcode* record = context->pc; record < context->end) {
        // End finishes the whole run, whichever context is current. It is tested before the skip
        // count, so skipping cannot pass it.
        if (record->opcode == Opcode::End) return RunState::Finished;
        // The pc stays on the record, which has not run yet.
        if (record->breakpoint) return RunState::Breakpoint;
        // Moved before the action runs, because ddAction_doWith adds the body length to it and a
        // caller resumes from it after a call.
        ++context->pc;
        if (context->skipCount > 0) {
            // A skipped record still costs a step, and a branch among them is not followed.
            --context->skipCount;
        } else {
            doOtherAction(current, context, record);
        }
    } else if (!context->next) {
        // The outermost context has run off its end, or ddAction_doReturn has set its pc there.
        return RunState::Finished;
    } else if (context->flags.has(ContextFlag::With)) {
        // The enclosing pc was moved past the body when the With began, so dropping the context is
        // enough.
        ddActionContext_popContext(current);
    } else {
        // A function that ends without a Return is left in the same way, so a constructor still
        // yields its object.
        ddAction_doReturn(current);
    }
    return RunState::Running;
}

// Repeats a batch of simple actions and one other step until the run ends. Flattening puts the
// handlers that can be inlined into this one function, and keeping it out of line gives its
// callers a single copy.
[[gnu::flatten, gnu::noinline]] RunState run(_ddPlayer* player, _ddActionContext** current) {
    const uint32_t generation = player->generation;
    TurnBudget& turn = ScriptTurn::budget();
    for (int budget = limits::kStepsPerRun - 1; !isInterrupted(player, generation);) {
        // Worked out anew in each round, since a nested run started by the last step has drawn on
        // the same turn budget, though it has a run budget of its own.
        const int allowed = std::min(budget, turn.steps);
        if (allowed <= 0) break;

        // Fetched again each round, because the last step may have pushed or popped a context.
        _ddActionContext* context = *current;
        // The extra one pays for the other step. With 100 allowed, 99 simple actions make 100 and
        // the other step is taken; 100 simple actions make 101, and the run is cut before it.
        const int steps = runSimpleActions(context, allowed) + 1;
        budget -= steps;
        // Charged before the other step, so a run nested in it sees what is really left.
        turn.steps -= steps;
        if (steps > allowed) break;
        if (const RunState state = takeOtherStep(current, context); state != RunState::Running) return state;
    }
    return RunState::Cut;
}

}  // namespace

void dd_doBytecodeAction(_ddPlayer* player, _ddActionContext** current, _ddActionOpcode* record) {
    const BusyScope busy(player);
    // The caller has already moved the pc past the record, so only the extra distance is added: 0
    // for most actions, and 3 for a jump with an operand of 3. Nothing is charged to a budget
    // here.
    if (const _ddActionOpcode* next = doSimpleAction(*current, record)) {
        (*current)->pc += next - (record + 1);
    } else {
        doOtherAction(current, *current, record);
    }
}

_ddActionValue ddActionContext_execute(_ddPlayer* player, _ddActionContext** current) {
    if (!player || !*current) return ddNullValue;
    const BusyScope busy(player);
    const NativeLevel level;
    // When no further level is granted, nothing runs and the contexts are unwound as after any
    // cut.
    const RunState end = level ? run(player, current) : RunState::Cut;
    // Returns without unwinding, so the chain of contexts is still there for a caller that wants
    // to resume.
    if (end == RunState::Breakpoint) return ddBreakpointValue;

    // Popped before the unwinding, which may remove the context that holds it. A cut run gives
    // null whatever is on its stack.
    _ddActionValue result = end == RunState::Finished ? ddActionContext_popValue(*current) : ddNullValue;
    ddActionContext_unwind(current);
    return result;
}

void ddAction_execute(_ddPlayer* player, ActionPtr block, _ddActionObject* target) {
    if (!player || !block || !target) return;
    const BusyScope busy(player);
    const uint32_t generation = player->generation;
    // One context serves the whole chain of blocks; ddActionContext_setAction points it at each in
    // turn, and the registers are preloaded afresh.
    _ddActionContext context(player, target);
    // Between blocks, an interruption or a spent turn ends the chain. A block that merely used up
    // its own run budget does not, and the next one starts with a full one.
    for (; block && !isInterrupted(player, generation) && !ScriptTurn::exhausted(); block = block->next) {
        ddActionContext_setAction(&context, block);
        ddAction_preloadRegisters(&context);
        // Set anew for each block, so that a run starts from the outermost context whatever the
        // last one left on top.
        _ddActionContext* current = &context;
        ddActionContext_execute(player, &current);
        // Nobody resumes a run that a breakpoint has stopped here.
        ddActionContext_unwind(&current);
    }
}

void ddAction_preloadRegisters(_ddActionContext* context) {
    // Only the block of a function body has a signature. Other blocks have nothing to preload.
    if (!context->block || !context->block->function) return;
    const FunctionSignature& signature = *context->block->function;
    if (signature.registerCount == 0 && signature.preload.word() == 0) return;
    // No call lies behind this start: the same context is passed twice, and the count is that of
    // the declared parameters because none was popped from a stack.
    ddActionFunction_preloadRegisters(context, context, nullptr, static_cast<int>(signature.parameters.size()));
}
