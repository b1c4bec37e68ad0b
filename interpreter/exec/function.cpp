// CallFunction and the built-ins of the call mechanism. A call's FunctionFrame lives in
// this C++ frame; its parameters and locals live in a region of their own from FrameBase
// (its bytes on the memory's frame stack), counted against the data space, and NextData
// goes back when the call ends.
#include "function.h"

#include <pthread.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "arithmetic.h"
#include "compiled_statement.h"
#include "declaration.h"
#include "errors.h"
#include "expression.h"
#include "interpreter.h"
#include "item_shape.h"
#include "library_functions.h"
#include "scanner.h"
#include "stack.h"
#include "statement.h"
#include "symbol.h"
#include "sys.h"
#include "tokens.h"

namespace veskor::interp {
namespace {

constexpr std::uint8_t kEndMark = 0xFF;
constexpr std::uint8_t kEllipsisMark = 0x73;
constexpr std::uint8_t kEmptyList[] = {kVoid, 0, kEndMark};

// The host stack below this address is kept for the engine's own error paths. Taken once
// per thread from the thread's stack bounds.
std::uintptr_t FindStackFloor() {
    pthread_attr_t attr;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &base, &size);
        pthread_attr_destroy(&attr);
    }
    const auto low = reinterpret_cast<std::uintptr_t>(base);
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (low == 0 || here <= low) return here > (std::uintptr_t{1} << 20) ? here - (std::uintptr_t{1} << 20) : 0;
    return low + (here - low) / 4;
}

// Constant-initialised, so that reading it needs no initialisation check per call.
thread_local std::uintptr_t stackFloor = 0;
thread_local bool stackFloorKnown = false;

std::uintptr_t StackFloor() {
    if (!stackFloorKnown) [[unlikely]] {
        stackFloor = FindStackFloor();
        stackFloorKnown = true;
    }
    return stackFloor;
}

const Variable* TagAt(const Interpreter& in, const std::uint8_t* p) {
    const std::uint32_t ref = GetU32(p);
    if (ref >= in.areas.variableCount) return nullptr;
    return const_cast<Interpreter&>(in).VariableTable() + ref;
}

// Any object pointer goes to a void * parameter, and a void * to any pointer parameter.
bool VoidPointerConversion(const StackItem& arg, std::uint8_t type, std::uint8_t level) {
    if (type == kVoid && level == 1) return IsPointer(arg) && !(arg.Flags & kDesignatorFlag);
    return level != 0 && IsVoidPointer(arg);
}

// Each argument item against the function's parameter-type string; 44 on a mismatch.
void CheckArguments(Interpreter& in, const FunctionRecord& f, std::int16_t count, std::int32_t first) {
    const std::uint8_t* p = f.Prototype != nullptr ? f.Prototype : kEmptyList;
    const bool voidList = p[0] == kVoid && p[1] == 0;
    if (count == 0 && p[0] != kEndMark && !voidList) RaiseError(kArgumentMismatch);
    std::int16_t i = 0;
    for (; p[0] != kEndMark && p[0] != kEllipsisMark && i < count; ++i) {
        const StackItem& arg = in.ItemAt(first + i);
        const std::uint8_t type = p[0];
        ++p;
        bool matches = true;
        if (type == kVoid) {
            matches = p[0] != 0;
        } else if (type >= kChar && type <= kDouble) {
            matches = arg.Type <= kDouble;
        } else if (type == kStruct || type == kUnion) {
            const Variable* tag = TagAt(in, p);
            if (tag == nullptr) VESKOR_ASSERT_FAILED("svar != NULL", "func");
            matches = arg.Type == type && arg.Tag == tag;
            p += 4;
        } else {
            RaiseError(kArgumentMismatch);
        }
        const std::uint8_t level = p[0];
        ++p;
        if ((!matches || level != arg.PtrLevel) && !VoidPointerConversion(arg, type, level))
            RaiseError(kArgumentMismatch);
    }
    if (p[0] == kEllipsisMark || (p[0] == kVoid && p[1] == 0)) return;
    if (i < count || p[0] != kEndMark) RaiseError(kArgumentMismatch);
}

// What CheckArguments reads of an argument item.
ArgumentShape ShapeOf(const StackItem& arg) {
    return ArgumentShape{arg.Type, arg.PtrLevel, static_cast<std::uint8_t>(arg.Flags & kDesignatorFlag),
                         static_cast<std::uint8_t>(arg.Dims[0] == 0 ? 1 : 0), arg.Tag};
}

