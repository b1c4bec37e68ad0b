// The scanf engine of the interpreted program's formatted input calls: reads characters
// from a source and stores converted values at the pointers of the call's argument frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "format_io.h"

namespace veskor::interp {

// Characters of a stream or string; Get answers EOF at the end. One character of
// push-back is all the engine asks for.
class CharSource {
public:
    virtual ~CharSource() = default;
    virtual int Get() = 0;
    virtual void Unget(int c) = 0;

    int Peek() {
        const int c = Get();
        if (c != EOF) Unget(c);
        return c;
    }
};

class StringSource final : public CharSource {
public:
    explicit StringSource(std::string_view text) : text_(text) {}
    int Get() override;
    void Unget(int c) override;
    std::size_t Position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A host stream; the stream stays owned by the caller.
class StreamSource final : public CharSource {
public:
    explicit StreamSource(std::FILE* stream) : stream_(stream) {}
    int Get() override { return std::getc(stream_); }
    void Unget(int c) override { std::ungetc(c, stream_); }

private:
    std::FILE* stream_;
};

// Conversions d i u o x X c s [...] [^...] e E f g G n %, widths, "*" suppression and the
// modifiers h l L. Integers are stored in 2 bytes (4 with l), every floating conversion
// stores an 8-byte double, %n the count of characters read so far. Returns the number of
// values stored, or -1 (EOF) when input ends before anything was stored. Raises 44 when
// the frame has no pointer for a conversion; errors of `memory` pass through.
std::int16_t ScanFormatted(std::string_view format, CharSource& in, ArgumentReader& args, ProgramMemory& memory);

}  // namespace veskor::interp
