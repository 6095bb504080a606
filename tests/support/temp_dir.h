#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test, plus small file helpers.
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /** Full path of a file in the folder. */
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/** Writes the bytes as they stand. */
void writeBytes(const std::string& path, const std::string& bytes);
/** The bytes of a file; empty when it cannot be read. */
std::string readBytes(const std::string& path);

} // namespace testing_support
