// The operating system's files as the program uses them: the directory
// search, directory creation, buffered reading of data files, and output
// files (results file, corrected data files, the printer spool) whose every
// failure raises the run-time error. Paths are relative to the working
// directory and use "/". Nothing here blocks on a FIFO or a device, and no
// output is written through a symbolic link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "base/expected.h"

namespace symdiag {

// The program's own reasons a file is not used, beside the system's errno
// values (std::generic_category). Their codes never meet an errno value:
// they live in a category of their own.
enum class FileError {
  NotRegularFile = 1,  // a FIFO, a device or a socket where a data file belongs
};

}  // namespace symdiag

template <>
struct std::is_error_code_enum<symdiag::FileError> : std::true_type {};

namespace symdiag {

const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);

// The error_code of an errno value.
inline std::error_code SystemError(int code) {
  return {code, std::generic_category()};
}

// Regular files in `directory` (default: the working directory) whose
// extension matches the mask "*.ext" regardless of letter case ("*.p" never
// lists "x.pp"); no directories, no names beginning with "."; sorted by byte
// order.
std::vector<std::string> FindFiles(std::string_view mask, const std::string& directory = ".");
// FindFiles for each of `masks` (list k for mask k), the directory read once.
std::vector<std::vector<std::string>> FindFilesByMask(const std::vector<std::string_view>& masks,
                                                      const std::string& directory = ".");

// True when `path` names an existing regular file.
bool RegularFileExists(const std::string& path);

// True when something (file, directory, link) exists at `path`.
bool PathExists(const std::string& path);

// Creates a directory. No error when it was made, otherwise the system's
// (EEXIST when something is there already).
[[nodiscard]] std::error_code CreateDirectory(const std::string& path);

// Makes sure the output directory `path` can be used: creates it when it is
// missing and raises the run-time error with the creation's own cause
// (EACCES, EROFS, ...) when that fails. Whatever stands there already is
// judged when a file in it is opened.
void EnsureDirectory(const std::string& path);

// Opens and closes `path` for reading, without blocking: only a regular
// file opens. No error when it opened, otherwise why not (as
// ByteReader::Open gives it).
[[nodiscard]] std::error_code CheckOpensForReading(const std::string& path);

// Reads a regular file, in blocks (Read, Skip) or byte by byte through a
// buffer (Peek, Get); the ways can be mixed and take the bytes in order.
class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Opens `path` without blocking; no error on success, otherwise the
  // system's, EISDIR for a directory, FileError::NotRegularFile for a FIFO,
  // device or socket.
  [[nodiscard]] std::error_code Open(const std::string& path);
  void Close();
  // The next byte (0..255) without taking it; -1 at the physical end.
  // Inline: a byte-wise caller calls these once per byte.
  int Peek() { return position_ < size_ ? buffer_[position_] : PeekAfterFill(); }
  // Takes the next byte; -1 at the physical end.
  int Get() { return position_ < size_ ? buffer_[position_++] : GetAfterFill(); }
  // Takes up to `count` bytes into `into`; fewer only at the physical end.
  std::size_t Read(unsigned char* into, std::size_t count);
  // Passes over the next `count` bytes without reading them; past the
  // physical end, the next Read comes back short and Get gives -1.
  void Skip(std::uint64_t count);

 private:
  std::size_t ReadSome(unsigned char* into, std::size_t count);
  bool Fill();
  int PeekAfterFill();
  int GetAfterFill();
  int fd_ = -1;
  std::vector<unsigned char> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
};

// A file being written, straight to the system (no buffer: every Write is
// on its way when it returns). Outputs are written only as what they are:
// no component of the path may be a symbolic link (the run-time error 40,
// ELOOP), and a FIFO, socket or device where a file belongs is refused at
// once (ENXIO, "not a regular file") instead of being waited for. The one
// exception is the printer, which may be a character device or a link to
// one. Every failure of opening, writing or closing raises the run-time
// error naming the file.
class OutputFile {
 public:
  enum class Mode {
    Append,     // a regular file, created when missing, never truncated
    CreateNew,  // exclusive creation: fails with EEXIST when the name exists
    Printer,    // appended to like Append; a character device (or a link to one) too
  };
  OutputFile() = default;
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens or raises the run-time error.
  static OutputFile Open(const std::string& path, Mode mode);
  // Opens; on failure the system's error (FileError::NotRegularFile for a
  // FIFO, socket or device).
  static Expected<OutputFile> TryOpen(const std::string& path, Mode mode);
  // The run-time error of a failed opening: ELOOP for a link, ENXIO ("not
  // a regular file") for what is no file, else the system's code.
  [[noreturn]] static void RaiseOpenFailure(std::error_code error, const std::string& path);

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Writes the bytes or raises the run-time error.
  void Write(std::string_view bytes);
  // Closes or raises the run-time error.
  void Close();
  // Closes, ignoring every failure.
  void CloseUnchecked() noexcept;

  // The size of the open file; nullopt for a device (or a closed file).
  std::optional<std::size_t> Size() const;
  // Its last `count` bytes (fewer when it is shorter); nullopt for a device
  // or when they cannot be read.
  std::optional<std::string> ReadTail(std::size_t count) const;
  // Cuts the open file to `size` bytes or raises the run-time error.
  void TruncateTo(std::size_t size);
  // Closes and removes the file this object created (CreateNew), also
  // after Close, ignoring failures.
  void RemoveUnchecked() noexcept;

 private:
  void Raise(int code) const;
  int fd_ = -1;
  int directoryFd_ = -1;  // the directory the file is in (-1: the working directory)
  std::string name_;      // its name in that directory
  std::string path_;
  bool device_ = false;
  bool created_ = false;
};

// Removes a file; failures are ignored.
void RemoveFile(const std::string& path) noexcept;

// A write over the file-size limit must fail with EFBIG, so that the
// program reports it and removes what it half wrote, rather than be
// killed on the spot.
void IgnoreFileSizeSignal();

}  // namespace symdiag
