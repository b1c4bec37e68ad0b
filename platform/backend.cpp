// Choice of backend.
#include "backend.h"

#include "headless.h"
#include "terminal.h"

namespace veskor::platform {

// Headless leaves the settings unused; any other kind goes to OpenTerminalBackend, whose
// exceptions reach the caller.
std::unique_ptr<Backend> CreateBackend(BackendKind kind, TerminalSettings settings) {
    if (kind == BackendKind::Headless) return std::make_unique<HeadlessBackend>();
    return OpenTerminalBackend(settings);
}

}  // namespace veskor::platform
