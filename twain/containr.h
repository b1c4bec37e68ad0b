// Capability containers: building TWAIN's one-value, enumeration, array and range containers
// in global memory from the caller's values, reading items back out of containers a Source
// filled, and converting between reals and TWAIN's fixed-point numbers.
#pragma once

#include <cstdint>

#include "dc.h"

namespace keldrin {

// Size of one item of a TWAIN item type; 0 for a type the library cannot hold in a container.
std::uint32_t ItemSize(std::uint16_t itemType);

// Holds no data; the base of Twain.
class Containr {
public:
    DC_FIX32 FloatToFIX32(float value);
    float FIX32ToFloat(DC_FIX32 value);
    // Copies item sourceIndex of the source list to item destinationIndex of the destination
    // list. Strings are copied within their item size and always end with a NUL.
    void GetItem(std::uint16_t itemType, const void* source, void* destination, int sourceIndex, int destinationIndex);

    TW_BOOL BuildUpOneValue(DC_CAPABILITY* cap, std::uint16_t itemType, std::uint32_t item);
    TW_BOOL ExtractOneValue(DC_CAPABILITY* cap, void* destination);
    TW_BOOL BuildUpEnumerationType(DC_CAPABILITY* cap, const DC_ENUMERATION* descriptor, const void* items);
    TW_BOOL ExtractEnumerationValue(DC_CAPABILITY* cap, void* destination, int index);
    TW_BOOL BuildUpArrayType(DC_CAPABILITY* cap, const DC_ARRAY* descriptor, const void* items);
    TW_BOOL ExtractArrayValue(DC_CAPABILITY* cap, void* destination, int index);
    TW_BOOL BuildUpRangeType(DC_CAPABILITY* cap, const DC_RANGE* range);
    TW_BOOL ExtractRange(DC_CAPABILITY* cap, DC_RANGE* range);

private:
    TW_BOOL BuildList(DC_CAPABILITY* cap, std::uint32_t header, std::uint16_t itemType, std::uint32_t numItems,
                      const void* items, const void* headerBytes);
    TW_BOOL ExtractListItem(DC_CAPABILITY* cap, std::uint32_t header, void* destination, int index);
};

}  // namespace keldrin
