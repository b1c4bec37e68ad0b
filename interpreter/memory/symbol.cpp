// Variable and function tables, data space, lookup, storage, sizes and layout.
#include "symbol.h"

#include <cstring>

#include "errors.h"
#include "interpreter.h"

namespace veskor::interp {

// Takes variable and function records from bounded tables, links variables into lists, and turns
// declarations into sizes, offsets and addresses. InstallVariable is the main path: it takes a
// record, sizes it with ObjectSize, looks for an earlier declaration, then appends it to a list
// with an offset in the data space or among the frame slots. VariableAddress later turns that
// offset into an address, picking the base by member flag, scope and Static. List order matters
// throughout: lookups run from the newest record back, while slot offsets and member layout run
// from the oldest forward.
Variable* AllocateVariable(Interpreter& in) {
    Variable* table = in.VariableTable();
    if (table == nullptr || in.ctx.NextVar == nullptr) VESKOR_ASSERT_FAILED("Ctx.NextVar != NULL", "symbol");
    if (in.ctx.NextVar >= table + in.areas.variableCount) RaiseError(kVariableSpaceExhausted);
    return in.ctx.NextVar++;
}

FunctionRecord* InstallFunction(Interpreter& in, const FunctionRecord& record) {
    // nextFunction is both the fill count and the bound of FindFunction's scan, so a record can be
    // found as soon as its slot is taken.
    if (in.areas.nextFunction >= in.areas.functionCount) RaiseError(kFunctionSpaceExhausted);
    FunctionRecord* f = in.FunctionTable() + in.areas.nextFunction++;
    *f = record;
    return f;
}

FunctionRecord* FindFunction(Interpreter& in, std::int16_t id) {
    for (std::size_t i = 0; i < in.areas.nextFunction; ++i)
        if (in.FunctionTable()[i].Id == id) return in.FunctionTable() + i;
    return nullptr;
}

std::uint16_t VariableIndex(const Interpreter& in, const Variable* v) {
    return static_cast<std::uint16_t>(v - in.areas.variables.get());
}

std::int16_t FunctionIndex(const Interpreter& in, const FunctionRecord* f) {
    return static_cast<std::int16_t>(f - in.areas.functions.get());
}

std::uint8_t* AllocatePrototype(Interpreter& in, std::size_t n) {
    auto& area = in.areas.prototypes;
    // Comparing n with the room left avoids a sum that a huge n could overflow.
    if (area.size() - in.areas.prototypeNext < n) RaiseError(kOutOfMemory);
    std::uint8_t* p = area.data() + in.areas.prototypeNext;
    in.areas.prototypeNext += n;
    return p;
}

// Searches from the newest record back, so an inner declaration hides an outer one of the same Id.
// The record at stop is itself excluded and ends the search; a null stop searches the whole list.
Variable* FindInList(std::int16_t id, const VariableList& list, std::int16_t maxLevel, const Variable* stop,
                     bool wantMembers) {
    for (Variable* v = list.last; v != nullptr; v = v->Prev) {
        if (v == stop) return nullptr;
        if (v->BlockLevel <= maxLevel && v->Id == id && v->HasMembers() == wantMembers) return v;
    }
    return nullptr;
}

Variable* SearchVariable(Interpreter& in, std::int16_t id, bool wantMembers) {
    // The order decides which name hides which: the current struct, the function being linked, the
    // running function, then the globals. For functions, the block depth keeps out variables of
    // blocks nested deeper than the current one.
    if (Variable* v = FindInList(id, in.ctx.Curstruct, 999, nullptr, wantMembers)) return v;
    if (const FunctionRecord* f = in.ctx.Linkfunction)
        if (Variable* v = FindInList(id, f->Locals, f->BlockDepth, nullptr, wantMembers)) return v;
    if (const FunctionFrame* frame = in.ctx.Curfunc; frame != nullptr && frame->Function != nullptr)
        if (Variable* v = FindInList(id, frame->Function->Locals, frame->BlockDepth, nullptr, wantMembers)) return v;
    return FindInList(id, in.globals, 0, nullptr, wantMembers);
}

void AppendToList(VariableList& list, Variable* v) {
    v->Prev = list.last;
    v->Next = nullptr;
    if (list.last != nullptr)
        list.last->Next = v;
    else
        list.first = v;
    list.last = v;
}

namespace {

bool TakesFrameSlot(const Variable& v, std::uint8_t scope) {
    return v.Scope == scope && !(v.Flags & (kTypedefFlag | kLabelFlag)) && v.Type != kEnumConstant && !v.Static;
}

// A one-byte parameter fills a two-byte slot, so a parameter declared after a single char starts
// at offset 2, not 1.
std::int16_t SlotSize(const Variable& v) {
    return v.Scope == kParameterScope && v.TotalSize == 1 ? 2 : v.TotalSize;
}

// Sum of the slots of the records before `target` in its list that share its scope.
std::int16_t SlotOffset(const VariableList& list, const Variable* target) {
    std::int32_t sum = 0;
    const Variable* v = list.first;
    for (; v != target; v = v->Next) {
        if (v == nullptr) VESKOR_ASSERT_FAILED("Thisvar != NULL", "symbol");
        if (TakesFrameSlot(*v, target->Scope)) sum += SlotSize(*v);
    }
    return static_cast<std::int16_t>(sum);
}

}  // namespace

Variable* InstallVariable(Interpreter& in, const Variable* tmpl, VariableList* list, bool allocate, bool isParameter,
                          std::int16_t level, bool wantMembers) {
    if (tmpl == nullptr) VESKOR_ASSERT_FAILED("pvar != NULL", "symbol");
    if (list == nullptr) VESKOR_ASSERT_FAILED("pvartab != NULL", "symbol");
    Variable* v = AllocateVariable(in);
    *v = *tmpl;
    v->Prev = v->Next = nullptr;
    v->TotalSize = ObjectSize(*v);
    v->BlockLevel = level;
    // An extern declaration goes to the global list with data space of its own, even when it is
    // met inside a function.
    if (v->StorageBits & kExternBit) {
        list = &in.globals;
        v->BlockLevel = 0;
        allocate = true;
    }
    if (v->Id != 0) {
        if (Variable* earlier = FindInList(v->Id, *list, 999, in.scopeFloor, wantMembers)) {
            // Both facts are read now because the new record is blanked before they are used.
            const bool newIsExtern = (v->StorageBits & kExternBit) != 0;
            const std::int16_t type = v->Type;
            *v = Variable{};
            if (earlier->Type == type) {
                if (newIsExtern) return earlier;
                // A definition after an extern of the same type takes over the earlier record and
                // its storage; clearing the bit makes a second definition an error.
                if (earlier->StorageBits & kExternBit) {
                    earlier->StorageBits = static_cast<std::uint8_t>(earlier->StorageBits & ~kExternBit);
                    return earlier;
                }
            }
            RaiseError(kAlreadyDeclared);
        }
    }
    if (allocate)
        v->Offset = static_cast<std::int16_t>(AllocateData(in, static_cast<std::uint16_t>(v->TotalSize), true));
    // SlotOffset walks the list until it meets v and compares scopes, so v must be linked and its
    // Scope set before its offset is computed.
    AppendToList(*list, v);
    if (!(v->Flags & (kLabelFlag | kTypedefFlag))) {
        v->Scope = isParameter ? kParameterScope : (list == &in.globals ? kFileScope : kLocalScope);
        if (!allocate && v->Type != kEnumConstant) v->Offset = SlotOffset(*list, v);
    }
    v->File = in.ctx.Curfile;
    v->Line = in.ctx.Curline;
    return v;
}

void RecomputeParameterOffsets(Interpreter&, VariableList& list) {
    // Going from first to last means each SlotOffset call sums sizes that this loop has already
    // refreshed.
    for (Variable* v = list.first; v != nullptr; v = v->Next) {
        if (v->Scope != kParameterScope || (v->Flags & (kLabelFlag | kTypedefFlag))) continue;
        v->TotalSize = ObjectSize(*v);
        v->Offset = SlotOffset(list, v);
    }
}

std::int16_t ElementCount(const Variable& v) {
    std::int32_t n = 1;
    for (std::int16_t d : v.Dims)
        if (d != 0) n *= d;
    return static_cast<std::int16_t>(n);
}

std::int16_t DimensionCount(const Variable& v) {
    std::int16_t n = 0;
    for (std::int16_t d : v.Dims)
        if (d != 0) ++n;
    return n;
}

bool IsArrayOfPointers(const Variable& v) {
    // PtrLevel counts one level per dimension, so any excess means pointer elements. One dimension
    // with PtrLevel 2 is an array of pointers; two dimensions with PtrLevel 2 is a plain array.
    return v.Dims[0] != 0 && DimensionCount(v) < v.PtrLevel;
}

namespace {

// Sizes are 16-bit and read as unsigned; an object beyond 64 KB can never be given storage.
std::int16_t CheckedSize(std::int64_t bytes) {
    // A size of 40000 passes and is stored as -25536; readers cast it to uint16_t to get 40000
    // back.
    if (bytes > 0xFFFF) RaiseError(kDataSpaceExhausted);
    return static_cast<std::int16_t>(bytes);
}

}  // namespace

bool IsObjectMember(const Variable& m) {
    return !(m.Flags & (kTagFlag | kTypedefFlag)) && m.Type != kEnumConstant;
}

std::int16_t ObjectSize(const Variable& v) {
    std::int64_t n = 1;
    for (std::int16_t d : v.Dims)
        if (d != 0) n *= d;
    // Three pointers take 4 * 3 = 12 bytes, whatever Size says about the type they point to.
    if (IsArrayOfPointers(v)) return CheckedSize(4 * n);
    if (v.Dims[0] != 0) return CheckedSize(static_cast<std::uint16_t>(v.Size) * n);
    if (v.PtrLevel != 0) return 4;
    return v.Size;
}

void LayoutMembers(Variable& tag, bool isUnion) {
    std::int64_t size = 0;
    for (Variable* m = tag.Members.first; m != nullptr; m = m->Next) {
        m->Flags |= kMemberFlag;
        // Tags, typedefs and enum constants may stand in the member list but add no bytes.
        const std::int64_t s = IsObjectMember(*m) ? static_cast<std::uint16_t>(ObjectSize(*m)) : 0;
        if (isUnion) {
            m->Offset = 0;
            if (s > size) size = s;
        } else {
            m->Offset = static_cast<std::int16_t>(size);
            // The mask undoes the sign of the 16-bit result, so a running size above 32767 keeps
            // growing correctly.
            size = CheckedSize(size + s) & 0xFFFF;
        }
    }
    tag.Size = static_cast<std::int16_t>(size);
}

ProgramPointer VariableAddress(Interpreter& in, const Variable& v) {
    const auto offset = static_cast<std::uint16_t>(v.Offset);
    // A member's offset is relative to its object, whose address must be on top of the value
    // stack; the item is read, not popped.
    if (v.Flags & kMemberFlag) {
        if (in.ctx.Stackptr <= 0) RaiseError(kStackUnderflow);
        return AddOffset(in.Top().Value.Pointer(), offset);
    }
    if ((v.Scope == kLocalScope || v.Scope == kParameterScope) && !v.Static) {
        const FunctionFrame* frame = in.ctx.Curfunc;
        if (frame == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "symbol");
        if (v.Scope == kParameterScope) return AddOffset(frame->FrameBase, offset);
        // Locals lie above the parameters: with ParamSize 6, a local at offset 4 is at FrameBase +
        // 10.
        return AddOffset(frame->FrameBase, static_cast<std::uint16_t>(frame->ParamSize + offset));
    }
    return AddOffset(in.DataSpaceBase(), offset);
}

}  // namespace veskor::interp