// CheckArguments, passed at once when the call site's arguments have the shapes that
// passed last time.
void CheckArgumentsAt(Interpreter& in, const FunctionRecord& f, std::int16_t count, std::int32_t first,
                      CallSite* site) {
    if (site != nullptr && site->checked == &f && site->shapes.size() == static_cast<std::size_t>(count)) [[likely]] {
        const StackItem* args = &in.ItemAt(first);
        const ArgumentShape* shapes = site->shapes.data();
        std::int16_t i = 0;
        while (i < count && ShapeOf(args[i]) == shapes[i]) ++i;
        if (i == count) [[likely]]
            return;
    }
    CheckArguments(in, f, count, first);
    if (site == nullptr) return;
    site->planned = nullptr;  // made again for the new shapes
    site->checked = &f;
    site->shapes.resize(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) site->shapes[static_cast<std::size_t>(i)] = ShapeOf(in.ItemAt(first + i));
}

// The first parameter record of a function's locals (labels come first).
const Variable* FirstParameter(const FunctionRecord& f) {
    const Variable* v = f.Locals.first;
    while (v != nullptr && (v->Flags & kLabelFlag)) v = v->Next;
    return v != nullptr && v->Scope == kParameterScope ? v : nullptr;
}

const Variable* NextParameter(const Variable* v) {
    v = v->Next;
    return v != nullptr && v->Scope == kParameterScope && !(v->Flags & (kLabelFlag | kTypedefFlag)) ? v : nullptr;
}

bool IsAggregate(const StackItem& item) {
    return !IsPointer(item) && (item.Type == kStruct || item.Type == kUnion);
}

// The result as the function declares it: numbers converted to the declared arithmetic
// type and signedness; a pointer, or an integer returned for one, takes the declared
// pointer type (a void * result becomes the caller's char * or struct pointer).
void ConvertResult(Interpreter& in, const FunctionRecord& f) {
    StackItem& top = in.Top();
    if (top.Flags & kDesignatorFlag) return;
    if (f.ReturnPtrLevel == 0 && f.ReturnType >= kChar && f.ReturnType <= kDouble) {
        if (IsPointer(top) || !IsNumeric(top)) return;
        const std::uint8_t resultUnsigned = f.ReturnType != kDouble && f.ReturnUnsigned ? 1 : 0;
        if (top.Type == f.ReturnType && top.Unsigned == resultUnsigned) return;
        const auto src = ValueBytes(in, top);
        const std::int16_t size = TypeSize(f.ReturnType);
        Value8 v;
        CopyConverted(std::span(v.bytes).first(static_cast<std::size_t>(size)), src, top.Unsigned != 0);
        PopItem(in);
        PushItem(in, 0, resultUnsigned, 0, 0, size, static_cast<std::uint8_t>(f.ReturnType), nullptr, v, 0);
    } else if (f.ReturnPtrLevel > 0) {
        const bool structResult = f.ReturnType == kStruct || f.ReturnType == kUnion;
        if (IsPointer(top)) {
            if (top.Type == f.ReturnType && top.PtrLevel == f.ReturnPtrLevel && top.Dims[0] == 0 &&
                top.Unsigned == f.ReturnUnsigned && (!structResult || top.Tag == f.ReturnTag))
                return;
            if (structResult && f.ReturnTag == nullptr) return;  // a tag the head could not name
        } else if (!IsNumeric(top) || top.Type == kDouble || IsAggregate(top)) {
            return;
        }
        Variable type;
        type.Type = f.ReturnType;
        type.PtrLevel = f.ReturnPtrLevel;
        type.Unsigned = f.ReturnUnsigned;
        type.Size = TypeSize(f.ReturnType);
        if (structResult && f.ReturnTag != nullptr) {
            type.Tag = f.ReturnTag;
            type.Size = f.ReturnTag->Size;
        }
        ApplyCast(in, type);
    }
}

// A string of the run in a read-only region of its own, made once per file number.
ProgramPointer FileNamePointer(Interpreter& in, Execution& ex, std::int16_t file) {
    auto found = ex.fileNames.find(file);
    if (found == ex.fileNames.end()) {
        std::string name = in.SourceFileName(file);
        if (name.size() >= kMaxRegionSize) name.resize(kMaxRegionSize - 1);
        const std::uint16_t s = in.GetMemory(RegionKind::LibraryStatic, name.size() + 1);
        auto bytes = in.memory.Bytes(s);
        std::memcpy(bytes.data(), name.data(), name.size());
        found = ex.fileNames.emplace(file, s).first;
    }
    return MakePointer(found->second, 0);
}

