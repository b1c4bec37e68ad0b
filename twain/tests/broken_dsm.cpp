// A Source Manager for the tests that fails every call, its status query included.
#include "dc.h"

extern "C" __attribute__((visibility("default"))) std::uint16_t DSM_ENTRY(keldrin::DC_IDENTITY*, keldrin::DC_IDENTITY*,
                                                                          std::uint32_t, std::uint16_t, std::uint16_t,
                                                                          void*) {
    return keldrin::TWRC_FAILURE;
}
