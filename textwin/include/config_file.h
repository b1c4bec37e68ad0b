// The configuration file: the library's settings (215 bytes) and the workbench's options (27
// bytes) as one little-endian record of 242 bytes beside the executable, read once at start
// and written at shut-down. Values read are checked; a value out of range takes its default.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "config.h"
#include "types.h"

namespace textwin {

inline constexpr const char* ApplicationName = "Veskor";
inline constexpr std::size_t LIBRARY_CONFIG_BYTES = 215;
inline constexpr std::size_t WORKBENCH_OPTIONS_BYTES = 27;
inline constexpr std::size_t CONFIG_FILE_BYTES = LIBRARY_CONFIG_BYTES + WORKBENCH_OPTIONS_BYTES;

using ConfigImage = std::array<u8, CONFIG_FILE_BYTES>;

// The file's bytes for these settings, and the settings from the first `length` bytes of an
// image (fields the bytes do not reach keep what they held).
ConfigImage EncodeConfig(const LibraryConfig& config, const WorkbenchOptions& options);
void DecodeConfig(const u8* bytes, std::size_t length, LibraryConfig& config, WorkbenchOptions& options);
// Puts every field that is out of range back to its default.
void CheckConfig(LibraryConfig& config, WorkbenchOptions& options);

// The program directory (the executable's unless one is set) with name and extension.
std::string MakeProgramFilePath(const std::string& name, const std::string& extension);
// Where the program's files are; empty: the executable's directory.
void SetProgramDirectory(const std::string& directory);
std::string ConfigFilePath();

// TRUE when a file was found (now or by an earlier call): its settings are in force, or it
// was of another version and is deleted. FALSE: no file; the defaults stay.
s16 ReadConfigFile();
// Writes the settings in force to a new file renamed over the old one; FALSE when the file
// could not be written (the old one is then as it was).
s16 WriteConfigFile();

}  // namespace textwin