// The program's errno: an int of its own, kept equal to the C library's errno around
// every library call.
void SyncErrnoIn(Interpreter& in, const Execution& ex) {
    if (ex.errnoSelector != 0) errno = in.memory.LoadS16(MakePointer(ex.errnoSelector, 0));
}
void SyncErrnoOut(Interpreter& in, const Execution& ex) {
    if (ex.errnoSelector != 0) in.memory.Store16(MakePointer(ex.errnoSelector, 0), static_cast<std::uint16_t>(errno));
}

void Setjmp(Interpreter& in, Execution& ex) {
    const ProgramPointer buffer = PopPointer(in);
    if (in.flags.LongjmpPending) {
        const std::int16_t v = in.flags.LongjmpValue;
        in.flags.LongjmpPending = 0;
        in.flags.LongjmpValue = 0;
        PushInt(in, v);
        return;
    }
    // A program that names no setjmp runs its statements without recovery points.
    if (!ex.keepContexts && in.ctx.Curfunc != nullptr) VESKOR_ASSERT_FAILED("guard.saved != NULL", "func");
    if (ex.guards.empty() || ex.blocks.empty()) RaiseError(kLongjmpWithoutSetjmp);
    const StatementGuard& guard = *ex.guards.back();
    if (!guard.saved) VESKOR_ASSERT_FAILED("guard.saved != NULL", "func");
    std::uint8_t bytes[kJmpBufSize] = {};
    PutU16(bytes, kJmpBufMagic);
    PutU32(bytes + 2, guard.serial);
    in.memory.Write(buffer, bytes);
    ex.jumpPoints[buffer] =
        JumpPoint{guard.serial, ex.blocks.back(), *guard.saved, guard.blockDepth, guard.initialised};
    PushInt(in, 0);
}

[[noreturn]] void Longjmp(Interpreter& in, Execution& ex) {
    std::int16_t value = PopInt(in);
    const ProgramPointer buffer = PopPointer(in);
    std::uint8_t bytes[kJmpBufSize];
    in.memory.Read(buffer, bytes);
    if (GetU16(bytes) != kJmpBufMagic) RaiseError(kLongjmpWithoutSetjmp);
    const std::uint32_t serial = GetU32(bytes + 2);
    const auto point = ex.jumpPoints.find(buffer);
    if (point == ex.jumpPoints.end() || point->second.guard != serial) RaiseError(kLongjmpWithoutSetjmp);
    if (value == 0) value = 1;
    // Back to the statement that called setjmp while it runs; after it ended, to the
    // statement loop of its block, which runs it again; a finished block is refused.
    for (const StatementGuard* g : ex.guards)
        if (g->serial == serial) throw LongjmpUnwind{serial, value, false, buffer};
    for (const std::uint32_t b : ex.blocks)
        if (b == point->second.block) throw LongjmpUnwind{b, value, true, buffer};
    RaiseError(kLongjmpWithoutSetjmp);
}

void CallLibrary(Interpreter& in, Execution& ex, const FunctionRecord& f, std::int16_t count, std::int32_t first) {
    switch (f.LibraryCode) {
        case 0: RaiseError(f.IsMain ? kNoMain : kUnknownFunction);
        case kSetjmpCode:
            if (count != 1) RaiseError(kArgumentMismatch);
            Setjmp(in, ex);
            return;
        case kLongjmpCode:
            if (count != 2) RaiseError(kArgumentMismatch);
            Longjmp(in, ex);
        case kLinenoCode:
            PopItems(in, count);
            PushInt(in, in.ctx.Curline);
            return;
        case kFilenameCode:
            PopItems(in, count);
            PushPointer(in, FileNamePointer(in, ex, in.ctx.Curfile), kChar);
            return;
        case kErrnoCode:
            PopItems(in, count);
            if (ex.errnoSelector == 0) {
                ex.errnoSelector = in.GetMemory(RegionKind::LibraryStatic, 2);
                SyncErrnoOut(in, ex);
            }
            PushPointer(in, MakePointer(ex.errnoSelector, 0), kInt);
            return;
        default: break;
    }
    const LibraryFunction* row = LibraryFunctionOf(f.LibraryCode);
    FrameRegion region(in.memory);
    if (row != nullptr && row->Formatted()) CopyArguments(in, count, first, region);
    PushInt(in, f.LibraryCode);
    SyncErrnoIn(in, ex);
    in.flags.FloatingUsed = true;  // library code may compute with doubles
    CallLibraryFunction(in);
    if (row == nullptr || !row->keepsErrno) SyncErrnoOut(in, ex);
}

