#pragma once

// The instruction set of the pattern machine. A compiled pattern is a flat
// list of these; index 0 is the entry point. Every instruction carries one
// operand whose meaning depends on the type: an instruction index, a
// character code, a match-group number or a memory-slot number.

#include <cstdint>

enum class PatternOp : std::uint8_t {
    Nop,              // no effect; also holds the bounds of a set item
    Symbol,           // operand: character code
    AnyChar,
    EndOfText,
    InSet,            // operand: index after the set's bound pairs
    NotInSet,         // operand: index after the set's bound pairs
    Jump,             // operand: instruction index
    Call,             // operand: instruction index; pushes the next index
    Return,           // pops an instruction index, the same as failing
    PushPos,
    PopPos,
    PushSlot,         // operand: slot
    PopSlot,          // operand: slot
    StorePos,         // operand: slot
    StoreStack,       // operand: slot
    LoadPos,          // operand: slot
    LoadStack,        // operand: slot
    FailIfNoProgress, // operand: slot
    GroupStart,       // operand: match group
    GroupEnd,         // operand: match group
    PushGroup,        // operand: match group
    PopGroup,         // operand: match group
    BackRef,          // operand: match group
    Restart,
    Stop,
    Succeed,
};

struct PatternInstruction {
    PatternOp op = PatternOp::Nop;
    std::int32_t operand = 0;

    bool operator==(const PatternInstruction &) const = default;
};
