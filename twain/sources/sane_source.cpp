// A TWAIN Source over SANE: it scans from a scanner SANE sees ($KELDRIN_SANE_DEVICE, else the
// first one SANE lists), offers the device's resolutions, shows its own small dialog (Scan,
// Cancel) and writes the image to the file the application set up, as an RGB TIFF at the
// negotiated resolution; a scan or a write that fails is told to the user in a box, with its
// reason. After a transfer, or on Cancel, it asks the application to close it.
#include <dlfcn.h>
#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dc.h"
#include "sources/tiff_writer.h"
#include "winapi/global_memory.h"
#include "winapi/windows.h"

using namespace keldrin;

namespace {

// DS_Entry sorts the triplets and works on one SaneSource object, which lives as long as the
// process. The expected order is open, set resolution and file name, enable, transfer, end the
// transfer, disable and close; calls that depend on an earlier step fail with TWCC_SEQERROR. The
// dialog's buttons start no scan themselves: they leave a message in pending, ProcessEvent hands
// it to the application, and the application answers with the transfer triplet. That runs Scan,
// which turns what the device sends into RGB, and then WriteRgbTiff.
constexpr int kScanId = win::IDOK;
// The Source Manager tells Sources apart by this name; it is also the title of the dialog and of
// the failure box.
constexpr char kProduct[] = "SANE Scanner";

// rgb holds three bytes a pixel, row after row without padding: 100 by 50 pixels take 15000 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// CloseDevice puts all of this back to the defaults given here, apart from condition.
struct SaneSource {
    bool open = false;
    bool enabled = false;
    // Set while a transfer runs; DialogProc then ignores the buttons.
    bool busy = false;
    std::uint16_t condition = TWCC_SUCCESS;
    SANE_Handle device = nullptr;
    std::string deviceName;
    std::string deviceLabel;
    // -1 means that the device has no resolution option this code can use; resolution then stays
    // as it is and no other value is accepted.
    SANE_Int resolutionOption = -1;
    // In dpi. The default holds only until the device's own value has been read, and after a
    // successful set it is what the device reports, not what was asked for.
    double resolution = 75;
    std::string fileName;
    win::HWND parent = 0;
    win::HWND dialog = 0;
    // Room for one request: a later one replaces an earlier one that no event has collected yet.
    std::uint16_t pending = MSG_NULL;
};

SaneSource& Source() {
    static SaneSource source;
    return source;
}

std::uint16_t Fail(std::uint16_t condition) {
    Source().condition = condition;
    return TWRC_FAILURE;
}

// Packs a number as a TWAIN FIX32 read as one little-endian word: the whole part in the low half,
// the fraction in 65536ths in the high half. 300.5 scales to 0x012C8000 and is packed as
// 0x8000012C. Negative numbers round the whole part down, so -0.5 becomes whole -1 and fraction
// 0x8000.
std::uint32_t Fix(double v) {
    const double scaled = std::floor(v * 65536.0 + 0.5);
    const auto i = static_cast<std::int32_t>(scaled);
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(i >> 16)) |
           static_cast<std::uint32_t>(static_cast<std::uint16_t>(i & 0xFFFF)) << 16;
}
// The low half is signed and the fraction is added to it: 0x8000FFFF gives -1 + 0.5 = -0.5.
double Unfix(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF) + (v >> 16) / 65536.0;
}
// Goes byte by byte because items may lie at offset 2, which is not aligned for a 32-bit read. The
// top byte is widened to unsigned before the shift, so that a value of 0x80 or more does not run
// into an int's sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Low byte first and nothing in between: the container layouts are packed, so a value after the
// 16-bit type starts at offset 2.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Starts at 1 because SANE keeps option 0 for the number of options. The first index without a
// descriptor ends the search with -1. A descriptor may have no name, hence the test before strcmp.
// The device must be open.
SANE_Int FindOption(const char* name) {
    SaneSource& s = Source();
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(s.device, i);
        if (!d) return -1;
        if (d->name && std::strcmp(d->name, name) == 0) return i;
    }
}