// Restores the caller's statement counters however the call is left.
class CallerState {
public:
    explicit CallerState(Interpreter& in) : in_(in), looping_(in.ctx.Looping), switching_(in.ctx.Switching) {
        in.ctx.Looping = in.ctx.Switching = 0;
    }
    ~CallerState() {
        in_.ctx.Looping = looping_;
        in_.ctx.Switching = switching_;
    }
    CallerState(const CallerState&) = delete;
    CallerState& operator=(const CallerState&) = delete;

private:
    Interpreter& in_;
    std::int16_t looping_, switching_;
};

}  // namespace

void CheckHostStack() {
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < StackFloor()) RaiseError(kStackExhausted);
}

namespace {

// A call stops with room to spare below it, so that runaway recursion ends at the call
// itself, on its line, rather than somewhere in the statements of the body it enters.
constexpr std::uintptr_t kCallStackMargin = std::uintptr_t{64} << 10;

void CheckHostStackForCall() {
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < StackFloor() + kCallStackMargin)
        RaiseError(kStackExhausted);
}

}  // namespace

void CheckReturnValue(Interpreter& in) {
    const FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "func");
    const FunctionRecord* f = frame->Function;
    if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "func");
    if (!f->IsMain && (f->ReturnType != kVoid || f->ReturnPtrLevel != 0)) RaiseError(kMissingReturnValue);
}

namespace {

// The bytes of an argument item that decide its shape and how it goes into its slot: the
// designator flag, pointer level, IsAddress and Size in the head, Type and the outermost
// dimension in the type.
static_assert(offsetof(StackItem, Flags) == 0 && offsetof(StackItem, PtrLevel) == 2 &&
              offsetof(StackItem, IsAddress) == 3 && offsetof(StackItem, Size) == 6 && offsetof(StackItem, Type) == 8 &&
              offsetof(StackItem, Dims) == 10);

struct ItemKey {
    std::uint64_t head;
    std::uint32_t type;
};

ItemKey RawKey(const StackItem& item) {
    ItemKey k;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&item);
    std::memcpy(&k.head, bytes, sizeof k.head);
    std::memcpy(&k.type, bytes + 8, sizeof k.type);
    return k;
}

// Bytes of an argument's slot: its parameter's size, else its value's; chars take two.
std::int32_t SlotBytes(std::int32_t slot) {
    if (slot < 0) slot = 0;
    return slot == 1 ? 2 : slot;
}

void LayOut(const FunctionRecord& f, ParameterLayout& layout) {
    layout.parameters.clear();
    layout.plain = true;
    layout.bytes = 0;
    for (const Variable* p = FirstParameter(f); p != nullptr; p = NextParameter(p)) {
        const ParameterSlot slot{SlotBytes(static_cast<std::uint16_t>(p->TotalSize)), p->TotalSize == 1,
                                 p->PtrLevel > 0 && !(p->ConstBits & 0x02)};
        layout.parameters.push_back(slot);
        layout.bytes += slot.slot;
        if (slot.refusesConst) layout.plain = false;
    }
    layout.resultType = 0x100;
    if (f.ReturnPtrLevel == 0 && f.ReturnType >= kChar && f.ReturnType <= kDouble) {
        // As ConvertResult passes it: no designator, no pointer, the declared type and
        // signedness.
        StackItem fields;
        std::memset(static_cast<void*>(&fields), 0, sizeof fields);
        fields.Flags = kDesignatorFlag;
        fields.Unsigned = fields.PtrLevel = 0xFF;
        layout.resultMask = RawKey(fields).head;
        std::memset(static_cast<void*>(&fields), 0, sizeof fields);
        fields.Unsigned = f.ReturnType != kDouble && f.ReturnUnsigned ? 1 : 0;
        layout.resultHead = RawKey(fields).head;
        layout.resultType = static_cast<std::uint16_t>(f.ReturnType);
    }
    layout.known = true;
}

// The result on top needs no conversion to f's declared type: ConvertResult would leave it.
[[gnu::always_inline]] inline bool ResultFits(const ParameterLayout& layout, const StackItem& top) {
    return (RawKey(top).head & layout.resultMask) == layout.resultHead && top.Type == layout.resultType;
}

