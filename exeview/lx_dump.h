// LX listing: the header and module flags, the tables with each object's pages, and the
// page data dump of "-dumpsegs".
#pragma once

#include "context.h"
#include "lx_exe.h"

namespace pelmont {

void DumpLXExeHdr(const LxImage& image, Context& ctx);
void DumpLXTables(const LxImage& image, Context& ctx);
void DumpLXPages(const LxImage& image, Context& ctx);

}  // namespace pelmont