// SANE stores fixed-point words in 65536ths, so 300 dpi is 19660800 in a fixed option and plain
// 300 in an integer one. The descriptor's type decides which it is.
double ToDouble(const SANE_Option_Descriptor* d, SANE_Word w) {
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
}
// An integer option gets the nearest whole number, so 299.9999 becomes 300 where a plain cast
// would give 299.
SANE_Word FromDouble(const SANE_Option_Descriptor* d, double v) {
    return d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : static_cast<SANE_Word>(std::lround(v));
}

// True only if the device ends up within 0.01 dpi of the request. Without a usable option that
// holds for the present resolution alone.
bool SetResolution(double dpi) {
    SaneSource& s = Source();
    if (s.resolutionOption < 0) return std::fabs(dpi - s.resolution) < 0.01;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(s.device, s.resolutionOption);
    SANE_Word w = FromDouble(d, dpi);
    if (sane_control_option(s.device, s.resolutionOption, SANE_ACTION_SET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return false;
    // A backend may round the value it is given, so the result is read back. If 310 is asked for
    // and the device settles on 300, resolution becomes 300 and the call returns false: a refused
    // request can still change the setting.
    SANE_Word now = 0;
    sane_control_option(s.device, s.resolutionOption, SANE_ACTION_GET_VALUE, &now, nullptr);
    s.resolution = ToDouble(d, now);
    return std::fabs(s.resolution - dpi) < 0.01;
}

// Does what it can: without a mode option, a list of names or a colour entry in it, the device
// keeps its mode. Scan also accepts grey and 1-bit data and turns them into RGB.
void SetColourMode() {
    SaneSource& s = Source();
    const SANE_Int mode = FindOption(SANE_NAME_SCAN_MODE);
    if (mode < 0) return;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(s.device, mode);
    if (d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return;
    for (const SANE_String_Const* v = d->constraint.string_list; *v; ++v) {
        if (std::strcmp(*v, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
            // As large as the option itself, since a backend may write the value it settled on
            // back into the buffer; the extra byte keeps the string ended.
            std::vector<char> value(static_cast<std::size_t>(d->size) + 1, '\0');
            std::strncpy(value.data(), *v, value.size() - 1);
            sane_control_option(s.device, mode, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

// A SANE backend may read in a thread of its own and cancel it asynchronously as soon as the
// picture has been read (the test backend does). The first thread of a process to end loads
// the unwinder, under the dynamic loader's lock: a reader cancelled just then leaves that lock
// taken for good, and the next dlopen or dlclose waits for ever. So a thread of our own ends
// first, once per process, and no reader has to load anything.
void LoadThreadUnwinder() {
    static const bool loaded = [] {
        pthread_t thread;
        // It is pthread_exit that brings in the unwinder; a plain return from the thread would
        // not. The join makes sure this is over before any backend can start a reader.
        if (::pthread_create(
                &thread, nullptr, +[](void*) -> void* { ::pthread_exit(nullptr); }, nullptr) != 0)
            return false;
        ::pthread_join(thread, nullptr);
        return true;
    }();
    (void)loaded;
}

std::uint16_t OpenDS(DC_IDENTITY* identity) {
    SaneSource& s = Source();
    if (s.open) return Fail(TWCC_MAXCONNECTIONS);
    LoadThreadUnwinder();
    static bool initialised = false;
    SANE_Int version = 0;
    // SANE is initialised once per process. A failed attempt leaves the flag unset, so the next
    // open tries again.
    if (!initialised && sane_init(&version, nullptr) != SANE_STATUS_GOOD) return Fail(TWCC_NODS);
    initialised = true;
    std::string name;
    if (const char* wanted = std::getenv("KELDRIN_SANE_DEVICE"); wanted && *wanted) name = wanted;
    const SANE_Device** devices = nullptr;
    if (sane_get_devices(&devices, SANE_FALSE) == SANE_STATUS_GOOD && devices) {
        for (int i = 0; devices[i]; ++i) {
            // Without a name from the environment the first device listed is taken. With one, the
            // list only supplies the label: a device that is not listed is still tried by
            // sane_open and then has no label.
            if (name.empty() || name == devices[i]->name) {
                name = devices[i]->name;
                s.deviceLabel = std::string(devices[i]->vendor) + " " + devices[i]->model;
                break;
            }
        }
    }
    if (name.empty() || sane_open(name.c_str(), &s.device) != SANE_STATUS_GOOD) return Fail(TWCC_NODS);
    s.deviceName = name;
    s.open = true;
    // Setting one SANE option can change others, so the mode is set before the resolution option
    // is looked up and read.
    SetColourMode();
    s.resolutionOption = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (s.resolutionOption >= 0) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(s.device, s.resolutionOption);
        SANE_Word w = 0;
        // The value is read into a single word, so an option of another type or of several words
        // must not be read here; it is treated as if there were none.
        if ((d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && d->size == sizeof(SANE_Word) &&
            sane_control_option(s.device, s.resolutionOption, SANE_ACTION_GET_VALUE, &w, nullptr) == SANE_STATUS_GOOD)
            s.resolution = ToDouble(d, w);
        else
            s.resolutionOption = -1;
    }
    (void)identity;
    return TWRC_SUCCESS;
}

// Each step tests whether there is anything to undo, so the call also works with nothing open. The
// device is closed before the reset, which drops its handle. The condition code is carried over so
// that the application can still ask for it after the close.
void CloseDevice() {
    SaneSource& s = Source();
    if (s.dialog) win::DestroyWindow(s.dialog);
    s.dialog = 0;
    if (s.open) sane_close(s.device);
    const std::uint16_t condition = s.condition;
    s = SaneSource{};
    s.condition = condition;
}

// The resolutions the device offers, as a TWAIN container.
std::uint16_t GetResolutions(DC_CAPABILITY* cap) {
    SaneSource& s = Source();
    std::vector<std::uint8_t> b;
    const SANE_Option_Descriptor* d =
        s.resolutionOption >= 0 ? sane_get_option_descriptor(s.device, s.resolutionOption) : nullptr;
    // A range container is the item type followed by minimum, maximum, step, default and current
    // value. The device's present resolution serves as both default and current.
    if (d && d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = d->constraint.range;
        // In SANE a quant of 0 means that any value in the range will do; TWAIN wants a step, so 1
        // dpi is given.
        const double step = r->quant ? ToDouble(d, r->quant) : 1.0;
        cap->ConType = TWON_RANGE;
        Put16(b, TWTY_FIX32);
        Put32(b, Fix(ToDouble(d, r->min)));
        Put32(b, Fix(ToDouble(d, r->max)));
        Put32(b, Fix(step));
        Put32(b, Fix(s.resolution));
        Put32(b, Fix(s.resolution));
    } else if (d && d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = d->constraint.word_list;
        cap->ConType = TWON_ENUMERATION;
        Put16(b, TWTY_FIX32);
        // A SANE word list starts with its length and the values follow from index 1, while TWAIN
        // counts items from 0. For the list 3, 75, 150, 300 at 150 dpi this writes the count 3,
        // then index 1 as current and default, then the three values. If no value matches the
        // present resolution, the index stays 0.
        Put32(b, static_cast<std::uint32_t>(list[0]));
        std::uint32_t current = 0;
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (std::fabs(ToDouble(d, list[i]) - s.resolution) < 0.01) current = static_cast<std::uint32_t>(i - 1);
        Put32(b, current);
        Put32(b, current);
        for (SANE_Word i = 1; i <= list[0]; ++i) Put32(b, Fix(ToDouble(d, list[i])));
    } else {
        // With neither a range nor a list to offer, the present resolution is the only value
        // reported.
        cap->ConType = TWON_ONEVALUE;
        Put16(b, TWTY_FIX32);
        Put32(b, Fix(s.resolution));
    }
    // The block is not freed here: in TWAIN the application that asked for the container frees it.
    cap->hContainer = win::GlobalAlloc(win::GHND, static_cast<win::DWORD>(b.size()));
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) return Fail(TWCC_LOWMEMORY);
    std::memcpy(p, b.data(), b.size());
    win::GlobalUnlock(cap->hContainer);
    return TWRC_SUCCESS;
}

// The item a MSG_SET container makes current, checked against the block's size.
bool CurrentItem(const DC_CAPABILITY* cap, std::uint16_t* type, std::uint32_t* item) {
    const auto* p = static_cast<const std::uint8_t*>(win::GlobalLock(cap->hContainer));
    if (!p) return false;
    const win::DWORD size = win::GlobalSize(cap->hContainer);
    bool ok = false;
    // Six bytes are the 16-bit type and one 32-bit item.
    if (cap->ConType == TWON_ONEVALUE && size >= 6) {
        *type = Read16(p);
        *item = Read32(p + 2);
        ok = true;
    } else if (cap->ConType == TWON_ENUMERATION && size >= 14) {
        *type = Read16(p);
        // The count lies at offset 2, the current index at 6, the default index at 10 and the
        // items from 14 on.
        const std::uint32_t n = Read32(p + 2), current = Read32(p + 6);
        const std::uint32_t itemSize = *type == TWTY_FIX32 || *type == TWTY_UINT32 ? 4 : 2;
        // The item has to end inside the block: with three FIX32 items and index 2, 14 + 4 * 3 =
        // 26 bytes are needed. The sum is made in 64 bits, because a huge index from the
        // application would wrap in 32 and pass the test.
        if (current < n && 14 + static_cast<std::uint64_t>(itemSize) * (current + 1) <= size) {
            *item = itemSize == 4 ? Read32(p + 14 + 4 * current) : Read16(p + 14 + 2 * current);
            ok = true;
        }
    }
    win::GlobalUnlock(cap->hContainer);
    return ok;
}

// Transfer mechanism and pixel type have one accepted value each, so setting them only confirms it
// and stores nothing. Resolution alone reaches the device.
std::uint16_t SetCapability(const DC_CAPABILITY* cap) {
    std::uint16_t type = 0;
    std::uint32_t item = 0;
    if (!CurrentItem(cap, &type, &item)) return Fail(TWCC_BADVALUE);
    switch (cap->Cap) {
        case ICAP_XFERMECH: return item == TWSX_FILE ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
        case ICAP_PIXELTYPE: return item == TWPT_RGB ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
        case ICAP_XRESOLUTION:
            if (type != TWTY_FIX32) return Fail(TWCC_BADVALUE);
            return SetResolution(Unfix(item)) ? TWRC_SUCCESS : Fail(TWCC_BADVALUE);
        default: return Fail(TWCC_BADCAP);
    }
}

// Reads every frame of one scan into 8-bit RGB.
SANE_Status Scan(Image* image) {
    SaneSource& s = Source();
    std::vector<std::uint8_t> planes[3];
    std::vector<std::uint8_t> rgb;
    SANE_Parameters p{};
    bool rgbFrame = false;
    // One round per frame. RGB and grey pictures come in a single frame; a device that scans
    // colour in three passes sends a red, a green and a blue one, each needing its own sane_start,
    // and last_frame marks the end.
    for (;;) {
        SANE_Status status = sane_start(s.device);
        if (status != SANE_STATUS_GOOD) return status;
        // Must follow sane_start: before it, SANE gives only an estimate of the parameters.
        if ((status = sane_get_parameters(s.device, &p)) != SANE_STATUS_GOOD) return status;
        if (p.depth != 8 && p.depth != 16 && p.depth != 1) return SANE_STATUS_UNSUPPORTED;
        std::vector<std::uint8_t> frame;
        std::vector<SANE_Byte> buffer(64 * 1024);
        for (;;) {
            SANE_Int got = 0;
            status = sane_read(s.device, buffer.data(), static_cast<SANE_Int>(buffer.size()), &got);
            if (status == SANE_STATUS_EOF) break;
            if (status != SANE_STATUS_GOOD) {
                sane_cancel(s.device);
                return status;
            }
            // A read may bring fewer bytes than the buffer holds, so only the first got bytes are
            // added.
            frame.insert(frame.end(), buffer.begin(), buffer.begin() + got);
        }
        const int width = p.pixels_per_line;
        const int bpl = p.bytes_per_line;
        if (width <= 0 || bpl <= 0) return SANE_STATUS_INVAL;
        // Counted from the bytes received, because SANE may report the number of lines as unknown.
        // An incomplete last line is dropped: 1000 bytes at 300 a line make 3 lines.
        const int lines = static_cast<int>(frame.size() / static_cast<std::size_t>(bpl));
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        // Samples of a line as 8-bit values.
        std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * channels * lines);
        for (int y = 0; y < lines; ++y) {
            // Rows lie bytes_per_line apart, which can be more than the samples need, so the start
            // is worked out from bpl and not from width.
            const std::uint8_t* row = frame.data() + static_cast<std::size_t>(y) * bpl;
            // At 16 bits the high byte alone is kept: 0xAB12 becomes 0xAB. At 1 bit the leftmost
            // pixel is the highest bit of a byte, so sample 10 is found in byte 1 under the mask
            // 0x20.
            for (int i = 0; i < width * channels; ++i) {
                std::uint8_t v;
                if (p.depth == 8)
                    v = row[i];
                else if (p.depth == 16)
                    v = row[2 * i + 1];  // native little-endian samples
                else
                    v = (row[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;  // 1 bit: set is black
                samples[static_cast<std::size_t>(y) * width * channels + i] = v;
            }
        }
        image->width = width;
        image->height = lines;
        switch (p.format) {
            case SANE_FRAME_RGB:
                rgb = std::move(samples);
                rgbFrame = true;
                break;
            // Grey fills all three planes with the same samples, so the joining step below makes
            // red, green and blue equal.
            case SANE_FRAME_GRAY: planes[0] = planes[1] = planes[2] = std::move(samples); break;
            case SANE_FRAME_RED: planes[0] = std::move(samples); break;
            case SANE_FRAME_GREEN: planes[1] = std::move(samples); break;
            case SANE_FRAME_BLUE: planes[2] = std::move(samples); break;
            default: sane_cancel(s.device); return SANE_STATUS_UNSUPPORTED;
        }
        if (p.last_frame) break;
    }
    // SANE wants sane_cancel after a complete scan too; it ends the acquisition and lets the next
    // sane_start begin a new picture.
    sane_cancel(s.device);
    if (!rgbFrame) {
        const std::size_t n = static_cast<std::size_t>(image->width) * image->height;
        // The loop below reads n samples from each plane. If a colour never came, or its frame had
        // another size than the last one, the scan is refused here.
        for (auto& plane : planes)
            if (plane.size() != n) return SANE_STATUS_INVAL;
        rgb.resize(n * 3);
        // Weaves the planes together pixel by pixel: the green of pixel 2 goes from planes[1][2]
        // to rgb[7].
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) rgb[3 * i + c] = planes[c][i];
    }
    image->rgb = std::move(rgb);
    return SANE_STATUS_GOOD;
}

// A transfer that saved nothing is told to the user here, with its reason: the application
// only learns that it failed, and the dialog closes after it.
std::uint16_t TellFailure(const std::string& reason) {
    const std::string text = "Nothing was saved: " + reason + ".";
    // The box returns once the user has closed it, so the application hears of the failure only
    // after the user has read the reason.
    win::MessageBox(Source().dialog, text.c_str(), kProduct, win::MB_OK);
    return Fail(TWCC_OPERATIONERROR);
}

// Needs a file name from DAT_SETUPFILEXFER. A cancelled scan returns TWRC_CANCEL without a box or
// a condition code; other failures go through TellFailure.
std::uint16_t FileTransfer() {
    SaneSource& s = Source();
    if (s.fileName.empty()) return Fail(TWCC_SEQERROR);
    Image image;
    const SANE_Status status = Scan(&image);
    if (status == SANE_STATUS_CANCELLED) return TWRC_CANCEL;
    if (status != SANE_STATUS_GOOD) return TellFailure(std::string("the scan failed (") + sane_strstatus(status) + ")");
    std::string error;
    if (!WriteRgbTiff(s.fileName, image.width, image.height, image.rgb, s.resolution, &error))
        return TellFailure(error);
    return TWRC_XFERDONE;
}

// Asked before the scan, so width and length are SANE's estimate and may differ from the picture
// written. The pixel format is fixed at 8-bit RGB whatever mode the device is in, because Scan
// converts to that.
std::uint16_t ImageInfo(DC_IMAGEINFO* info) {
    SaneSource& s = Source();
    SANE_Parameters p{};
    if (sane_get_parameters(s.device, &p) != SANE_STATUS_GOOD) return Fail(TWCC_BUMMER);
    std::memset(info, 0, sizeof *info);
    const std::uint32_t res = Fix(s.resolution);
    // Takes the packed word from Fix apart again: whole part from the low half, fraction from the
    // high half.
    info->XResolution = {static_cast<std::int16_t>(res & 0xFFFF), static_cast<std::uint16_t>(res >> 16)};
    info->YResolution = info->XResolution;
    info->ImageWidth = p.pixels_per_line;
    info->ImageLength = p.lines;
    info->SamplesPerPixel = 3;
    for (int i = 0; i < 3; ++i) info->BitsPerSample[i] = 8;
    info->BitsPerPixel = 24;
    info->PixelType = TWPT_RGB;
    return TWRC_SUCCESS;
}

// Posts a message through the application's loop so that the next event carries the request.
void Request(std::uint16_t message) {
    SaneSource& s = Source();
    s.pending = message;
    // WM_NULL does nothing in itself; it only gives the application's loop a message to pass to
    // ProcessEvent, which hands pending over. Without it the request would wait for the next event
    // that happens to come.
    win::PostMessage(s.dialog ? s.dialog : s.parent, win::WM_NULL, 0, 0);
}

// Runs inside the application's message loop, so a button only notes the request here and the scan
// waits for the application's call.
win::LRESULT DialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_COMMAND) {
        SaneSource& s = Source();
        if (s.busy) return 0;
        if (wParam == kScanId)
            s.pending = MSG_XFERREADY;
        else if (wParam == win::IDCANCEL)
            s.pending = MSG_CLOSEDSREQ;
        return 0;
    }
    return win::DefDlgProc(dialog, message, wParam, lParam);
}

// Keeps the application's window both as the dialog's owner and as the target for Request when no
// dialog is up. enabled is set only once the dialog exists, so a failed call can be repeated.
std::uint16_t EnableDS(const DC_USERINTERFACE* ui) {
    SaneSource& s = Source();
    if (s.enabled) return Fail(TWCC_SEQERROR);
    s.parent = ui->hParent;
    const std::string device = "Device: " + s.deviceName + (s.deviceLabel.empty() ? "" : " (" + s.deviceLabel + ")");
    char resolution[64];
    std::snprintf(resolution, sizeof resolution, "Resolution: %g dpi, colour", s.resolution);
    const std::string text = device + "\n" + resolution;
    constexpr int kWidth = 56, kHeight = 9;
    s.dialog = win::CreateDialogWindow(s.parent, kProduct, kWidth, kHeight,
                                       {{"STATIC", text.c_str(), -1, 2, 1, kWidth - 6, 3, 0},
                                        {"BUTTON", "&Scan", kScanId, 8, 5, 12, 1, win::BS_DEFPUSHBUTTON},
                                        {"BUTTON", "&Cancel", win::IDCANCEL, kWidth - 24, 5, 12, 1, 0}},
                                       DialogProc, 0);
    if (!s.dialog) return Fail(TWCC_LOWMEMORY);
    s.enabled = true;
    return TWRC_SUCCESS;
}

std::uint16_t ProcessEvent(DC_EVENT* event) {
    SaneSource& s = Source();
    auto* msg = static_cast<win::MSG*>(event->pEvent);
    bool ours = false;
    // A message belongs to this Source if it is for the dialog or a direct child of it. Its window
    // may be gone by now, so IsWindow is asked before GetParent.
    if (s.dialog && msg && win::IsWindow(msg->hwnd) &&
        (msg->hwnd == s.dialog || win::GetParent(msg->hwnd) == s.dialog)) {
        ours = true;
        win::IsDialogMessage(s.dialog, msg);
    }
    // Read after IsDialogMessage, since a click handled there may just have set pending. The
    // request goes out with whatever event comes next, even one that is not the dialog's, and is
    // handed over once.
    event->TWMessage = s.pending;
    s.pending = MSG_NULL;
    return ours ? TWRC_DSEVENT : TWRC_NOTDSEVENT;
}

// SANE keeps what it read of its configuration for the life of the process (and its backends
// keep theirs), so this Source, the SANE library and its backends stay loaded and initialised
// once loaded, however often the Source Manager closes the Source.
__attribute__((constructor)) void StayLoaded() {
    // Runs as soon as the library is loaded, even if it is only to be asked its name. RTLD_NOLOAD
    // loads nothing new but reaches the copy already in memory, and RTLD_NODELETE then keeps that
    // copy there through later unloads.
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&StayLoaded), &self) && self.dli_fname)
        ::dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

// Status and identity come first because they must work without an open device: the Source Manager
// asks for the name while it looks for Sources, and for the reason after a failed open.
extern "C" __attribute__((visibility("default"))) std::uint16_t DS_Entry(DC_IDENTITY* origin, DC_IDENTITY*,
                                                                         std::uint32_t dg, std::uint16_t dat,
                                                                         std::uint16_t msg, void* data) {
    (void)origin;
    SaneSource& s = Source();
    if (dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET && data) {
        static_cast<DC_STATUS*>(data)->ConditionCode = s.condition;
        // Reading the code clears it, so each failure is reported once.
        s.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_IDENTITY && data) {
        auto* identity = static_cast<DC_IDENTITY*>(data);
        switch (msg) {
            case MSG_GET:
                std::strcpy(identity->ProductName, kProduct);
                std::strcpy(identity->Manufacturer, "SANE");
                std::strcpy(identity->ProductFamily, "Scanners");
                identity->ProtocolMajor = 1;
                identity->ProtocolMinor = 5;
                identity->SupportedGroups = DG_CONTROL | DG_IMAGE;
                identity->Version.MajorNum = 1;
                std::strcpy(identity->Version.Info, "SANE Source 1.0");
                return TWRC_SUCCESS;
            case MSG_OPENDS: return OpenDS(identity);
            case MSG_CLOSEDS: CloseDevice(); return TWRC_SUCCESS;
            default: return Fail(TWCC_BADPROTOCOL);
        }
    }
    // Everything below needs an open device and a data pointer, except the file transfer, for
    // which TWAIN passes a null pointer.
    if (!s.open || (!data && !(dg == DG_IMAGE && dat == DAT_IMAGEFILEXFER))) return Fail(TWCC_SEQERROR);
    if (dg == DG_CONTROL) {
        switch (dat) {
            case DAT_EVENT:
                if (msg == MSG_PROCESSEVENT) return ProcessEvent(static_cast<DC_EVENT*>(data));
                break;
            case DAT_CAPABILITY: {
                auto* cap = static_cast<DC_CAPABILITY*>(data);
                if (msg == MSG_GET && cap->Cap == ICAP_XRESOLUTION) return GetResolutions(cap);
                // Values can be set only until MSG_ENABLEDS; the dialog shows the resolution as
                // text made when it opens, and a later change would not appear there.
                if (msg == MSG_SET) return s.enabled ? Fail(TWCC_SEQERROR) : SetCapability(cap);
                return Fail(TWCC_BADCAP);
            }
            case DAT_SETUPFILEXFER:
                if (msg == MSG_SET) {
                    auto* setup = static_cast<DC_SETUPFILEXFER*>(data);
                    if (setup->Format != TWFF_TIFF) return Fail(TWCC_BADVALUE);
                    // A name that fills the whole array may have no ending zero, so the length is
                    // limited to the array.
                    s.fileName.assign(setup->FileName, strnlen(setup->FileName, sizeof setup->FileName));
                    return TWRC_SUCCESS;
                }
                break;
            case DAT_USERINTERFACE:
                if (msg == MSG_ENABLEDS) return EnableDS(static_cast<DC_USERINTERFACE*>(data));
                if (msg == MSG_DISABLEDS) {
                    // Takes away the dialog only. Device, resolution and file name stay, so the
                    // Source can be enabled again without a new setup.
                    if (s.dialog) win::DestroyWindow(s.dialog);
                    s.dialog = 0;
                    s.enabled = false;
                    return TWRC_SUCCESS;
                }
                break;
            case DAT_PENDINGXFERS:
                if (msg == MSG_ENDXFER) {
                    // Says that no further image is waiting: one click on Scan gives one picture,
                    // and the request to close follows.
                    static_cast<DC_PENDINGXFERS*>(data)->Count = 0;
                    Request(MSG_CLOSEDSREQ);
                    return TWRC_SUCCESS;
                }
                break;
            default: break;
        }
        return Fail(TWCC_BADPROTOCOL);
    }
    if (dg == DG_IMAGE && msg == MSG_GET) {
        if (!s.enabled) return Fail(TWCC_SEQERROR);
        if (dat == DAT_IMAGEINFO) return ImageInfo(static_cast<DC_IMAGEINFO*>(data));
        if (dat == DAT_IMAGEFILEXFER) {
            // Covers the whole transfer, including the time the failure box is open, so that no
            // button command can queue another request meanwhile.
            s.busy = true;
            const std::uint16_t rc = FileTransfer();
            s.busy = false;
            return rc;
        }
    }
    return Fail(TWCC_BADPROTOCOL);
}