// Converts the argument into its slot at `at`; p is its parameter's, null past them.
void StoreArgument(Interpreter& in, const ParameterSlot* p, const StackItem& arg, std::int32_t slot,
                   ProgramPointer at) {
    const std::int16_t size = ValueSize(arg);
    const bool oneByte = p != nullptr && p->oneByte;
    // A value that fills its slot exactly as an int, long, pointer or double converts to
    // its own bytes.
    if (!arg.IsAddress && size == slot && (size == 2 || size == 4 || size == 8) && !oneByte) {
        in.memory.Write(at, std::span(arg.Value.bytes.data(), static_cast<std::size_t>(size)));
        return;
    }
    if (slot <= 8 && size >= 0 && size <= 8) {
        std::uint8_t src[8] = {};
        if (arg.IsAddress)
            in.memory.Read(arg.Value.Pointer(), std::span(src, static_cast<std::size_t>(size)));
        else
            std::memcpy(src, arg.Value.bytes.data(), static_cast<std::size_t>(size));
        std::uint8_t dst[8] = {};
        const std::size_t width = oneByte ? 1 : static_cast<std::size_t>(slot);
        CopyConverted(std::span(dst, width), std::span(src, static_cast<std::size_t>(size)), arg.Unsigned != 0);
        in.memory.Write(at, std::span(dst, static_cast<std::size_t>(slot)));
        return;
    }
    const auto src = ValueBytes(in, arg);
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(slot), 0);
    if (dst.size() == src.size())
        CopyConverted(dst, src, arg.Unsigned != 0);
    else
        std::memcpy(dst.data(), src.data(), std::min(dst.size(), src.size()));
    in.memory.Write(at, dst);
}

}  // namespace

