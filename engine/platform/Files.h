#pragma once
// Files in the persistent data folder (painted car textures and the like).
//
// Use:
//     std::string path = Files::inDataFolder("car3.jpg");   // "" when the name escapes the folder
//     if (!path.empty() && Files::exists(path)) auto bytes = Files::readAllBytes(path);
//     Files::writeAllBytes(path, jpegBytes);                 // all or nothing, even on power loss
//
// Failures give a log line and false / nullopt; nothing throws.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

class Files {
public:
    /// True when `path` names a regular file.
    static bool exists(const std::string& path);
    /// The whole file, or nullopt (with a log line unless the file is simply absent).
    static std::optional<std::vector<uint8_t>> readAllBytes(const std::string& path);
    /// Replaces the file atomically: the bytes go to a temporary file beside it, which is
    /// flushed to disk and then renamed over `path`. Readers see the old file or the new one,
    /// never a partial one. The file is created readable by its owner only.
    static bool writeAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    /// Deletes the file. True when a file was removed; false when there was none or it failed.
    static bool remove(const std::string& path);
    /// `<persistent data folder>/<name>`. `name` is relative ("car3.jpg", "paint/car3.jpg");
    /// a name that is empty, absolute or has a ".." component is refused: log line, "".
    static std::string inDataFolder(const std::string& name);
    /// Creates `path` and missing parents with mode `mode` (existing folders keep theirs).
    static bool createFolder(const std::string& path, unsigned mode = 0700);
};

} // namespace sky
