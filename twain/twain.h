// The class Twain: Keldrin's TWAIN application on behalf of its caller. It opens the Source
// Manager and a Source, lets the user select a Source, reports every failing TWAIN call in a
// "TWAIN Error" box, and acquires one image into a TIFF file. Objects are allocated and freed
// inside the library (new Twain, delete).
#pragma once

#include <cstddef>
#include <cstdint>

#include "containr.h"
#include "dc.h"
#include "winapi/win_types.h"

#define KELDRIN_EXPORT __attribute__((visibility("default")))

namespace keldrin {

class KELDRIN_EXPORT Twain : public Containr {
public:
    // Null when the library's heap has no room (the constructor then does not run).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* object) noexcept;

    Twain();
    // Closes nothing: the client closes the Source and the Source Manager first.
    ~Twain();

    // Acquires one image into the file named by the buffer, whose extension becomes ".tif"
    // in place; capacity is the buffer's size in bytes. TRUE when an image was transferred.
    TW_BOOL ScanImage(char* fileName, std::size_t capacity);
    TW_BOOL SelectSource(win::HWND parent);
    TW_BOOL SelectDS();
    TW_BOOL DisableDS();
    TW_BOOL EnableDS();
    TW_BOOL CloseDS();
    TW_BOOL OpenDS();
    TW_BOOL CloseDSM();
    TW_BOOL OpenDSM(win::HWND parent);
    TW_BOOL SetResolution(int dotsPerInch);
    TW_BOOL SetupFileTransfer(char* fileName, std::size_t capacity);
    TW_BOOL SetXferMechanism(std::uint16_t mechanism);
    TW_BOOL RestrictToRGB();
    // stringId 0 asks the Source Manager for the condition code.
    void ExplainError(win::HWND owner, const char* prefix, int stringId);
    TW_BOOL ProcessDCMessage(win::MSG* message, win::HWND backdrop);
    TW_BOOL GetCompleteImage(win::HWND backdrop);
    std::uint16_t TransferImage(win::HWND backdrop);
    static win::LRESULT BackDropWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    char* lpFileName;
    DC_IDENTITY AppIdentity;
    DC_IDENTITY SourceIdentity;
    DSMENTRYPROC lpDSM_Entry;
    TW_BOOL DSMOpen;
    TW_BOOL DSOpen;
    TW_BOOL DSEnabled;
    win::HINSTANCE hDSMDLL;
    win::HINSTANCE hDLLInstance;
    win::HWND hBackgroundWindow;
    win::HWND hAppWindow;
    std::uint16_t XferMechanism;
    TW_BOOL ScanResults;
    std::size_t FileNameCapacity;  // size of the buffer lpFileName points at
};

// Windows calls this before it unloads the library.
extern "C" KELDRIN_EXPORT int WEP(int exitCode);

// The library's exports by ordinal.
struct ExportEntry {
    int ordinal;
    const char* name;
};
inline constexpr ExportEntry kExports[] = {
    {1, "WEP"},
    {2, "Twain::BackDropWndProc"},
    {3, "Twain::ScanImage"},
    {4, "Twain::SelectSource"},
    {5, "Twain::~Twain"},
    {6, "Twain::Twain"},
    {7, "Twain::SelectDS"},
    {8, "Twain::DisableDS"},
    {9, "Twain::EnableDS"},
    {10, "Twain::CloseDS"},
    {11, "Twain::OpenDS"},
    {12, "Twain::CloseDSM"},
    {13, "Twain::OpenDSM"},
    {14, "Twain::SetResolution"},
    {15, "Twain::SetupFileTransfer"},
    {16, "Twain::SetXferMechanism"},
    {17, "Twain::RestrictToRGB"},
    {18, "Twain::ExplainError"},
    {19, "Twain::ProcessDCMessage"},
    {20, "Twain::GetCompleteImage"},
    {21, "Twain::TransferImage"},
};

}  // namespace keldrin