namespace {

// The frame of f with paramSize bytes of parameters: counted against the data space (57 when
// it does not fit), its bytes in a region of the frame's size, so that a store past the
// frame's objects fails. Gives the frame's zero-filled bytes.
[[gnu::always_inline]] inline std::uint8_t* MakeFrame(Interpreter& in, const FunctionRecord& f, FunctionFrame& frame,
                                                      std::int32_t paramSize, FrameRegion& region) {
    const std::int32_t total = paramSize + static_cast<std::uint16_t>(f.FrameSize);
    frame.FrameBase = in.ctx.NextData;
    if (total > 0xFFFF) RaiseError(kDataSpaceExhausted);
    AllocateData(in, static_cast<std::uint16_t>(total), false);
    std::uint8_t* bytes = nullptr;
    if (total > 0) {
        in.ChargeAllocation();
        const std::uint16_t selector = in.memory.AllocateFrame(static_cast<std::size_t>(total), bytes);
        region.Hold(selector);
        frame.FrameBase = MakePointer(selector, 0);
    }
    frame.ParamSize = static_cast<std::int16_t>(paramSize);
    return bytes;
}

// The masks of those bytes: on a little-endian host constants.
ItemKey KeyMaskOf() {
    StackItem fields;
    std::memset(static_cast<void*>(&fields), 0, sizeof fields);
    fields.Flags = kDesignatorFlag;
    fields.PtrLevel = fields.IsAddress = fields.Type = 0xFF;
    fields.Size = -1;
    fields.Dims[0] = -1;
    return RawKey(fields);
}
const ItemKey kKeyMask =
    std::endian::native == std::endian::little ? ItemKey{0xFFFF0000FFFF0001u, 0xFFFF00FFu} : KeyMaskOf();

[[gnu::always_inline]] inline ItemKey KeyOf(const StackItem& item) {
    const ItemKey k = RawKey(item);
    if constexpr (std::endian::native == std::endian::little)
        return ItemKey{k.head & 0xFFFF0000FFFF0001u, k.type & 0xFFFF00FFu};
    return ItemKey{k.head & kKeyMask.head, k.type & kKeyMask.type};
}

// The site's plan for f fits the arguments: they have the shapes that passed f's check last
// time (the key holds all ArgumentShape reads), and each goes into its slot as its own bytes.
[[gnu::always_inline]] inline bool PlanFits(const CallSite* site, const FunctionRecord& f, std::int16_t count,
                                            const StackItem* args) {
    if (site == nullptr || site->planned != &f || site->planCount != count) return false;
    for (const ArgumentPlan *plan = site->plan.data(), *end = plan + count; plan != end; ++plan, ++args) {
        const ItemKey k = KeyOf(*args);
        if (k.head != plan->head || k.type != plan->type || args->Tag != plan->tag) return false;
    }
    return true;
}

// After a call of f that passed the check at the site without fitting its plan: the plan of
// its arguments. For a function with a body (its layout given) only when each went into its
// slot as its own bytes, else a plan for f that fits no call (planCount -1), not made again
// until the site's shapes change; a library function's plan stands for the check alone.
void MakePlan(CallSite& site, const FunctionRecord& f, const ParameterLayout* layout, std::int16_t count,
              const StackItem* args) {
    if (site.planned == &f && site.planCount < 0) return;
    site.planned = &f;
    site.planCount = -1;
    if (layout != nullptr && (!layout->plain || layout->parameters.size() != static_cast<std::size_t>(count))) return;
    site.plan.resize(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        const StackItem& arg = args[i];
        std::int32_t slot = 0;
        if (layout != nullptr) {
            const ParameterSlot& p = layout->parameters[static_cast<std::size_t>(i)];
            if (arg.IsAddress || ValueSize(arg) != p.slot || (p.slot != 2 && p.slot != 4 && p.slot != 8) || p.oneByte)
                return;
            slot = p.slot;
        }
        const ItemKey k = KeyOf(arg);
        site.plan[static_cast<std::size_t>(i)] = ArgumentPlan{k.head, k.type, slot, arg.Tag};
    }
    site.planCount = count;
}

// LayFrame of arguments that fit the site's plan.
[[gnu::always_inline]] inline void LayPlannedFrame(Interpreter& in, const FunctionRecord& f, FunctionFrame& frame,
                                                   const ParameterLayout& layout, const CallSite& site,
                                                   std::int16_t count, const StackItem* args, FrameRegion& region) {
    std::uint8_t* bytes = MakeFrame(in, f, frame, layout.bytes, region);
    for (const ArgumentPlan *plan = site.plan.data(), *end = plan + count; plan != end; ++plan, ++args) {
        const std::uint8_t* value = args->Value.bytes.data();
        switch (plan->slot) {
            case 2: std::memcpy(bytes, value, 2); break;
            case 4: std::memcpy(bytes, value, 4); break;
            default: std::memcpy(bytes, value, 8); break;
        }
        bytes += plan->slot;
    }
}

// CopyArguments with f's layout. Inline: it is a part of every call.
[[gnu::always_inline]] inline ProgramPointer LayFrame(Interpreter& in, const FunctionRecord& f, FunctionFrame& frame,
                                                      const ParameterLayout& layout, std::int16_t count,
                                                      std::int32_t first, FrameRegion& region) {
    const std::vector<ParameterSlot>& params = layout.parameters;
    const StackItem* args = &in.ItemAt(first);
    // One argument per parameter, none of which refuses a const one: the slots are the
    // parameters'.
    const bool matched = params.size() == static_cast<std::size_t>(count);
    const auto parameter = [&](std::int16_t i) {
        return static_cast<std::size_t>(i) < params.size() ? &params[static_cast<std::size_t>(i)] : nullptr;
    };
    const auto slotOf = [&](const ParameterSlot* p, const StackItem& arg) {
        return p != nullptr ? p->slot : SlotBytes(ValueSize(arg));
    };
    std::int32_t total = 0;
    if (layout.plain && matched) [[likely]] {
        total = layout.bytes;
    } else {
        for (std::int16_t i = 0; i < count; ++i) {
            const StackItem& arg = args[i];
            const ParameterSlot* p = parameter(i);
            if (p != nullptr && (arg.ConstBits & 0x02) && p->refusesConst) RaiseError(kConstToNonConst);
            total += slotOf(p, arg);
        }
    }
    const std::int32_t paramSize = total;
    std::uint8_t* bytes = MakeFrame(in, f, frame, paramSize, region);
    std::int32_t offset = 0;
    for (std::int16_t i = 0; i < count; ++i) {
        const StackItem& arg = args[i];
        const ParameterSlot* p = matched ? &params[static_cast<std::size_t>(i)] : parameter(i);
        const std::int32_t slot = slotOf(p, arg);
        // A value that fills its slot exactly as an int, long, pointer or double is stored
        // as its own bytes, straight into the frame just made for them.
        if (!arg.IsAddress && ValueSize(arg) == slot && (slot == 2 || slot == 4 || slot == 8) &&
            (p == nullptr || !p->oneByte)) [[likely]]
            MoveBytes(bytes + offset, arg.Value.bytes.data(), static_cast<std::size_t>(slot));
        else
            StoreArgument(in, p, arg, slot, AddOffset(frame.FrameBase, offset));
        offset += slot;
    }
    return AddOffset(frame.FrameBase, paramSize);
}

// The parameter layout of f, kept in the run's execution state after its first call.
[[gnu::always_inline]] inline ParameterLayout& KeptLayout(Interpreter& in, const FunctionRecord& f) {
    std::vector<ParameterLayout>& layouts = in.run.execution.layouts;
    const auto index = static_cast<std::size_t>(&f - in.FunctionTable());
    if (index >= layouts.size()) [[unlikely]]
        layouts.resize(std::max(index + 1, in.areas.functionCount));
    ParameterLayout& layout = layouts[index];
    if (!layout.known) [[unlikely]]
        LayOut(f, layout);
    return layout;
}

// ReadToken of the body's "{" at Progptr, from the layout once its read is remembered.
[[gnu::always_inline]] inline void EnterBody(Interpreter& in, Execution& ex, ParameterLayout& layout) {
    const TokenRead& read = layout.entry;
    if (!read.known) [[unlikely]] {
        const ProgramPointer body = in.ctx.Progptr;
        ReadToken(in, ex);
        if (in.ctx.Token != T_LBRACE) VESKOR_ASSERT_FAILED("Ctx.Token == T_LBRACE", "func");
        if (const TokenRead* kept = ex.reads.At(body); kept != nullptr && kept->known) layout.entry = *kept;
        return;
    }
    in.ctx.Token = T_LBRACE;
    in.ctx.Progptr = read.next;
    if (read.setsLine) {
        in.ctx.Curfile = read.file;
        in.ctx.Curline = read.line;
    }
    in.flags.TagExpected = false;
}

// The body at the current token, "{", run from its compiled form kept in the layout where
// RunCompiledStatement would run it, else as RunCompiledStatement and the walk run it.
[[gnu::always_inline]] inline void RunBody(Interpreter& in, Execution& ex, ParameterLayout& layout) {
    if (ex.entryTarget != 0) [[unlikely]] {
        Statement(in, ex);
        return;
    }
    const CompiledStatement* body = layout.body;
    if (body == nullptr) [[unlikely]] {
        body = CompiledStatementHere(in, ex);
        if (body == nullptr) {
            Statement(in, ex);
            return;
        }
        layout.body = body;
    }
    // keepContexts needs no test: CompiledStatementHere gives no body in a run that keeps
    // them (one that calls setjmp), and that stays so for the whole run.
    if (in.ctx.Curline != body->startLine || in.ctx.Curfile != body->startFile) [[unlikely]] {
        Statement(in, ex);
        return;
    }
    RunCompiled(in, ex, *body);
}

}  // namespace

