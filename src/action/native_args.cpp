/*
 * Pops a native's arguments into a frame that keeps up to six values inline and longer lists in a
 * vector.
 */
#include "action/native_args.h"

#include "action/context.h"

NativeArgs::NativeArgs(_ddActionContext* context, int argc, int declaredCount) : context_(context), count_(argc) {
    // count_ is lowered as well, so count() matches the values really popped.
    if (declaredCount == kAnyArgumentCount) declaredCount = count_ = ddActionStack_available(&context->stack, argc);
    const auto taken = static_cast<size_t>(declaredCount);
    if (taken > kInlineValues) many_.resize(taken);
    const std::span<_ddActionValue> values(taken > kInlineValues ? many_.data() : few_.data(), taken);
    for (_ddActionValue& value : values) value = ddActionContext_popValue(context);
    values_ = values;
}
