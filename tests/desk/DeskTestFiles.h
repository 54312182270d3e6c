#pragma once
// Files in the order desk's tests: a fixture's bytes, and a folder of the
// test's own that goes with it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

#ifdef KELMARK_TEST_DATA
inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::filesystem::path(KELMARK_TEST_DATA) / name);
}
#endif

// A folder of the test's own, removed afterwards.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "desk-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
