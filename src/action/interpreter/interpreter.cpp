#include "action/interpreter/interpreter.h"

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

void pushConstant(_ddActionContext* context, _ddActionOpcode* record) {
    ddActionContext_pushValue(context, record->body ? ddAction_valueOf(record) : record->value);
}

/// The dispatch: one line for each action that does something. It is inlined into the loop, and with it the handlers
/// that the headers define.
[[gnu::always_inline]] inline void dispatch(_ddActionContext** current, _ddActionContext* context,
                                            _ddActionOpcode* record) {
    const ScriptText& text = record->text;
    const _ddActionValue& value = record->value;
    const int32_t& operand = record->operand;

    switch (record->opcode) {
        case Opcode::PushConstant: return pushConstant(context, record);
        case Opcode::PushRegister:
            return ddActionContext_pushValue(context, ddActionContext_getRegister(context, record->byteOperand));
        case Opcode::PushDuplicate: return ddActionContext_pushValue(context, ddActionStack_top(&context->stack));
        case Opcode::Pop: return ddActionStack_drop(&context->stack, 1);
        case Opcode::StackSwap: return ddAction_doStackSwap(context);
        case Opcode::StoreRegister: return ddAction_doStoreRegister(context, record->byteOperand);

        case Opcode::Add: return ddAction_doAdd(context);
        case Opcode::Subtract: return ddAction_doSubtract(context);
        case Opcode::SubtractInt: return ddAction_doSubtractInt(context, operand);
        case Opcode::SubtractDouble: return ddAction_doSubtractDouble(context, value.asDouble());
        case Opcode::Multiply: return ddAction_doMultiply(context);
        case Opcode::MultiplyInt: return ddAction_doMultiplyInt(context, operand);
        case Opcode::MultiplyDouble: return ddAction_doMultiplyDouble(context, value.asDouble());
        case Opcode::Divide: return ddAction_doDivide(context);
        case Opcode::DivideInt: return ddAction_doDivideInt(context, operand);
        case Opcode::DivideDouble: return ddAction_doDivideDouble(context, value.asDouble());
        case Opcode::Modulo: return ddAction_doModulo(context);
        case Opcode::ModuloInt: return ddAction_doModuloInt(context, operand);
        case Opcode::Increment: return ddAction_doIncrement(context);
        case Opcode::Decrement: return ddAction_doDecrement(context);
        case Opcode::Equals: return ddAction_doEquals(context);
        case Opcode::Less: return ddAction_doLess(context);
        case Opcode::And: return ddAction_doAnd(context);
        case Opcode::Or: return ddAction_doOr(context);
        case Opcode::Not: return ddAction_doNot(context);
        case Opcode::ToInteger: return ddAction_doToInteger(context);
        case Opcode::ToNumber: return ddAction_doToNumber(context);
        case Opcode::BitAnd: return ddAction_doBitAnd(context);
        case Opcode::BitOr: return ddAction_doBitOr(context);
        case Opcode::BitXor: return ddAction_doBitXor(context);
        case Opcode::BitLShift: return ddAction_doBitLShift(context);
        case Opcode::BitLShiftInt: return ddAction_doBitLShiftInt(context, operand);
        case Opcode::BitRShift: return ddAction_doBitRShift(context);
        case Opcode::BitRShiftInt: return ddAction_doBitRShiftInt(context, operand);
        case Opcode::BitURShift: return ddAction_doBitURShift(context);

        case Opcode::Add2: return ddAction_doAdd2(context);
        case Opcode::Add2Int: return ddAction_doAdd2Int(context, operand);
        case Opcode::Add2Double: return ddAction_doAdd2Double(context, value.asDouble());
        case Opcode::Add2String: return ddAction_doAdd2String(context, value);
        case Opcode::Equals2: return ddAction_doEquals2(context);
        case Opcode::Equals2Int: return ddAction_doEquals2Number(context, operand);
        case Opcode::Equals2Double: return ddAction_doEquals2Number(context, value.asDouble());
        case Opcode::Equals2String: return ddAction_doEquals2String(context, value);
        case Opcode::StrictEquals: return ddAction_doStrictEquals(context);
        case Opcode::Less2: return ddAction_doLess2(context);
        case Opcode::Less2Int: return ddAction_doLess2Number(context, operand);
        case Opcode::Less2Double: return ddAction_doLess2Number(context, value.asDouble());
        case Opcode::Less2String: return ddAction_doLess2String(context, value);
        case Opcode::Greater: return ddAction_doGreater(context);
        case Opcode::GreaterInt: return ddAction_doGreaterNumber(context, operand);
        case Opcode::GreaterDouble: return ddAction_doGreaterNumber(context, value.asDouble());
        case Opcode::GreaterString: return ddAction_doGreaterString(context, value);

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
        case Opcode::DefineLocal2Named: return ddAction_defineLocal(context, text, ddUndefValue);
        case Opcode::Delete: return ddAction_doDelete(context);
        case Opcode::Delete2: return ddAction_doDelete2(context);
        case Opcode::Delete2Named: return ddAction_deleteVariable(context, text);

        case Opcode::DefineFunction:
        case Opcode::DefineFunction2: return ddAction_doDefineFunction2(context, record);
        case Opcode::CallFunction: return ddAction_doCallFunction(current);
        case Opcode::CallFunctionNamed: return ddAction_callFunctionPopCount(current, text);
        case Opcode::CallFunctionCounted: return ddAction_callFunctionNamed(current, text, operand);
        case Opcode::CallMethod: return ddAction_doCallMethod(current);
        case Opcode::CallMethodNamed: return ddAction_callMethodNamed(current, text);
        case Opcode::NewObject: return ddAction_doNewObject(current);
        case Opcode::NewObjectNamed: return ddAction_newObjectNamed(current, text);
        case Opcode::NewMethod: return ddAction_doNewMethod(current);
        case Opcode::InitObject: return ddAction_doInitObject(context);
        case Opcode::InitArray: return ddAction_doInitArray(context);
        case Opcode::Return: return ddAction_doReturn(current);

        case Opcode::Jump: context->pc += operand; return;
        case Opcode::If: return ddAction_doIf(context, operand);
        case Opcode::IfNot: return ddAction_doIfNot(context, operand);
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

        default: return;
    }
}

