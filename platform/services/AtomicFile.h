// Replaces a file so that a crash at any moment leaves either the old
// content or the new one: temporary file, fsync, rename, fsync of the folder.
// The temporary file has a unique name (path.tmp-XXXXXX), made exclusively.
#pragma once

#include <string>
#include <string_view>

namespace dt {

// False, with a description in error, when the file could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace dt
