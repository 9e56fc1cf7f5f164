// Fresh temporary directories for the tests and the fuzz targets, and whole
// files read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace symdiag::testing {

// A fresh, uniquely named directory under the system's temporary directory
// ("symdiag-<purpose>-<number>", so that a directory left by a crash says
// who made it), removed with everything in it when it goes.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view purpose = "test") {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string prefix = "symdiag-" + std::string(purpose) + "-";
    // Another test (or process) may hold a name already: draw again.
    for (;;) {
      path_ = base / (prefix + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchDir() {
    std::error_code ignored;
    // A test may leave a read-only directory behind; without the owner's
    // rights back, remove_all could not empty it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

  // Writes `bytes` exactly as given to `name` in the directory; returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// A ScratchDir that is also the working directory while it lives, for code
// under test that works with relative paths; the former working directory
// comes back before the directory is removed.
class ScratchWorkDir : public ScratchDir {
 public:
  explicit ScratchWorkDir(std::string_view purpose = "test")
      : ScratchDir(purpose), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(Path());
  }
  ~ScratchWorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` exactly as given to `path`, replacing what it held.
inline void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace symdiag::testing
