// The interpreted program's open files and heap blocks, recorded so that the end of a run
// closes and frees what the program left behind, and its standard streams 0 to 4.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "memory.h"

namespace veskor::interp {

class Interpreter;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Streams the program opened with fopen or tmpfile, in the order of opening. Each stands
// behind a small read-only FileValue region whose pointer is the program's FILE value.
class FileRegistry {
public:
    static constexpr std::size_t kCapacity = 15;

    std::size_t Count() const { return count_; }
    // Takes the stream into the registry under its FILE value; false (the stream closed)
    // when the registry is full.
    bool Register(FileHandle stream, ProgramPointer value);
    // The host stream of a FILE value the program holds; nullptr when it is not registered.
    std::FILE* Find(ProgramPointer value) const;
    // Removes the entry and hands its stream back; an empty handle for a value that is not
    // registered (a standard stream, a stream closed before, any other value).
    FileHandle Unregister(ProgramPointer value);
    // Closes every stream, first to last; the FILE values' regions stay with the caller.
    void CloseAll();

private:
    struct Entry {
        FileHandle stream;
        ProgramPointer value = 0;
    };
    std::array<Entry, kCapacity> files_{};
    std::size_t count_ = 0;
};

// Heap blocks the program obtained with malloc: each is a HeapBlock region of program
// memory, recorded by its selector in the order of allocation.
class BlockRegistry {
public:
    static constexpr std::size_t kCapacity = 100;

    std::size_t Count() const { return count_; }
    bool Full() const { return count_ == kCapacity; }
    void Register(std::uint16_t selector);
    bool Contains(std::uint16_t selector) const;
    void Unregister(std::uint16_t selector);
    // Releases every registered block that is still live, first to last.
    void FreeAll(Memory& memory);

private:
    std::array<std::uint16_t, kCapacity> blocks_{};
    std::size_t count_ = 0;
};

// The program's FILE values 0 to 4.
enum StandardStreamValue : std::uint32_t { kStdin = 0, kStdout = 1, kStderr = 2, kStdaux = 3, kStdprn = 4 };

// The devices behind stdaux and stdprn, opened on first use and closed at the end of a run.
class StandardDevices {
public:
    // Com1 for stdaux, Lpt1 for stdprn; nullptr when the device cannot be opened.
    std::FILE* Stream(StandardStreamValue value);
    void CloseAll();

private:
    FileHandle aux_, prn_;
    bool auxTried_ = false, prnTried_ = false;
};

// What a stream call learnt from mapping its FILE value.
struct StreamMapping {
    std::FILE* stream = nullptr;  // nullptr: a standard device that is not available
    bool mapped = false;          // StreamMapped
    bool console = false;         // ConsoleStream: BeginConsoleIo was called for it
};

}  // namespace veskor::interp
