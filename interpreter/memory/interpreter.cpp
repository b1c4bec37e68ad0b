// Allocation and release of the run areas, and the run state's error slots.
#include "interpreter.h"

#include <new>

#include "errors.h"

namespace veskor::interp {

// Builds the work areas of a run and takes them down again. AllocateAreas first releases whatever
// an earlier run left, calls ChargeAllocation before each area, and points ctx at the new areas
// once all of them exist. The destructor and a failed start both end in ReleaseAreas, which puts
// the areas, the memory regions and ctx back to their empty state.
Interpreter::Interpreter(WorkbenchHost& h, EngineHooks hk, MemoryLimits l) : host(h), hooks(std::move(hk)), limits(l) {}

Interpreter::~Interpreter() {
    ReleaseAreas();
}

// With failAfter_ at 3, two calls count down to 1 and the third raises; later calls go below zero
// and raise nothing.
void Interpreter::CountDownFailure() {
    if (--failAfter_ == 0) RaiseError(kOutOfMemory);
}

std::uint16_t Interpreter::GetMemory(RegionKind kind, std::size_t size) {
    ChargeAllocation();
    return memory.Allocate(kind, size);
}

void Interpreter::AllocateAreas() {
    ReleaseAreas();
    try {
        ChargeAllocation();
        areas.tokenSelector = memory.Allocate(RegionKind::TokenStream, limits.ProgramSize, RegionAccess::ReadOnly);
        ChargeAllocation();
        // Slot 0 is never pushed to, since NewStackItem raises Stackptr before it writes. With
        // StackItems 100 the vector has 101 entries and stackEnd is 100, the index of the last
        // usable one.
        areas.stack.assign(static_cast<std::size_t>(limits.StackItems) + 1, StackItem{});
        areas.stackEnd = static_cast<std::int32_t>(areas.stack.size()) - 1;
        ChargeAllocation();
        areas.variables = std::make_unique<Variable[]>(limits.Variables);
        areas.variableCount = limits.Variables;
        ChargeAllocation();
        areas.dataSelector = memory.Allocate(RegionKind::DataSpace, limits.DataSpace);
        areas.dataBytes = memory.SizeOf(areas.dataSelector);
        ChargeAllocation();
        areas.functions = std::make_unique<FunctionRecord[]>(limits.Functions);
        areas.functionCount = limits.Functions;
        ChargeAllocation();
        identifiers.Open(limits.SymbolTable);
        ChargeAllocation();
        areas.prototypes.assign(limits.PrototypeSize, 0);
    } catch (const std::bad_alloc&) {
        // Released before the error goes out, so a failed start leaves no half-built areas behind.
        ReleaseAreas();
        RaiseError(kOutOfMemory);
    } catch (...) {
        ReleaseAreas();
        throw;
    }
    ctx.Progptr = MakePointer(areas.tokenSelector, 0);
    ctx.Stackptr = 0;
    ctx.NextVar = areas.variables.get();
    ctx.NextData = DataSpaceBase();
    areas.nextFunction = 0;
    areas.prototypeNext = 0;
}

void Interpreter::ReleaseAreas() {
    areas.compiled.Reset();
    // Swapping with an empty temporary frees the buffer; clear() would keep its capacity.
    std::vector<std::uint8_t>().swap(areas.prototypes);
    areas.prototypeNext = 0;
    identifiers.Close();
    areas.functions.reset();
    areas.functionCount = 0;
    areas.nextFunction = 0;
    areas.variables.reset();
    areas.variableCount = 0;
    std::vector<StackItem>().swap(areas.stack);
    areas.stackEnd = -1;
    areas.programBytes = 0;
    areas.tokenSelector = 0;
    areas.dataSelector = 0;
    areas.dataBytes = 0;
    // Every region of the run goes with the areas: data space, token streams, heap blocks,
    // argument vector, library statics.
    memory.ReleaseAll();
    run.execution.liveDesignators = 0;
    globals = {};
    scopeFloor = nullptr;
    // Pointers into the areas go with them; Curfile and Curline keep the error's position.
    const std::int16_t file = ctx.Curfile;
    const std::int16_t line = ctx.Curline;
    ctx = Ctx{};
    ctx.Curfile = file;
    ctx.Curline = line;
}

std::string Interpreter::SourceFileName(std::int32_t n) const {
    if (sourceFileName) return sourceFileName(n);
    return editedFileName;
}

void Interpreter::RecordError(std::int16_t number, std::string message) {
    errorNumber = number;
    errorMessage = std::move(message);
}

}  // namespace veskor::interp
