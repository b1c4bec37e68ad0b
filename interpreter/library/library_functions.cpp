// The table of the dialect's library functions, and its views by name and by code.
#include "library_functions.h"

#include <algorithm>
#include <array>

#include "sys_calls.h"

namespace veskor::interp {
namespace {

// Keeps one constant table of functions and answers lookups from it in two ways. A name is found
// by binary search over the rows, a code through an index built at compile time from the same
// rows. Both depend on the order and the codes of the table, which a static assertion checks, so a
// misplaced row or a repeated code stops the build instead of misleading a lookup.
constexpr std::int8_t kFramed = kFrameArguments;

// Sorted by name; codes 1 to 77, each once.
constexpr std::array<LibraryFunction, 77> kFunctions = {{
    {"_Errno", kErrnoCode, 0, nullptr},
    {"_filename", kFilenameCode, 0, nullptr},
    {"_lineno", kLinenoCode, 0, nullptr},
    {"abs", 59, 1, calls::Abs},
    {"acos", 60, 1, calls::Acos},
    {"asctime", 54, 1, calls::Asctime},
    {"asin", 61, 1, calls::Asin},
    {"atan", 62, 1, calls::Atan},
    {"atan2", 77, 2, calls::Atan2},
    {"atof", 49, 1, calls::Atof},
    {"atoi", 50, 1, calls::Atoi},
    {"atol", 51, 1, calls::Atol},
    {"ceil", 63, 1, calls::Ceil},
    {"clrscr", 18, 0, calls::Clrscr, true},
    {"cos", 64, 1, calls::Cos},
    {"cosh", 65, 1, calls::Cosh},
    {"cprintf", 20, kFramed, calls::Cprintf, true},
    {"cursor", 19, 2, calls::Cursor, true},
    {"exit", 1, 1, calls::Exit},
    {"exp", 66, 1, calls::Exp},
    {"fabs", 67, 1, calls::Fabs},
    {"fclose", 22, 1, calls::Fclose},
    {"fflush", 36, 1, calls::Fflush},
    {"fgetc", 23, 1, calls::Fgetc},
    {"fgets", 25, 3, calls::Fgets},
    {"findfirst", 5, 3, calls::Findfirst},
    {"findnext", 6, 1, calls::Findnext},
    {"floor", 68, 1, calls::Floor},
    {"fopen", 21, 2, calls::Fopen},
    {"fprintf", 35, kFramed, calls::Fprintf},
    {"fputc", 24, 2, calls::Fputc},
    {"fputs", 26, 2, calls::Fputs},
    {"fread", 27, 4, calls::Fread},
    {"free", 48, 1, calls::Free},
    {"fscanf", 34, kFramed, calls::Fscanf},
    {"fseek", 30, 3, calls::Fseek},
    {"ftell", 29, 1, calls::Ftell},
    {"fwrite", 28, 4, calls::Fwrite},
    {"getch", 16, 0, calls::Getch},
    {"getchar", 10, 0, calls::Getchar},
    {"gets", 12, 1, calls::Gets},
    {"gmtime", 55, 1, calls::Gmtime},
    {"localtime", 56, 1, calls::Localtime},
    {"log", 74, 1, calls::Log},
    {"log10", 75, 1, calls::Log10},
    {"longjmp", kLongjmpCode, 2, nullptr},
    {"malloc", 47, 1, calls::Malloc},
    {"mktime", 57, 1, calls::Mktime},
    {"pow", 76, 2, calls::Pow},
    {"printf", 15, kFramed, calls::Printf, true},
    {"putch", 17, 1, calls::Putch, true},
    {"putchar", 11, 1, calls::Putchar, true},
    {"puts", 13, 1, calls::Puts, true},
    {"remove", 37, 1, calls::Remove},
    {"rename", 32, 2, calls::Rename},
    {"rewind", 33, 1, calls::Rewind},
    {"scanf", 14, kFramed, calls::Scanf},
    {"setjmp", kSetjmpCode, 1, nullptr},
    {"sin", 69, 1, calls::Sin},
    {"sinh", 70, 1, calls::Sinh},
    {"sprintf", 53, kFramed, calls::Sprintf},
    {"sqrt", 71, 1, calls::Sqrt},
    {"sscanf", 52, kFramed, calls::Sscanf},
    {"strcat", 45, 2, calls::Strcat},
    {"strcmp", 40, 2, calls::Strcmp},
    {"strcpy", 41, 2, calls::Strcpy},
    {"strlen", 44, 1, calls::Strlen},
    {"strncat", 46, 3, calls::Strncat},
    {"strncmp", 42, 3, calls::Strncmp},
    {"strncpy", 43, 3, calls::Strncpy},
    {"system", 2, 1, calls::System},
    {"tan", 72, 1, calls::Tan},
    {"tanh", 73, 1, calls::Tanh},
    {"time", 58, 1, calls::Time},
    {"tmpfile", 38, 0, calls::Tmpfile},
    {"tmpnam", 39, 1, calls::Tmpnam},
    {"ungetc", 31, 2, calls::Ungetc},
}};

// One slot more than there are rows, so that codes 1 to 77 index directly and slot 0 stays empty.
constexpr std::size_t kCodes = kFunctions.size() + 1;

// Row index + 1 of each code, 0 for none.
constexpr std::array<std::uint8_t, kCodes> kRowOfCode = [] {
    std::array<std::uint8_t, kCodes> rows{};
    // The row of abs has index 3 and code 59, so slot 59 gets 4. A code outside the array cannot
    // slip through: an out-of-bounds write is not allowed in a constant expression.
    for (std::size_t i = 0; i < kFunctions.size(); ++i)
        rows[static_cast<std::size_t>(kFunctions[i].code)] = static_cast<std::uint8_t>(i + 1);
    return rows;
}();

// There are as many rows as valid codes, so codes that are all in range and never repeated must
// also leave no gap. LibraryFunctionOf relies on that.
constexpr bool SortedWithEveryCodeOnce() {
    // The strict comparison rejects equal names too. Capitals sort before small letters, which
    // puts _Errno ahead of _filename.
    for (std::size_t i = 1; i < kFunctions.size(); ++i)
        if (!(kFunctions[i - 1].name < kFunctions[i].name)) return false;
    std::array<bool, kCodes> seen{};
    for (const LibraryFunction& f : kFunctions) {
        // The range tests come first because they guard the index into seen.
        if (f.code < 1 || static_cast<std::size_t>(f.code) >= kCodes || seen[static_cast<std::size_t>(f.code)])
            return false;
        seen[static_cast<std::size_t>(f.code)] = true;
    }
    return true;
}
static_assert(SortedWithEveryCodeOnce());

}  // namespace

// The span views the constant table itself, so it and the rows stay valid for the whole run of the
// host.
std::span<const LibraryFunction> LibraryFunctions() {
    return kFunctions;
}

std::int16_t FindLibraryFunction(std::string_view name) {
    // The search stops at the first row not below the name, which may be a different one or the
    // end: "print" lands on printf and must still give 0.
    const auto row = std::lower_bound(kFunctions.begin(), kFunctions.end(), name,
                                      [](const LibraryFunction& f, std::string_view n) { return f.name < n; });
    return row != kFunctions.end() && row->name == name ? row->code : 0;
}

const LibraryFunction* LibraryFunctionOf(std::int16_t code) {
    if (code < 1 || static_cast<std::size_t>(code) >= kCodes) return nullptr;
    // Subtracting 1 cannot wrap, since each code in range has a row: code 59 holds 4 and leads to
    // row 3, abs.
    return &kFunctions[kRowOfCode[static_cast<std::size_t>(code)] - 1u];
}

}  // namespace veskor::interp
