// The interpreter's records: variables and their lists, function-table entries, value-stack
// items and activation records. Tables of them are fixed-size areas of one run, so the
// pointers between records stay valid for the whole run and never outlive it.
#pragma once

#include <array>
#include <cstdint>

#include "memory.h"

namespace veskor::interp {

// Type codes of records and items.
enum TypeCode : std::uint8_t {
    kVoid = 0,
    kChar = 1,
    kInt = 2,
    kLong = 3,
    kDouble = 4,
    kStruct = 5,
    kUnion = 6,
    kEnumConstant = 7,
};

// Eight payload bytes: a char, s16, s32, double or 4-byte pointer, little-endian from the
// first byte.
struct Value8 {
    std::array<std::uint8_t, 8> bytes{};

    std::int16_t Int16() const { return static_cast<std::int16_t>(GetU16(bytes.data())); }
    std::int32_t Int32() const { return static_cast<std::int32_t>(GetU32(bytes.data())); }
    std::uint32_t Uint32() const { return GetU32(bytes.data()); }
    double Double() const { return GetDouble(bytes.data()); }
    ProgramPointer Pointer() const { return GetU32(bytes.data()); }

    static Value8 FromInt16(std::int16_t v) {
        Value8 r;
        PutU16(r.bytes.data(), static_cast<std::uint16_t>(v));
        return r;
    }
    static Value8 FromInt32(std::int32_t v) {
        Value8 r;
        PutU32(r.bytes.data(), static_cast<std::uint32_t>(v));
        return r;
    }
    static Value8 FromDouble(double v) {
        Value8 r;
        PutDouble(r.bytes.data(), v);
        return r;
    }
    static Value8 FromPointer(ProgramPointer p) {
        Value8 r;
        PutU32(r.bytes.data(), p);
        return r;
    }
};

struct Variable;

struct VariableList {
    Variable* first = nullptr;
    Variable* last = nullptr;
};

// Variable.Flags
inline constexpr std::uint8_t kFunctionPointerFlag = 0x01;
inline constexpr std::uint8_t kMemberFlag = 0x02;
inline constexpr std::uint8_t kLabelFlag = 0x04;
inline constexpr std::uint8_t kTypedefFlag = 0x08;
inline constexpr std::uint8_t kTagFlag = 0x10;  // a struct or union tag, not an object
// Variable.StorageBits
inline constexpr std::uint8_t kAutoBit = 0x01;
inline constexpr std::uint8_t kRegisterBit = 0x02;
inline constexpr std::uint8_t kVolatileBit = 0x04;
inline constexpr std::uint8_t kExternBit = 0x08;
// Variable.Scope
inline constexpr std::uint8_t kFileScope = 0;
inline constexpr std::uint8_t kLocalScope = 1;
inline constexpr std::uint8_t kParameterScope = 2;

inline constexpr int kMaxDims = 4;

// Every name of the program: variable, parameter, member, tag, enumeration constant,
// typedef name or label.
struct Variable {
    std::int16_t Id = 0;
    std::uint8_t PtrLevel = 0;  // for a label: its brace depth
    std::uint8_t Flags = 0;
    std::int16_t Type = 0;
    std::int16_t Size = 0;
    std::array<std::int16_t, kMaxDims> Dims{};
    std::uint8_t ConstBits = 0;
    std::uint8_t Static = 0;
    std::uint8_t StorageBits = 0;
    std::uint8_t Scope = 0;
    std::uint8_t Unsigned = 0;
    std::uint8_t Initialised = 0;
    std::int16_t Offset = 0;  // for a label: its position in the token stream
    std::int16_t TotalSize = 0;
    std::int16_t BlockLevel = 0;
    Variable* Tag = nullptr;
    std::int16_t File = 0;
    std::int16_t Line = 0;
    std::int16_t EnumValue = 0;
    VariableList Members;
    Variable* Prev = nullptr;
    Variable* Next = nullptr;

    bool HasMembers() const { return Members.first != nullptr; }
};

struct FunctionRecord {
    std::int16_t Id = 0;
    std::uint8_t IsMain = 0;
    std::int16_t LibraryCode = 0;
    const std::uint8_t* Prototype = nullptr;  // ParameterTypes string in the prototype area
    ProgramPointer Body = 0;                  // the body's "{" in the token stream; 0 = none
    std::int16_t ReturnType = 0;
    std::uint8_t ReturnPtrLevel = 0;
    std::uint8_t ReturnUnsigned = 0;
    Variable* ReturnTag = nullptr;  // the struct or union tag of the result, when known
    std::uint8_t File = 0;
    std::int16_t Line = 0;
    std::int16_t FrameSize = 0;
    VariableList Locals;
    std::int16_t BlockDepth = 0;
};

// Activation record of a running call; lives in the engine's own call chain.
struct FunctionFrame {
    FunctionRecord* Function = nullptr;
    ProgramPointer FrameBase = 0;
    std::int16_t ParamSize = 0;
    FunctionFrame* Prev = nullptr;
    std::int16_t BlockDepth = 0;
};

struct StackItem {
    std::uint8_t Flags = 0;  // bit 0: function designator; a variable's Flags byte otherwise
    std::uint8_t Unsigned = 0;
    std::uint8_t PtrLevel = 0;
    std::uint8_t IsAddress = 0;
    std::uint8_t ConstBits = 0;
    std::uint8_t StorageBits = 0;
    std::int16_t Size = 0;
    std::uint8_t Type = 0;
    std::array<std::int16_t, kMaxDims> Dims{};
    Variable* Tag = nullptr;
    VariableList* Members = nullptr;
    Value8 Value;
};

inline constexpr std::uint8_t kDesignatorFlag = 0x01;

}  // namespace veskor::interp
