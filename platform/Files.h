#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/TextSink.h"

namespace velkor {

// Writes bytes to a new file: an existing name is removed first and creation does not follow a
// symbolic link; owner-only permissions. Throws Error("Dosya oluşturulamadı \"PATH\": REASON").
void writeFreshFile(const std::filesystem::path& path, std::string_view bytes);

// The same for a file written piece by piece: `produce` writes it to the sink it is given.
void writeFreshFile(const std::filesystem::path& path, const std::function<void(TextSink&)>& produce);

// The most an input given through a pipe may hold: it is read once, into memory.
inline constexpr std::uint64_t kPipedInputLimit = 256ull << 20;

// The bytes of an input file of at most `limit` bytes. The size is checked before anything is read.
// A pipe (a FIFO, process substitution) is read once, whole, up to kPipedInputLimit, and kept: every
// later read of the same path, the first bytes for recognising it included, gets the same bytes.
// Throws Error, with the file, for a missing file, a folder, a device, a file over the limit, a file
// that cannot be read, and an empty file ("Dosya boş.").
std::string readInputFile(const std::filesystem::path& path, std::uint64_t limit);

// The first `count` bytes of an input (fewer when it is shorter), for recognising its kind; "" when
// it cannot be read or is neither a regular file nor a pipe. Never throws.
std::string inputHead(const std::filesystem::path& path, std::size_t count);

// An input file opened for reading, as a descriptor; closeInputFile closes it. Throws Error, with the
// file, when it cannot be opened.
int openInputFile(const std::filesystem::path& path);
void closeInputFile(int fd);

// True for a pipe whose bytes readInputFile keeps; such an input is read from memory.
bool isPipedInput(const std::filesystem::path& path);

// "256 MB", "8 GB": a size for messages, in whole megabytes (gigabytes when whole).
std::string sizeText(std::uint64_t bytes);

// A path from UTF-8 text and back, the same on every system (Windows paths are UTF-16 underneath).
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8Of(const std::filesystem::path& path);

// The folder a file is in: its parent, "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);

// Removes a file if it exists; never throws.
void removeQuietly(const std::filesystem::path& path);

} // namespace velkor