/// Whether the scripts of the movie that the player had at `generation` are to end.
bool isInterrupted(const _ddPlayer* player, uint32_t generation) {
    return player->requests.has({PlayerRequest::Reload, PlayerRequest::Close}) || player->generation != generation;
}

/// Leaves a function or a With block that has run to its end.
void leaveContext(_ddActionContext** current) {
    if ((*current)->flags.has(ContextFlag::With)) {
        ddActionContext_popContext(current);
    } else {
        ddAction_doReturn(current);
    }
}

enum class RunEnd : uint8_t { Finished, Breakpoint, Cut };

RunEnd run(_ddPlayer* player, _ddActionContext** current) {
    const uint32_t generation = player->generation;
    TurnBudget& turn = ScriptTurn::budget();
    for (int budget = limits::kStepsPerRun; --budget > 0;) {
        if (turn.steps <= 0 || isInterrupted(player, generation)) break;
        --turn.steps;

        _ddActionContext* context = *current;
        _ddActionOpcode* record = context->pc;
        if (record >= context->end) {
            if (!context->next) return RunEnd::Finished;
            leaveContext(current);
            continue;
        }
        if (record->opcode == Opcode::End) return RunEnd::Finished;
        if (record->breakpoint) return RunEnd::Breakpoint;
        ++context->pc;
        if (context->skipCount > 0) [[unlikely]] {
            --context->skipCount;
        } else {
            dispatch(current, context, record);
        }
    }
    return RunEnd::Cut;
}

}  // namespace

void dd_doBytecodeAction(_ddPlayer* player, _ddActionContext** current, _ddActionOpcode* record) {
    const BusyScope busy(player);
    dispatch(current, *current, record);
}

_ddActionValue ddActionContext_execute(_ddPlayer* player, _ddActionContext** current) {
    if (!player || !*current) return ddNullValue;
    const BusyScope busy(player);
    const NativeLevel level;
    const RunEnd end = level ? run(player, current) : RunEnd::Cut;
    if (end == RunEnd::Breakpoint) return ddBreakpointValue;

    _ddActionValue result = end == RunEnd::Finished ? ddActionContext_popValue(*current) : ddNullValue;
    ddActionContext_unwind(current);
    return result;
}

void ddAction_execute(_ddPlayer* player, ActionPtr block, _ddActionObject* target) {
    if (!player || !block || !target) return;
    const BusyScope busy(player);
    const uint32_t generation = player->generation;
    _ddActionContext context(player, target);
    for (; block && !isInterrupted(player, generation) && !ScriptTurn::exhausted(); block = block->next) {
        ddActionContext_setAction(&context, block);
        ddAction_preloadRegisters(&context);
        _ddActionContext* current = &context;
        ddActionContext_execute(player, &current);
        // Nobody resumes a run that a breakpoint has stopped here.
        ddActionContext_unwind(&current);
    }
}

void ddAction_preloadRegisters(_ddActionContext* context) {
    if (!context->block || !context->block->function) return;
    const FunctionSignature& signature = *context->block->function;
    if (signature.registerCount == 0 && signature.preload.word() == 0) return;
    ddActionFunction_preloadRegisters(context, context, nullptr, static_cast<int>(signature.parameters.size()));
}
