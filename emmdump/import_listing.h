// The listing of a copied EMM import structure: a hex dump of its bytes, or its fields
// decoded (frames, UMB information, EMS handles and the extension). Nothing here reads past
// the bytes it is given, whatever the structure's counts and size say.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dorvik {

// "sizeof ..." and then the raw or decoded listing of `copy`, which was copied from
// `address`. The size field is taken as at most the length of the copy.
std::string DumpImportStruct(std::span<const std::uint8_t> copy, std::uint32_t address, bool raw, bool detailed);

std::string DumpRaw(std::span<const std::uint8_t> copy, std::uint32_t address, std::size_t size);
std::string DumpDecoded(std::span<const std::uint8_t> copy, std::size_t size, bool detailed);

}  // namespace dorvik
