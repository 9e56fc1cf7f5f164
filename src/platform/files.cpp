#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/ascii_case.h"

namespace symdiag {
namespace fs = std::filesystem;

namespace {

// A name matches "*.ext" when the text after its last dot is ext.
bool MatchesExtension(const std::string& name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos &&
         EqualIgnoringAsciiCase(std::string_view(name).substr(dot + 1), extension);
}

}  // namespace

std::vector<std::vector<std::string>> FindFilesByMask(const std::vector<std::string_view>& masks,
                                                      const std::string& directory) {
  std::vector<std::vector<std::string>> lists(masks.size());
  // Only masks of the form "*.ext" are used; any other mask lists nothing.
  std::vector<std::optional<std::string_view>> extensions;
  for (const std::string_view mask : masks) {
    if (mask.size() < 2 || mask.substr(0, 2) != "*.") {
      extensions.emplace_back();
    } else {
      extensions.emplace_back(mask.substr(2));
    }
  }
  std::error_code error;
  fs::directory_iterator entry(directory, error);
  // A directory that fails part way yields what was found before the failure.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    // The name first: only a name that some mask takes is looked at further.
    std::vector<std::size_t> taking;
    for (std::size_t k = 0; k < masks.size(); ++k) {
      if (extensions[k] && MatchesExtension(name, *extensions[k])) taking.push_back(k);
    }
    if (taking.empty()) continue;
    std::error_code statusError;
    // Follows links: a link to a data file is listed, a link to a directory is not.
    if (!entry->is_regular_file(statusError)) continue;
    for (const std::size_t k : taking) lists[k].push_back(name);
  }
  for (std::vector<std::string>& names : lists) std::sort(names.begin(), names.end());
  return lists;
}

std::vector<std::string> FindFiles(std::string_view mask, const std::string& directory) {
  return std::move(FindFilesByMask({mask}, directory).front());
}

bool RegularFileExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool PathExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

const std::error_category& FileErrorCategory() {
  class Category : public std::error_category {
   public:
    const char* name() const noexcept override { return "symdiag file"; }
    std::string message(int code) const override {
      switch (static_cast<FileError>(code)) {
        case FileError::NotRegularFile:
          return "not a regular file";
      }
      return "unknown file error";
    }
  };
  static const Category category;
  return category;
}

std::error_code make_error_code(FileError error) {
  return {static_cast<int>(error), FileErrorCategory()};
}

void RemoveFile(const std::string& path) noexcept {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace symdiag
