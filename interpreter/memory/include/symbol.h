// Variable and function tables, the data space, scope lookup, installation of declared
// names with their storage, object sizes, struct layout and object addresses.
#pragma once

#include <cstdint>
#include <cstring>

#include "errors.h"
#include "interpreter.h"
#include "memory.h"
#include "records.h"

namespace veskor::interp {

class Interpreter;

Variable* AllocateVariable(Interpreter& in);                                     // 55 when full
FunctionRecord* InstallFunction(Interpreter& in, const FunctionRecord& record);  // 56 when full
FunctionRecord* FindFunction(Interpreter& in, std::int16_t id);
std::int16_t FunctionIndex(const Interpreter& in, const FunctionRecord* f);
// The locator a T_VARIABLE token carries: the record's index in the variable table.
std::uint16_t VariableIndex(const Interpreter& in, const Variable* v);
// Position (from the data space's start) of n new bytes; 57 when they do not fit, and
// whenever the space is exactly full.
// Inline: every call's frame is counted here.
inline std::uint16_t AllocateData(Interpreter& in, std::uint16_t n, bool zero) {
    const std::size_t size = in.areas.dataBytes;
    const std::size_t next = OffsetOf(in.ctx.NextData);
    if (next >= size || size - next < n) RaiseError(kDataSpaceExhausted);
    if (zero && n != 0) {
        auto bytes = in.memory.Bytes(in.areas.dataSelector);
        std::memset(bytes.data() + next, 0, n);
    }
    in.ctx.NextData = MakePointer(in.areas.dataSelector, static_cast<std::uint16_t>(next + n));
    return static_cast<std::uint16_t>(next);
}
// n bytes of the prototype area; 34 when it is full.
std::uint8_t* AllocatePrototype(Interpreter& in, std::size_t n);

Variable* FindInList(std::int16_t id, const VariableList& list, std::int16_t maxLevel, const Variable* stop,
                     bool wantMembers);
Variable* SearchVariable(Interpreter& in, std::int16_t id, bool wantMembers);
Variable* InstallVariable(Interpreter& in, const Variable* tmpl, VariableList* list, bool allocate, bool isParameter,
                          std::int16_t level, bool wantMembers);
void AppendToList(VariableList& list, Variable* v);
// Offsets of a list's parameters after one of them changed type (old-style declarations).
void RecomputeParameterOffsets(Interpreter& in, VariableList& list);

std::int16_t ElementCount(const Variable& v);
std::int16_t DimensionCount(const Variable& v);
bool IsArrayOfPointers(const Variable& v);
// Bytes the object occupies, as an unsigned 16-bit count in the s16; 57 beyond 64 KB.
std::int16_t ObjectSize(const Variable& v);
// Tag records and enumeration constants declared inside a body are listed with its members
// but are no part of the object: they take no room and no initialiser.
bool IsObjectMember(const Variable& m);
// Gives every member of the tag its flag and offset and the tag its size (packed).
void LayoutMembers(Variable& tag, bool isUnion);

ProgramPointer VariableAddress(Interpreter& in, const Variable& v);

}  // namespace veskor::interp