ProgramPointer CopyArguments(Interpreter& in, std::int16_t count, std::int32_t first, FrameRegion& region) {
    const FunctionRecord* f = in.ctx.Curfunction;
    if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "func");
    FunctionFrame* frame = in.ctx.Curfunc;
    if (frame == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunc != NULL", "func");
    if (in.compiledForms) return LayFrame(in, *f, *frame, KeptLayout(in, *f), count, first, region);
    // Made afresh for each call when the compiled forms are off.
    ParameterLayout scratch;
    LayOut(*f, scratch);
    return LayFrame(in, *f, *frame, scratch, count, first, region);
}

namespace {

// The file and line a call is made on.
struct CallPlace {
    std::int16_t file;
    std::int16_t line;
};

// The call of f with its `count` argument items from `first` on the value stack, made at
// `place`: leaves the result in place of the arguments, Ctx back on the caller's line and
// function, and Progptr where it was. It takes few enough arguments to be reached by a
// jump from EndCompiledCall, so that a compiled call level costs one host frame less.
void RunCall(Interpreter& in, FunctionRecord* f, CallSite* site, std::int16_t count, std::int32_t first,
             CallPlace place) {
    Execution& ex = in.run.execution;
    in.ctx.Curfunction = f;
    const ProgramPointer after = in.ctx.Progptr;
    const StackItem* args = &in.ItemAt(first);
    const bool compiledBody = f->Body != 0 && in.compiledForms;
    // A plan is made only where the check ran (never for main); a function with a body
    // takes it only where its frames are laid the same way, in a compiled run.
    const bool planned = (compiledBody || f->Body == 0) && PlanFits(site, *f, count, args);
    // A library function without a prototype takes no arguments, so that the dispatch
    // never takes more or fewer items than were pushed.
    if (!planned && !f->IsMain && (f->Body != 0 || f->LibraryCode != 0)) {
        CheckArgumentsAt(in, *f, count, first, site);
        if (site != nullptr && f->Body == 0) MakePlan(*site, *f, nullptr, count, args);
    }

    const ProgramPointer dataMark = in.ctx.NextData;
    FunctionFrame frame{f, in.ctx.NextData, 0, in.ctx.Curfunc, 0};
    FrameRegion region(in.memory);
    const ParameterLayout* kept = nullptr;  // f's, for a compiled body
    in.ctx.Curfunc = &frame;
    in.flags.Returning = 0;
    {
        CallerState caller(in);
        if (compiledBody) [[likely]] {
            ParameterLayout& layout = KeptLayout(in, *f);
            kept = &layout;
            if (planned) [[likely]] {
                LayPlannedFrame(in, *f, frame, layout, *site, count, args, region);
            } else {
                LayFrame(in, *f, frame, layout, count, first, region);
                if (site != nullptr && !f->IsMain) MakePlan(*site, *f, &layout, count, args);
            }
            in.ctx.Curfile = static_cast<std::int16_t>(f->File);
            in.ctx.Curline = f->Line;
            StatementHook(in);
            in.ctx.Progptr = f->Body;
            EnterBody(in, ex, layout);
            in.ctx.Stackptr = first - 1;
            in.ctx.SavedProgptr = in.ctx.Progptr;
            // A compiled body costs no host frame of its own. Statement's first check, of the
            // host stack, cannot fail here: every call checked it with a larger margin
            // before its arguments.
            RunBody(in, ex, layout);
        } else if (f->Body != 0) {
            CopyArguments(in, count, first, region);
            in.ctx.Curfile = static_cast<std::int16_t>(f->File);
            in.ctx.Curline = f->Line;
            StatementHook(in);
            in.ctx.Progptr = f->Body;
            ReadToken(in, ex);
            if (in.ctx.Token != T_LBRACE) VESKOR_ASSERT_FAILED("Ctx.Token == T_LBRACE", "func");
            in.ctx.Stackptr = first - 1;
            in.ctx.SavedProgptr = in.ctx.Progptr;
            Statement(in, ex);
        } else {
            CallLibrary(in, ex, *f, count, first);
            in.flags.Returning = 1;
        }
        if (in.flags.Returning) {
            StackItem& top = in.Top();
            if (top.IsAddress && !IsAggregate(top)) LoadLvalue(in, top);
            in.flags.Returning = 0;
            if (f->Body != 0 && (kept == nullptr || !ResultFits(*kept, top))) ConvertResult(in, *f);
        } else {
            PushInt(in, 0);
            CheckReturnValue(in);
        }
        in.flags.Breaking = in.flags.Continuing = 0;
    }
    // A struct or union result is copied to the caller's side of the data space, where it
    // lives until the caller's statement ends.
    StackItem& top = in.Top();
    if (top.IsAddress && IsAggregate(top)) {
        const auto bytes = ItemBytes(in, top, static_cast<std::size_t>(static_cast<std::uint16_t>(top.Size)));
        in.ctx.NextData = dataMark;
        const std::uint16_t at = AllocateData(in, static_cast<std::uint16_t>(bytes.size()), false);
        const ProgramPointer copy = MakePointer(in.areas.dataSelector, at);
        in.memory.Write(copy, bytes);
        top.Value = Value8::FromPointer(copy);
    } else {
        in.ctx.NextData = dataMark;
    }
    in.ctx.Progptr = after;
    in.ctx.Curfile = place.file;
    in.ctx.Curline = place.line;
    in.ctx.Curfunc = frame.Prev;
    in.ctx.Curfunction = f;
}

}  // namespace

void CallFunction(Interpreter& in, Execution& ex, CallSite* site) {
    CheckHostStackForCall();
    FunctionRecord* f = in.ctx.Curfunction;
    if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "func");
    const std::int32_t first = in.ctx.Stackptr + 1;
    const std::int16_t callFile = in.ctx.Curfile;
    const std::int16_t callLine = in.ctx.Curline;
    ReadToken(in, ex);
    std::int16_t count = 0;
    if (in.ctx.Token != T_RPAREN) count = ExpressionItems(in);
    if (in.ctx.Token != T_RPAREN) RaiseError(kMissingCloseParen);
    RunCall(in, f, site, count, first, CallPlace{callFile, callLine});
    ReadToken(in, ex);
}

void BeginCompiledCall(Interpreter&) {
    CheckHostStackForCall();
}

void EndCompiledCall(Interpreter& in, CallSite& site, std::int16_t count) {
    FunctionRecord* f = in.ctx.Curfunction;
    if (f == nullptr) VESKOR_ASSERT_FAILED("Ctx.Curfunction != NULL", "func");
    RunCall(in, f, &site, count, in.ctx.Stackptr - count + 1, CallPlace{in.ctx.Curfile, in.ctx.Curline});
}

}  // namespace veskor::interp
