// NE listing: the header with its flags, every loaded table, and the relocation chains
// followed through each segment's data in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context.h"
#include "exe_file.h"
#include "ne_exe.h"

namespace pelmont {

void DumpNEExeHdr(const NeImage& image, Context& ctx);
void DumpNETables(ExeFile& file, const NeImage& image, Context& ctx);

// Prints the chain of locations that starts at `offset` in a segment's data, each word
// naming the next location and 0xFFFF ending it; a chain that runs off the data or comes
// back to a location already visited is reported. Returns the last location, or `offset`.
std::uint16_t FollowChainAt(const std::vector<std::uint8_t>& data, std::uint16_t offset, const std::string& callname,
                            Context& ctx);

}  // namespace pelmont
