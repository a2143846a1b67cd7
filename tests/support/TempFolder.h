#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A folder of the running test's own under the system's temporary folder: made empty as the
// fixture is made and removed with it. Its name holds the test's, the process's and a count, so
// tests that ctest runs side by side, in this checkout or another, never share one. It reads as
// its path: `dir_ / "prefs.json"`.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes the bytes as they are into a file of the folder; returns the file's path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
