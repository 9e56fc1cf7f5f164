// The file operations that need the system's own calls: opening without
// blocking and checking the type of what was opened, opening outputs
// without following symbolic links, and working on an open file (its size,
// its tail, cutting it back) rather than on a name that may have changed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "base/errors.h"
#include "platform/files.h"

namespace symdiag {
namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;
constexpr const char* kLinkRefused = "a symbolic link: not written through";

// errno after a failed call, or EIO when the call left it unset.
int LastErrno() {
  return errno != 0 ? errno : EIO;
}

std::error_code LastError() {
  return SystemError(LastErrno());
}

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

// Opens a regular file for reading without waiting: a FIFO would otherwise
// wait for a writer, a device would be read forever. The descriptor, or
// why there is none.
Expected<int> OpenRegularForReading(const std::string& path) {
  errno = 0;
  const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) return Unexpected(LastError());
  struct stat info {};
  if (fstat(opened, &info) != 0) {
    const std::error_code error = LastError();
    close(opened);
    return Unexpected(error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(opened);
    return Unexpected(S_ISDIR(info.st_mode) ? SystemError(EISDIR)
                                            : make_error_code(FileError::NotRegularFile));
  }
  // Regular files never wait; reading goes on in the ordinary mode.
  fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  return opened;
}

// Where an output lives: its directory opened without following a link in
// any component, and its last name. Fails with ELOOP for a link, ENOTDIR
// for a file in the way.
struct OutputPlace {
  int directoryFd = -1;  // -1: the working directory
  std::string name;
  std::error_code error;
};

// The descriptor the *at() calls take for a directory kept as `fd`.
int DirectoryOf(int fd) {
  return fd < 0 ? AT_FDCWD : fd;
}

int DirectoryOf(const OutputPlace& place) {
  return DirectoryOf(place.directoryFd);
}

OutputPlace OpenOutputPlace(const std::string& path) {
  OutputPlace place;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) break;
    const std::string component = path.substr(start, slash - start);
    start = slash + 1;
    if (component.empty() || component == ".") continue;
    errno = 0;
    const int next = openat(DirectoryOf(place), component.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    std::error_code error = LastError();
    // With O_DIRECTORY a link is refused as ENOTDIR; it is a link all the same.
    struct stat info {};
    if (next < 0 && error == std::errc::not_a_directory &&
        fstatat(DirectoryOf(place), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
      error = SystemError(ELOOP);
    }
    CloseQuietly(place.directoryFd);
    place.directoryFd = -1;
    if (next < 0) {
      place.error = error;
      return place;
    }
    place.directoryFd = next;
  }
  place.name = path.substr(start);
  return place;
}

int OpenFlags(OutputFile::Mode mode) {
  constexpr int kAlways = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case OutputFile::Mode::CreateNew:
      return kAlways | O_WRONLY | O_CREAT | O_EXCL;
    case OutputFile::Mode::Printer:
      return kAlways | O_WRONLY | O_APPEND | O_CREAT;
    case OutputFile::Mode::Append:
      break;
  }
  // Read too: the results file's tail is looked at before appending.
  return kAlways | O_RDWR | O_APPEND | O_CREAT;
}

