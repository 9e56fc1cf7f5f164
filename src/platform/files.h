// The operating system's files as the program uses them: the directory
// search, directory creation, buffered reading of data files, and output
// files (results file, corrected data files, the printer spool) whose every
// failure raises the run-time error. Paths are relative to the working
// directory and use "/".
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symdiag {

// Regular files in `directory` (default: the working directory) whose
// extension matches the mask "*.ext" regardless of letter case ("*.p" never
// lists "x.pp"); no directories, no names beginning with "."; sorted by byte
// order.
std::vector<std::string> FindFiles(std::string_view mask, const std::string& directory = ".");

// True when `path` names an existing regular file.
bool RegularFileExists(const std::string& path);

// True when something (file, directory, link) exists at `path`.
bool PathExists(const std::string& path);

// Creates a directory; false on any failure (callers ignore it).
bool CreateDirectory(const std::string& path);

// Opens and closes `path` for reading. On failure returns the system's
// message in `reason` (when given) and false.
bool CanOpenForReading(const std::string& path, std::string* reason = nullptr);

// The system's message for an errno value.
std::string SystemMessage(int code);

// Reads a file byte by byte through a buffer.
class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Opens `path`; 0 on success, otherwise the errno value.
  int Open(const std::string& path);
  void Close();
  // The next byte (0..255) without taking it; -1 at the physical end.
  // Inline: the reader calls these once per byte of a data file.
  int Peek() { return position_ < size_ ? buffer_[position_] : PeekAfterFill(); }
  // Takes the next byte; -1 at the physical end.
  int Get() { return position_ < size_ ? buffer_[position_++] : GetAfterFill(); }
  // Takes up to `count` bytes into `into`; fewer only at the physical end.
  std::size_t Read(unsigned char* into, std::size_t count);

 private:
  bool Fill();
  int PeekAfterFill();
  int GetAfterFill();
  std::FILE* file_ = nullptr;
  std::vector<unsigned char> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
};

// A file being written. Every failure of opening, writing or closing raises
// the run-time error naming the file.
class OutputFile {
 public:
  enum class Mode {
    Append,     // created when missing, never truncated
    CreateNew,  // exclusive creation: fails when the name exists
  };
  OutputFile() = default;
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens or raises the run-time error.
  static OutputFile Open(const std::string& path, Mode mode, bool flushEachWrite = false);
  // Opens; nullopt and the errno in `error` on failure.
  static std::optional<OutputFile> TryOpen(const std::string& path, Mode mode, int* error,
                                           bool flushEachWrite = false);

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Writes the bytes or raises the run-time error.
  void Write(std::string_view bytes);
  // Closes or raises the run-time error.
  void Close();
  // Closes, ignoring every failure.
  void CloseUnchecked() noexcept;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool flushEachWrite_ = false;
};

// The last `count` bytes of a file (fewer when it is shorter); nullopt when
// it cannot be read.
std::optional<std::string> ReadFileTail(const std::string& path, std::size_t count);

// The size of a regular file; nullopt when it cannot be read.
std::optional<std::size_t> FileSize(const std::string& path);

// Cuts a file to `size` bytes or raises the run-time error.
void TruncateFile(const std::string& path, std::size_t size);

// Removes a file; failures are ignored.
void RemoveFile(const std::string& path) noexcept;

}  // namespace symdiag
