// Whole-file reads and crash-safe whole-file writes.
#pragma once
#include <cstddef>
#include <string>

namespace vcl {

// Replaces Path with Bytes through a temporary file in the same folder, flushed and
// renamed over the old one, so a failed write never loses the previous content.
// Raises EInOutError("Unable to write to <Path>") on failure.
void WriteFileAtomic(const std::string& Path, const std::string& Bytes);

// Reads a whole file; returns false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& Path, std::string& Bytes);

} // namespace vcl