// The printer may be a link to a character device (a printer port). The
// link is followed only when it leads to one, and without creating
// anything at its far end.
int OpenPrinterThroughLink(const OutputPlace& place) {
  struct stat target {};
  if (fstatat(DirectoryOf(place), place.name.c_str(), &target, 0) != 0 ||
      !S_ISCHR(target.st_mode)) {
    errno = ELOOP;
    return -1;
  }
  return openat(DirectoryOf(place), place.name.c_str(),
                O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

std::error_code CreateDirectory(const std::string& path) {
  errno = 0;
  return mkdir(path.c_str(), 0777) == 0 ? std::error_code() : LastError();
}

void EnsureDirectory(const std::string& path) {
  const std::error_code error = CreateDirectory(path);
  if (error && error != std::errc::file_exists) RaiseRuntimeError(error.value(), path);
}

std::error_code CheckOpensForReading(const std::string& path) {
  const Expected<int> fd = OpenRegularForReading(path);
  if (!fd) return fd.error();
  close(*fd);
  return {};
}

// --- ByteReader ---

ByteReader::~ByteReader() {
  Close();
}

std::error_code ByteReader::Open(const std::string& path) {
  Close();
  const Expected<int> fd = OpenRegularForReading(path);
  if (!fd) return fd.error();
  fd_ = *fd;
  return {};
}

void ByteReader::Close() {
  CloseQuietly(fd_);
  fd_ = -1;
  position_ = 0;
  size_ = 0;
}

// Up to `count` bytes of the file into `into`, as one read() gives them; 0
// at the end. A read error ends the data as the end of the file does.
std::size_t ByteReader::ReadSome(unsigned char* into, std::size_t count) {
  if (fd_ < 0) return 0;
  ssize_t n;
  do {
    n = read(fd_, into, count);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool ByteReader::Fill() {
  // Made with the first byte-wise look: Read alone never needs it.
  if (buffer_.empty()) buffer_.resize(kReadBufferSize);
  position_ = 0;
  size_ = ReadSome(buffer_.data(), buffer_.size());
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

// What the buffer still holds, then the rest straight from the file into
// the caller's memory: the bytes are copied once.
std::size_t ByteReader::Read(unsigned char* into, std::size_t count) {
  std::size_t taken = std::min(count, size_ - position_);
  std::copy_n(buffer_.data() + position_, taken, into);
  position_ += taken;
  while (taken < count) {
    const std::size_t n = ReadSome(into + taken, count - taken);
    if (n == 0) break;
    taken += n;
  }
  return taken;
}

void ByteReader::Skip(std::uint64_t count) {
  const std::size_t buffered = size_ - position_;
  if (count <= buffered) {
    position_ += static_cast<std::size_t>(count);
    return;
  }
  count -= buffered;
  position_ = 0;
  size_ = 0;
  if (fd_ < 0) return;
  // A regular file seeks past its end, and reading there finds nothing; a
  // distance no offset can hold goes to the end straight away.
  if (count > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) ||
      lseek(fd_, static_cast<off_t>(count), SEEK_CUR) < 0) {
    lseek(fd_, 0, SEEK_END);
  }
}

// --- OutputFile ---

OutputFile::~OutputFile() {
  CloseUnchecked();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      directoryFd_(std::exchange(other.directoryFd_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      device_(other.device_),
      created_(other.created_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    CloseUnchecked();
    fd_ = std::exchange(other.fd_, -1);
    directoryFd_ = std::exchange(other.directoryFd_, -1);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    device_ = other.device_;
    created_ = other.created_;
  }
  return *this;
}

OutputFile OutputFile::Open(const std::string& path, Mode mode) {
  Expected<OutputFile> file = TryOpen(path, mode);
  if (!file) RaiseOpenFailure(file.error(), path);
  return std::move(*file);
}

void OutputFile::RaiseOpenFailure(std::error_code error, const std::string& path) {
  if (error == std::errc::too_many_symbolic_link_levels) {
    RaiseRuntimeError(ELOOP, path, kLinkRefused);
  }
  // ENXIO is the system's own refusal of a FIFO without a reader or a socket.
  if (error == FileError::NotRegularFile || error == std::errc::no_such_device_or_address) {
    RaiseRuntimeError(ENXIO, path, make_error_code(FileError::NotRegularFile).message());
  }
  RaiseRuntimeError(error.value(), path);
}

Expected<OutputFile> OutputFile::TryOpen(const std::string& path, Mode mode) {
  OutputPlace place = OpenOutputPlace(path);
  if (place.error) return Unexpected(place.error);
  errno = 0;
  int fd = openat(DirectoryOf(place), place.name.c_str(), OpenFlags(mode), 0666);
  if (fd < 0 && errno == ELOOP && mode == Mode::Printer) fd = OpenPrinterThroughLink(place);
  // O_NONBLOCK: a FIFO without a reader is refused (ENXIO) rather than
  // waited for.
  if (fd < 0) {
    const std::error_code error = LastError();
    CloseQuietly(place.directoryFd);
    return Unexpected(error);
  }
  struct stat info {};
  const bool known = fstat(fd, &info) == 0;
  const bool regular = known && S_ISREG(info.st_mode);
  const bool printerDevice = known && mode == Mode::Printer && S_ISCHR(info.st_mode);
  if (!regular && !printerDevice) {
    const std::error_code error = !known ? LastError()
                                  : S_ISDIR(info.st_mode)
                                      ? SystemError(EISDIR)
                                      : make_error_code(FileError::NotRegularFile);
    close(fd);
    CloseQuietly(place.directoryFd);
    return Unexpected(error);
  }
  // Opened without waiting; from here on a printer may make us wait as a
  // printer does.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  OutputFile file;
  file.fd_ = fd;
  file.directoryFd_ = place.directoryFd;
  file.name_ = std::move(place.name);
  file.path_ = path;
  file.device_ = printerDevice;
  file.created_ = mode == Mode::CreateNew;
  return file;
}

void OutputFile::Raise(int code) const {
  RaiseRuntimeError(code, path_);
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) Raise(EBADF);
  std::size_t done = 0;
  while (done < bytes.size()) {
    errno = 0;
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Raise(n < 0 ? LastErrno() : EIO);
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  errno = 0;
  if (close(fd) != 0 && errno != EINTR) Raise(LastErrno());
}

void OutputFile::CloseUnchecked() noexcept {
  CloseQuietly(std::exchange(fd_, -1));
  CloseQuietly(std::exchange(directoryFd_, -1));
}

std::optional<std::size_t> OutputFile::Size() const {
  struct stat info {};
  if (fd_ < 0 || device_ || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::size_t>(info.st_size);
}

std::optional<std::string> OutputFile::ReadTail(std::size_t count) const {
  const std::optional<std::size_t> size = Size();
  if (!size.has_value()) return std::nullopt;
  const std::size_t length = std::min(count, *size);
  std::string tail(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        pread(fd_, tail.data() + done, length - done, static_cast<off_t>(*size - length + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return tail;
}

void OutputFile::TruncateTo(std::size_t size) {
  if (fd_ < 0) Raise(EBADF);
  errno = 0;
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) Raise(LastErrno());
}

void OutputFile::RemoveUnchecked() noexcept {
  CloseQuietly(std::exchange(fd_, -1));
  // By the directory it was created in, so that the same name elsewhere is
  // never touched even if a directory of the path was replaced meanwhile.
  if (created_ && !name_.empty()) {
    unlinkat(DirectoryOf(directoryFd_), name_.c_str(), 0);
  }
  created_ = false;
  CloseQuietly(std::exchange(directoryFd_, -1));
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace symdiag
