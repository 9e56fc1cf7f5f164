#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"

namespace symdiag {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;

// errno after a failed call, or EIO when the library left it unset.
int LastError() {
  return errno != 0 ? errno : EIO;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// A name matches "*.ext" when the text after its last dot is ext.
bool MatchesExtension(const std::string& name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos &&
         EqualIgnoringCase(std::string_view(name).substr(dot + 1), extension);
}

bool IsDirectory(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

}  // namespace

std::vector<std::string> FindFiles(std::string_view mask, const std::string& directory) {
  std::vector<std::string> names;
  // Only masks of the form "*.ext" are used; any other mask lists nothing.
  if (mask.size() < 2 || mask.substr(0, 2) != "*.") return names;
  const std::string_view extension = mask.substr(2);
  std::error_code error;
  fs::directory_iterator entry(directory, error);
  // A directory that fails part way yields what was found before the failure.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code statusError;
    // Follows links: a link to a data file is listed, a link to a directory is not.
    if (!entry->is_regular_file(statusError)) continue;
    if (MatchesExtension(name, extension)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool RegularFileExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool PathExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

bool CreateDirectory(const std::string& path) {
  std::error_code error;
  return fs::create_directory(path, error) && !error;
}

bool CanOpenForReading(const std::string& path, std::string* reason) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  int error = file == nullptr ? LastError() : 0;
  if (file != nullptr) std::fclose(file);
  // The C library opens a directory for reading; its reading then fails.
  if (error == 0 && IsDirectory(path)) error = EISDIR;
  if (error == 0) return true;
  if (reason != nullptr) *reason = SystemMessage(error);
  return false;
}

std::string SystemMessage(int code) {
  return std::generic_category().message(code);
}

// --- ByteReader ---

ByteReader::~ByteReader() {
  Close();
}

int ByteReader::Open(const std::string& path) {
  Close();
  if (IsDirectory(path)) return EISDIR;
  errno = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return LastError();
  buffer_.resize(kReadBufferSize);
  position_ = 0;
  size_ = 0;
  return 0;
}

void ByteReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  position_ = 0;
  size_ = 0;
}

bool ByteReader::Fill() {
  if (file_ == nullptr) return false;
  // A read error ends the data as the end of the file does.
  size_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  position_ = 0;
  return size_ > 0;
}

int ByteReader::PeekAfterFill() {
  if (!Fill()) return -1;
  return buffer_[position_];
}

int ByteReader::GetAfterFill() {
  if (!Fill()) return -1;
  return buffer_[position_++];
}

std::size_t ByteReader::Read(unsigned char* into, std::size_t count) {
  std::size_t taken = 0;
  while (taken < count && (position_ < size_ || Fill())) {
    const std::size_t n = std::min(count - taken, size_ - position_);
    std::copy_n(buffer_.data() + position_, n, into + taken);
    position_ += n;
    taken += n;
  }
  return taken;
}

// --- OutputFile ---

OutputFile::~OutputFile() {
  CloseUnchecked();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(other.file_), path_(std::move(other.path_)), flushEachWrite_(other.flushEachWrite_) {
  other.file_ = nullptr;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    CloseUnchecked();
    file_ = other.file_;
    path_ = std::move(other.path_);
    flushEachWrite_ = other.flushEachWrite_;
    other.file_ = nullptr;
  }
  return *this;
}

OutputFile OutputFile::Open(const std::string& path, Mode mode, bool flushEachWrite) {
  int error = 0;
  std::optional<OutputFile> file = TryOpen(path, mode, &error, flushEachWrite);
  if (!file) RaiseRuntimeError(error, path);
  return std::move(*file);
}

std::optional<OutputFile> OutputFile::TryOpen(const std::string& path, Mode mode, int* error,
                                              bool flushEachWrite) {
  // "x" makes the creation exclusive, so a file that appeared meanwhile
  // is never overwritten.
  const char* fopenMode = mode == Mode::Append ? "ab" : "wbx";
  errno = 0;
  std::FILE* handle = std::fopen(path.c_str(), fopenMode);
  if (handle == nullptr) {
    if (error != nullptr) *error = LastError();
    return std::nullopt;
  }
  if (error != nullptr) *error = 0;
  OutputFile file;
  file.file_ = handle;
  file.path_ = path;
  file.flushEachWrite_ = flushEachWrite;
  return file;
}

void OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr) RaiseRuntimeError(EBADF, path_);
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    RaiseRuntimeError(LastError(), path_);
  }
  if (flushEachWrite_ && std::fflush(file_) != 0) RaiseRuntimeError(LastError(), path_);
}

void OutputFile::Close() {
  if (file_ == nullptr) return;
  std::FILE* handle = file_;
  file_ = nullptr;
  // Buffered bytes reach the disk only now: a full disk shows here.
  errno = 0;
  const bool flushed = std::fflush(handle) == 0;
  const int flushError = LastError();
  const bool hadError = std::ferror(handle) != 0;
  errno = 0;
  const bool closed = std::fclose(handle) == 0;
  const int closeError = LastError();
  if (!flushed) RaiseRuntimeError(flushError, path_);
  if (hadError) RaiseRuntimeError(EIO, path_);
  if (!closed) RaiseRuntimeError(closeError, path_);
}

void OutputFile::CloseUnchecked() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// --- whole-file operations ---

std::optional<std::string> ReadFileTail(const std::string& path, std::size_t count) {
  const std::optional<std::size_t> size = FileSize(path);
  if (!size) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  const std::size_t length = std::min(count, *size);
  std::string tail(length, '\0');
  const bool ok = std::fseek(file, static_cast<long>(*size - length), SEEK_SET) == 0 &&
                  std::fread(tail.data(), 1, length, file) == length;
  std::fclose(file);
  if (!ok) return std::nullopt;
  return tail;
}

std::optional<std::size_t> FileSize(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return std::nullopt;
  return static_cast<std::size_t>(size);
}

void TruncateFile(const std::string& path, std::size_t size) {
  std::error_code error;
  fs::resize_file(path, size, error);
  if (error) RaiseRuntimeError(error.value(), path);
}

void RemoveFile(const std::string& path) noexcept {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace symdiag
