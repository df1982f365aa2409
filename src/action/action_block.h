// A block of decoded, fused action records. Reading a block makes no script objects, so movies can be read on any
// thread; and a block carries all that running it takes, so holding the block is enough to run it safely, whatever has
// become of the movie or the function that it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "action/value.h"
#include "foundation/flags.h"

struct _ddAction;
using ActionPtr = std::shared_ptr<_ddAction>;

/// Defined in interpreter/opcodes.h.
enum class Opcode : int16_t;

/// What a DefineFunction2 body finds in its registers, from register 1 up in this order.
enum class Preload : uint16_t { This = 0x1, Arguments = 0x4, Super = 0x10, Root = 0x40, Parent = 0x80, Global = 0x100 };

/// How the body of a function takes its arguments.
struct FunctionSignature {
    struct Parameter {
        ScriptText name;
        /// 0 for a parameter that is a named local.
        uint8_t registerNumber = 0;
    };

    std::vector<Parameter> parameters;
    /// Set for DefineFunction2: a context that runs the body has a register file of its own.
    bool ownsRegisters = false;
    uint8_t registerCount = 0;
    Flags<Preload> preload;
    /// The body mentions "arguments".
    bool needsArguments = false;
};

struct _ddActionOpcode {
    /// A name, label, path or URL.
    ScriptText text;
    /// A constant. A function definition keeps its function here from the first time that it runs.
    _ddActionValue value;
    /// The body of a function definition, until its function is made.
    ActionPtr body;
    /// A branch offset in records, a frame number, an argument count or a fused int.
    int32_t operand = 0;
    Opcode opcode{};
    uint8_t byteOperand = 0;
    bool breakpoint = false;
};

struct _ddAction {
    ~_ddAction();

    /// The next block of a frame or an event that has several.
    ActionPtr next;
    std::vector<_ddActionOpcode> records;
    /// Set for the body of a function.
    std::optional<FunctionSignature> function;
};

ActionPtr dd_newAction();
/// What the last holder of a block does. The rest of the chain goes too, as far as nobody else holds it.
void dd_destroyAction(_ddAction* block);
/// Appends an End record. The pointer holds until the next is appended.
_ddActionOpcode* ddAction_newOpcode(_ddAction* block);
/// Lets go of all that the record holds, and leaves an End record.
inline void dd_destroyActionOpcode(_ddActionOpcode* record) { *record = {}; }

inline const ActionPtr& dd_NextAction(const _ddAction* block) { return block->next; }
/// The records of the whole chain.
int ddAction_getLength(const _ddAction* block);

/// A run stops before a record that has a breakpoint. An index outside the block does nothing.
void ddAction_setBreakpoint(_ddAction* block, int index);
void ddAction_clearBreakpoint(_ddAction* block, int index);
/// The breakpoints of the whole chain, each as an index within its own block.
std::vector<int> ddAction_getBreakpoints(const _ddAction* block);
