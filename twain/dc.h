// The TWAIN 1.x records and constants that Keldrin, its Source Manager, its Sources and the
// sample program exchange: byte-packed little-endian layouts under the library's own names.
#pragma once

#include <cstddef>
#include <cstdint>

namespace keldrin {

using TW_BOOL = std::int16_t;  // 16-bit BOOL
inline constexpr TW_BOOL TRUE = 1, FALSE = 0;

#pragma pack(push, 1)

struct DC_FIX32 {
    std::int16_t Whole;
    std::uint16_t Frac;
};

// Cap, container type, handle of the global block holding the container.
struct DC_CAPABILITY {
    std::uint16_t Cap;
    std::uint16_t ConType;
    std::uint16_t hContainer;
};

// Descriptors the caller gives the container builders (the containers' leading fields).
struct DC_ENUMERATION {
    std::uint16_t ItemType;
    std::uint32_t NumItems;
    std::uint32_t CurrentIndex;
    std::uint32_t DefaultIndex;
};

struct DC_ARRAY {
    std::uint16_t ItemType;
    std::uint32_t NumItems;
};

struct DC_RANGE {
    std::uint16_t ItemType;
    std::uint32_t MinValue;
    std::uint32_t MaxValue;
    std::uint32_t StepSize;
    std::uint32_t DefaultValue;
    std::uint32_t CurrentValue;
};

struct DC_TVERSION {
    std::uint16_t MajorNum;
    std::uint16_t MinorNum;
    std::uint16_t Language;
    std::uint16_t Country;
    char Info[34];
};

struct DC_IDENTITY {
    std::uint32_t Id;
    DC_TVERSION Version;
    std::uint16_t ProtocolMajor;
    std::uint16_t ProtocolMinor;
    std::uint32_t SupportedGroups;
    char Manufacturer[34];
    char ProductFamily[34];
    char ProductName[34];
};

struct DC_USERINTERFACE {
    std::uint16_t ShowUI;
    std::uint16_t ModalUI;
    std::uint16_t hParent;
};

struct DC_STATUS {
    std::uint16_t ConditionCode;
    std::uint16_t Reserved;
};

// pEvent points at the window message being offered (a host pointer on this machine).
struct DC_EVENT {
    void* pEvent;
    std::uint16_t TWMessage;
};

struct DC_IMAGEINFO {
    DC_FIX32 XResolution;
    DC_FIX32 YResolution;
    std::int32_t ImageWidth;
    std::int32_t ImageLength;
    std::int16_t SamplesPerPixel;
    std::int16_t BitsPerSample[8];
    std::int16_t BitsPerPixel;
    std::uint16_t Planar;
    std::int16_t PixelType;
    std::uint16_t Compression;
};

struct DC_PENDINGXFERS {
    std::uint16_t Count;
    std::uint32_t Reserved;
};

struct DC_SETUPFILEXFER {
    char FileName[256];
    std::uint16_t Format;
    std::uint16_t VRefNum;
};

#pragma pack(pop)

static_assert(sizeof(DC_FIX32) == 4 && sizeof(DC_CAPABILITY) == 6);
static_assert(sizeof(DC_ENUMERATION) == 14 && sizeof(DC_ARRAY) == 6 && sizeof(DC_RANGE) == 22);
static_assert(sizeof(DC_TVERSION) == 42 && sizeof(DC_IDENTITY) == 156);
static_assert(sizeof(DC_USERINTERFACE) == 6 && sizeof(DC_STATUS) == 4);
static_assert(sizeof(DC_IMAGEINFO) == 42 && sizeof(DC_PENDINGXFERS) == 6);
static_assert(sizeof(DC_SETUPFILEXFER) == 260);

// The Source Manager's entry point "DSM_ENTRY" and a Source's "DS_Entry": origin,
// destination (null for the Source Manager itself), data group, data argument type, message,
// data; the result is a TWRC_ code.
using DSMENTRYPROC = std::uint16_t (*)(DC_IDENTITY* origin, DC_IDENTITY* destination, std::uint32_t dataGroup,
                                       std::uint16_t dat, std::uint16_t msg, void* data);

// Container types.
inline constexpr std::uint16_t TWON_ARRAY = 3, TWON_ENUMERATION = 4, TWON_ONEVALUE = 5, TWON_RANGE = 6;

// Item types.
inline constexpr std::uint16_t TWTY_INT8 = 0, TWTY_INT16 = 1, TWTY_INT32 = 2, TWTY_UINT8 = 3, TWTY_UINT16 = 4,
                               TWTY_UINT32 = 5, TWTY_BOOL = 6, TWTY_FIX32 = 7, TWTY_FRAME = 8, TWTY_STR32 = 9,
                               TWTY_STR64 = 10, TWTY_STR128 = 11, TWTY_STR255 = 12;

// Return codes.
inline constexpr std::uint16_t TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CHECKSTATUS = 2, TWRC_CANCEL = 3,
                               TWRC_DSEVENT = 4, TWRC_NOTDSEVENT = 5, TWRC_XFERDONE = 6, TWRC_ENDOFLIST = 7;

// Condition codes.
inline constexpr std::uint16_t TWCC_SUCCESS = 0, TWCC_BUMMER = 1, TWCC_LOWMEMORY = 2, TWCC_NODS = 3,
                               TWCC_MAXCONNECTIONS = 4, TWCC_OPERATIONERROR = 5, TWCC_BADCAP = 6, TWCC_BADPROTOCOL = 9,
                               TWCC_BADVALUE = 10, TWCC_SEQERROR = 11, TWCC_BADDEST = 12;

// Data groups.
inline constexpr std::uint32_t DG_CONTROL = 1, DG_IMAGE = 2;

// Data argument types.
inline constexpr std::uint16_t DAT_CAPABILITY = 1, DAT_EVENT = 2, DAT_IDENTITY = 3, DAT_PARENT = 4,
                               DAT_PENDINGXFERS = 5, DAT_SETUPFILEXFER = 7, DAT_STATUS = 8, DAT_USERINTERFACE = 9,
                               DAT_IMAGEINFO = 0x0101, DAT_IMAGEFILEXFER = 0x0105;

// Messages.
inline constexpr std::uint16_t MSG_NULL = 0, MSG_GET = 1, MSG_GETCURRENT = 2, MSG_GETDEFAULT = 3, MSG_GETFIRST = 4,
                               MSG_GETNEXT = 5, MSG_SET = 6, MSG_XFERREADY = 0x0101, MSG_CLOSEDSREQ = 0x0102,
                               MSG_OPENDSM = 0x0301, MSG_CLOSEDSM = 0x0302, MSG_OPENDS = 0x0401, MSG_CLOSEDS = 0x0402,
                               MSG_USERSELECT = 0x0403, MSG_DISABLEDS = 0x0501, MSG_ENABLEDS = 0x0502,
                               MSG_PROCESSEVENT = 0x0601, MSG_ENDXFER = 0x0701;

// Capabilities.
inline constexpr std::uint16_t ICAP_PIXELTYPE = 0x0101, ICAP_XFERMECH = 0x0103, ICAP_XRESOLUTION = 0x1118;

inline constexpr std::uint16_t TWSX_NATIVE = 0, TWSX_FILE = 1;
inline constexpr std::uint16_t TWFF_TIFF = 0;
inline constexpr std::uint16_t TWPT_BW = 0, TWPT_GRAY = 1, TWPT_RGB = 2;
inline constexpr std::uint16_t TWLG_USA = 13, TWCY_USA = 1;

// Sizes of the containers' fixed parts.
inline constexpr std::size_t kOneValueSize = 6, kEnumerationHeader = 14, kArrayHeader = 6, kRangeSize = 22;

}  // namespace keldrin
