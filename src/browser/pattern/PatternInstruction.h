#pragma once

// The instruction set of compiled whitelist patterns.

#include <cstdint>

enum class PatternOp : std::uint8_t {
    Nop,
    Symbol,
    AnyChar,
    EndOfText,
    InSet,
    NotInSet,
    Jump,
    Call,
    Return,
    PushPos,
    PopPos,
    PushSlot,
    PopSlot,
    StorePos,
    StoreStack,
    LoadPos,
    LoadStack,
    FailIfNoProgress,
    GroupStart,
    GroupEnd,
    PushGroup,
    PopGroup,
    BackRef,
    Restart,
    Stop,
    Succeed,
};

// One instruction: a type and one operand (an instruction index, a character
// code, a match-group number or a memory-slot number, by type).
struct PatternInstruction {
    PatternOp op = PatternOp::Nop;
    std::int32_t operand = 0;

    friend bool operator==(const PatternInstruction &, const PatternInstruction &) = default;
};
