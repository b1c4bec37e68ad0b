// ConvertScanFormat: copies a format, turning float conversions into double ones.
#include "scan_format.h"

#include "errors.h"

namespace veskor::interp {
namespace {

bool IsFloatConversion(char c) {
    return c == 'f' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
}

// The bounded output buffer of the conversion.
class Converted {
public:
    void Put(char c) {
        if (text_.size() >= kConvertedFormatSize) RaiseError(kSizeError);
        text_ += c;
    }
    // The NUL counts against the limit like any other byte.
    void Terminate() {
        Put('\0');
        text_.pop_back();
    }
    char& Last() { return text_.back(); }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

std::string ConvertScanFormat(std::string_view format) {
    Converted out;
    const auto at = [&](std::size_t i) { return i < format.size() ? format[i] : '\0'; };
    std::size_t i = 0;
    while (i < format.size() && format[i] != '\0') {
        const char c = format[i++];
        out.Put(c);
        if (c != '%') continue;
        if (at(i) == '%') {
            out.Put(format[i++]);
            continue;
        }
        while (at(i) == '*' || at(i) == 'L' || (at(i) >= '0' && at(i) <= '9')) out.Put(format[i++]);
        if (IsFloatConversion(at(i)) && format[i - 1] != 'l') {
            if (format[i - 1] == 'L')
                out.Last() = 'l';
            else
                out.Put('l');
        }
    }
    out.Terminate();
    return out.Take();
}

}  // namespace veskor::interp
