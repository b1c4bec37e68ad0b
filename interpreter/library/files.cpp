// The file and block registries and the devices behind stdaux and stdprn.
#include "files.h"

#include <algorithm>

#include "devices.h"

namespace veskor::interp {

// Takes over the stream either way. Entries stay packed in the first count_ slots; a repeated
// value is not rejected, and Find returns the earliest.
bool FileRegistry::Register(FileHandle stream, ProgramPointer value) {
    if (count_ == kCapacity) return false;  // the handle closes the stream
    files_[count_++] = Entry{std::move(stream), value};
    return true;
}

std::FILE* FileRegistry::Find(ProgramPointer value) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (files_[i].value == value) return files_[i].stream.get();
    return nullptr;
}

// Hands the open stream to the caller instead of closing it. It is moved out first because the
// shift overwrites its slot: removing the first of three moves the other two down and clears slot
// 2.
FileHandle FileRegistry::Unregister(ProgramPointer value) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (files_[i].value != value) continue;
        FileHandle stream = std::move(files_[i].stream);
        std::move(files_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  files_.begin() + static_cast<std::ptrdiff_t>(count_),
                  files_.begin() + static_cast<std::ptrdiff_t>(i));
        files_[--count_] = Entry{};
        return stream;
    }
    return {};
}

void FileRegistry::CloseAll() {
    // Assigning an empty entry closes the stream its handle owned.
    for (std::size_t i = 0; i < count_; ++i) files_[i] = Entry{};
    count_ = 0;
}

void BlockRegistry::Register(std::uint16_t selector) {
    if (count_ < kCapacity) blocks_[count_++] = selector;
}

bool BlockRegistry::Contains(std::uint16_t selector) const {
    return std::find(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(count_), selector) !=
           blocks_.begin() + static_cast<std::ptrdiff_t>(count_);
}

void BlockRegistry::Unregister(std::uint16_t selector) {
    auto end = blocks_.begin() + static_cast<std::ptrdiff_t>(count_);
    auto it = std::find(blocks_.begin(), end, selector);
    if (it == end) return;
    std::move(it + 1, end, it);
    --count_;
}

void BlockRegistry::FreeAll(Memory& memory) {
    // A recorded selector may no longer be live or may name another kind of region, so both are
    // checked before releasing.
    for (std::size_t i = 0; i < count_; ++i)
        if (memory.IsLive(blocks_[i]) && memory.KindOf(blocks_[i]) == RegionKind::HeapBlock) memory.Release(blocks_[i]);
    count_ = 0;
}

// Opens the device on first use. The tried flag makes a failed open final, returning null without
// another attempt until CloseAll.
std::FILE* StandardDevices::Stream(StandardStreamValue value) {
    const bool aux = value == kStdaux;
    FileHandle& handle = aux ? aux_ : prn_;
    bool& tried = aux ? auxTried_ : prnTried_;
    if (!tried) {
        tried = true;
        handle = OpenDevice(aux ? "Com1" : "Lpt1");
    }
    return handle.get();
}

void StandardDevices::CloseAll() {
    aux_.reset();
    prn_.reset();
    auxTried_ = prnTried_ = false;
}

}  // namespace veskor::interp
