/*
 * Checks the file layer on real files: searching by mask, existence and directory creation,
 * buffered reading with ByteReader, and opening, writing, cutting, moving and removing with
 * OutputFile. The fixture enters a fresh working directory for each of its tests, so relative
 * names cannot collide. Failures appear in two forms, as returned error codes and as a raised
 * RuntimeError, and RaisedCode turns the second into a number to compare. The FIFOs and links are
 * made on the spot, so the tests need a POSIX system.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/errors.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using testing::WriteAll;

// Each test works in a fresh directory of its own, entered as the working
// directory (the program's paths are relative), and left afterwards.
class FilesTest : public ::testing::Test {
 protected:
  static std::string Contents(const std::string& name) { return testing::ReadAll(name); }

  // googletest builds a new fixture object for each test, so this member is constructed before
  // SetUp and the test body run and destroyed after them. SetUp can therefore already use relative
  // names.
  testing::ScratchWorkDir dir_{"platform-files"};
};

// The error a call raises, or -1 when it raises none.
template <typename Call>
int RaisedCode(Call call) {
  // Only RuntimeError is caught; another exception goes on to googletest and fails the test there.
  // -1 cannot be mistaken for an errno value, since those are positive.
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.Code();
  }
  return -1;
}

// --- directory search ---

class FindFilesTest : public FilesTest {
 protected:
  // The names include near misses for the masks: a longer extension, an extension that is not the
  // last, a bare "dat" and a hidden file. ALGOL.DAT and algol.dat must be two files, so the file
  // system has to tell case apart.
  void SetUp() override {
    FilesTest::SetUp();
    for (const char* name : {"ALGOL.DAT", "algol.dat", "b.Dat", "x.pp", "y.p", "z.P", ".hidden.dat",
                             "noext", "dat", "a.dat.bak", "c.datx", "d.ss"}) {
      WriteAll(name, "2449000.1 7.5\r\n");
    }
    // These entries have fitting names but differ in kind. Only link.dat leads to a regular file
    // and is to be listed; a directory, a link to one and a link to nothing are not.
    fs::create_directory("dir.dat");
    fs::create_directory(".git");
    fs::create_symlink("ALGOL.DAT", "link.dat");
    fs::create_symlink("dir.dat", "dirlink.dat");
    fs::create_symlink("nothing-here", "broken.dat");
  }
};

// Case is ignored in matching but not in sorting: names come in byte order, so ALGOL.DAT stands
// before algol.dat. The extension must match whole, so "*.p" takes y.p and z.P but not x.pp, and
// a.dat.bak belongs to "*.bak" alone.
TEST_F(FindFilesTest, MatchesTheLastExtensionRegardlessOfCase) {
  struct Case {
    const char* mask;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.dat", {"ALGOL.DAT", "algol.dat", "b.Dat", "link.dat"}},
      {"*.DAT", {"ALGOL.DAT", "algol.dat", "b.Dat", "link.dat"}},
      {"*.p", {"y.p", "z.P"}},
      {"*.pp", {"x.pp"}},
      {"*.bak", {"a.dat.bak"}},
      {"*.ss", {"d.ss"}},
      {"*.sec", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFiles(c.mask), c.names) << c.mask;
}

// One reading of the directory for several masks lists for each mask what
// FindFiles lists for it alone, a name taken by two masks in both.
TEST_F(FindFilesTest, SeveralMasksAtOnceListWhatEachListsAlone) {
  const std::vector<std::string_view> masks = {"*.dat", "*.p",   "*.pp",  "*.ss",
                                               "*.sec", "*.DAT", "noext", "*.bak"};
  const std::vector<std::vector<std::string>> lists = FindFilesByMask(masks);
  // The size must be right before the lists are indexed below.
  ASSERT_EQ(lists.size(), masks.size());
  for (std::size_t k = 0; k < masks.size(); ++k)
    EXPECT_EQ(lists[k], FindFiles(masks[k])) << masks[k];
  // The loop only shows that the two functions agree; the literal lists here would also catch both
  // being wrong in the same way. The mask "noext" lists nothing although a file of that name
  // exists.
  EXPECT_EQ(lists[0], (std::vector<std::string>{"ALGOL.DAT", "algol.dat", "b.Dat", "link.dat"}));
  EXPECT_EQ(lists[6], std::vector<std::string>{});
  // A directory that cannot be read still gives one list for each mask, here a single empty one.
  EXPECT_EQ(FindFilesByMask({"*.dat"}, "no-such-directory"),
            std::vector<std::vector<std::string>>{{}});
}

TEST_F(FindFilesTest, SearchesTheGivenDirectory) {
  // The files are written in another order than the expected one, M, Z, a in byte order, and the
  // names come back without the directory.
  fs::create_directory("sub");
  WriteAll("sub/Z.pri", "");
  WriteAll("sub/a.pri", "");
  WriteAll("sub/M.PRI", "");
  EXPECT_EQ(FindFiles("*.pri", "sub"), (std::vector<std::string>{"M.PRI", "Z.pri", "a.pri"}));
  EXPECT_EQ(FindFiles("*.pri"), std::vector<std::string>{});
  EXPECT_EQ(FindFiles("*.dat", "no-such-directory"), std::vector<std::string>{});
  // A regular file given as the directory counts as an empty search, not as an error.
  EXPECT_EQ(FindFiles("*.dat", "ALGOL.DAT"), std::vector<std::string>{});
}

// --- existence, directories, opening for reading ---

TEST_F(FilesTest, ExistenceOfFilesDirectoriesAndLinks) {
  WriteAll("file", "x");
  fs::create_directory("dir");
  // A dangling link tells the two questions apart: RegularFileExists follows the link and finds
  // nothing, while PathExists counts the link itself as an entry.
  fs::create_symlink("missing", "dangling");
  EXPECT_TRUE(RegularFileExists("file"));
  EXPECT_TRUE(PathExists("file"));
  EXPECT_FALSE(RegularFileExists("dir"));
  EXPECT_TRUE(PathExists("dir"));
  EXPECT_FALSE(RegularFileExists("dangling"));
  EXPECT_TRUE(PathExists("dangling"));
  EXPECT_FALSE(RegularFileExists("missing"));
  EXPECT_FALSE(PathExists("missing"));
}

TEST_F(FilesTest, CreateDirectoryGivesTheCreationsOwnCause) {
  EXPECT_EQ(CreateDirectory("DATA_COR"), std::error_code());
  EXPECT_TRUE(fs::is_directory("DATA_COR"));
  // An existing entry gives EEXIST whether it is a directory or, as below, a regular file.
  // EnsureDirectory accepts both and raises only for other causes, such as a missing parent.
  EXPECT_EQ(CreateDirectory("DATA_COR"), SystemError(EEXIST));
  EXPECT_EQ(CreateDirectory("missing/child"), SystemError(ENOENT));
  WriteAll("Kestrova", "");
  EXPECT_EQ(CreateDirectory("Kestrova"), SystemError(EEXIST));
  EXPECT_TRUE(fs::is_regular_file("Kestrova"));
  // What stands there already is judged when a file in it is opened.
  EXPECT_NO_THROW(EnsureDirectory("Kestrova"));
  EXPECT_EQ(RaisedCode([] { EnsureDirectory("missing/child"); }), ENOENT);
}

TEST_F(FilesTest, CheckOpensForReadingGivesTheReason) {
  WriteAll("algol.dat", "1 2\r\n");
  fs::create_directory("dir.dat");
  EXPECT_EQ(CheckOpensForReading("algol.dat"), std::error_code());
  EXPECT_EQ(CheckOpensForReading("missing.dat"), SystemError(ENOENT));
  EXPECT_EQ(CheckOpensForReading("missing.dat").message(), "No such file or directory");
  // POSIX lets a directory be opened read-only, so EISDIR has to come from a check beyond the
  // opening itself.
  EXPECT_EQ(CheckOpensForReading("dir.dat"), SystemError(EISDIR));
}

// Only regular files are data files; opening never waits for a FIFO's
// writer nor reads a device forever.
TEST_F(FilesTest, InputsThatAreNoFilesAreRefusedWithoutBlocking) {
  // A plain read-only open of a FIFO waits until a writer comes, so a mistake here would hang the
  // test instead of failing it. The assertion makes sure that the FIFO exists.
  ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
  fs::create_symlink("/dev/zero", "zero.dat");
  WriteAll("real.dat", "1 2\r\n");
  fs::create_symlink("real.dat", "link.dat");
  for (const char* name : {"pipe.dat", "zero.dat"}) {
    const std::error_code error = CheckOpensForReading(name);
    EXPECT_EQ(error, FileError::NotRegularFile) << name;
    EXPECT_EQ(error.message(), "not a regular file") << name;
    ByteReader in;
    EXPECT_EQ(in.Open(name), FileError::NotRegularFile) << name;
    // After a refused Open the reader behaves as if at the end of a file.
    EXPECT_EQ(in.Get(), -1);
  }
  // A link to a data file is a data file.
  EXPECT_EQ(CheckOpensForReading("link.dat"), std::error_code());
}

// --- reading ---

TEST_F(FilesTest, ByteReaderPeeksGetsAndEndsWithMinusOne) {
  // Bytes 255 and 26 are data, not the end; the file crosses the buffer size.
  std::string bytes = "a\r\n\xff\x1a";
  // With the five bytes before and the one after, the file is 70006 bytes long.
  bytes += std::string(70000, 'x');
  bytes += "z";
  WriteAll("data.dat", bytes);

  ByteReader in;
  ASSERT_EQ(in.Open("data.dat"), std::error_code());
  EXPECT_EQ(in.Peek(), 'a');
  EXPECT_EQ(in.Peek(), 'a');
  EXPECT_EQ(in.Get(), 'a');
  EXPECT_EQ(in.Get(), '\r');
  EXPECT_EQ(in.Get(), '\n');
  // Bytes come back as 0 to 255. Passed on as a signed char, 0xff would become -1 and look like
  // the end; 26 is the old DOS end-of-file mark and must not stop the reading either.
  EXPECT_EQ(in.Get(), 255);
  EXPECT_EQ(in.Peek(), 26);
  EXPECT_EQ(in.Get(), 26);
  std::size_t xs = 0;
  // Peek decides and Get consumes, so the z that ends the run of x is still there to be read.
  while (in.Peek() == 'x') {
    in.Get();
    ++xs;
  }
  EXPECT_EQ(xs, 70000u);
  EXPECT_EQ(in.Get(), 'z');
  EXPECT_EQ(in.Peek(), -1);
  // Asking again at the end keeps giving -1.
  EXPECT_EQ(in.Get(), -1);
  EXPECT_EQ(in.Get(), -1);

  // Reopening starts from the beginning.
  ASSERT_EQ(in.Open("data.dat"), std::error_code());
  EXPECT_EQ(in.Get(), 'a');
}

// Read, Skip, Peek and Get take the bytes in file order whichever is used,
// across the buffer's end, and Read comes back short only at the end.
TEST_F(FilesTest, ByteReaderReadsAndSkipsInFileOrder) {
  std::string bytes;
  // The pattern repeats every 23 bytes. Reading at an offset wrong by a power of two, such as a
  // buffer size, therefore yields a different letter.
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 23);
  WriteAll("data.dat", bytes);
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };

  ByteReader in;
  ASSERT_EQ(in.Open("data.dat"), std::error_code());
  std::string got(200000, '\0');
  auto* into = reinterpret_cast<unsigned char*>(got.data());
  // The positions run on from call to call. Get takes byte 0, the first Read 1 to 10, the second
  // 11 to 150010. Peek takes nothing, Skip(5) passes 150011 to 150015 and Get takes 150016.
  // Skip(100000) then ends at 250016, and Get takes 250017.
  EXPECT_EQ(in.Get(), at(0));
  EXPECT_EQ(in.Read(into, 10), 10u);  // from the buffer
  EXPECT_EQ(got.substr(0, 10), bytes.substr(1, 10));
  EXPECT_EQ(in.Read(into, 150000), 150000u);  // the buffer's rest, then the file
  EXPECT_EQ(got.substr(0, 150000), bytes.substr(11, 150000));
  EXPECT_EQ(in.Peek(), at(150011));
  in.Skip(5);  // within the buffer
  EXPECT_EQ(in.Get(), at(150016));
  in.Skip(100000);  // beyond it
  EXPECT_EQ(in.Get(), at(250017));
  // From 250018 on, 49982 bytes are left, so the request for 200000 comes back short.
  EXPECT_EQ(in.Read(into, 200000), 300000u - 250018u);
  EXPECT_EQ(got.substr(0, 300000 - 250018), bytes.substr(250018));
  EXPECT_EQ(in.Get(), -1);

  // Skipping past the end leaves nothing to read.
  ASSERT_EQ(in.Open("data.dat"), std::error_code());
  // This skips all but the last of the 300000 bytes.
  in.Skip(299999);
  EXPECT_EQ(in.Read(into, 10), 1u);
  EXPECT_EQ(got[0], bytes.back());
  ASSERT_EQ(in.Open("data.dat"), std::error_code());
  in.Skip(400000);
  EXPECT_EQ(in.Read(into, 10), 0u);
  EXPECT_EQ(in.Peek(), -1);
}

TEST_F(FilesTest, ByteReaderOpenFailures) {
  fs::create_directory("dir.dat");
  WriteAll("empty.dat", "");
  ByteReader in;
  // One reader goes through all the openings, so a failed one must not keep a later one from
  // succeeding. The empty file opens without error and is at its end at once.
  EXPECT_EQ(in.Open("missing.dat"), SystemError(ENOENT));
  EXPECT_EQ(in.Get(), -1);
  EXPECT_EQ(in.Open("dir.dat"), SystemError(EISDIR));
  EXPECT_EQ(in.Peek(), -1);
  ASSERT_EQ(in.Open("empty.dat"), std::error_code());
  EXPECT_EQ(in.Peek(), -1);
}

TEST_F(FilesTest, TailSizeAndCutOfAnOpenFile) {
  WriteAll("f", "0123456789");
  OutputFile out = OutputFile::Open("f", OutputFile::Mode::Append);
  // Asking for more than the file holds gives the whole file. These reads must not disturb where
  // the later append goes.
  EXPECT_EQ(out.ReadTail(3), "789");
  EXPECT_EQ(out.ReadTail(10), "0123456789");
  EXPECT_EQ(out.ReadTail(100), "0123456789");
  EXPECT_EQ(out.ReadTail(0), "");
  EXPECT_EQ(out.Size(), 10u);
  // Four bytes stay and two are added, so the size is 6 even though the file has not been closed
  // yet. After Close there is no size to report.
  out.TruncateTo(4);
  out.Write("ab");  // appending goes on at the new end
  EXPECT_EQ(out.Size(), 6u);
  out.Close();
  EXPECT_EQ(out.Size(), std::nullopt);
  EXPECT_EQ(Contents("f"), "0123ab");
}

// --- writing ---

TEST_F(FilesTest, AppendCreatesAndNeverTruncates) {
  {
    // The first opening creates the file; the second finds it and must add after its contents.
    OutputFile out = OutputFile::Open("results.dat", OutputFile::Mode::Append);
    out.Write("\r\nfirst");
    out.Close();
  }
  {
    OutputFile out = OutputFile::Open("results.dat", OutputFile::Mode::Append);
    EXPECT_EQ(out.Path(), "results.dat");
    out.Write("\r\nsecond");
    out.Close();
  }
  EXPECT_EQ(Contents("results.dat"), "\r\nfirst\r\nsecond");
}

TEST_F(FilesTest, CreateNewRefusesAnExistingFile) {
  WriteAll("algol1.dat", "keep me");
  // TryOpen hands the error back where Open raises it. Both must leave the existing file as it
  // was.
  const Expected<OutputFile> taken = OutputFile::TryOpen("algol1.dat", OutputFile::Mode::CreateNew);
  ASSERT_FALSE(taken.has_value());
  EXPECT_EQ(taken.error(), SystemError(EEXIST));
  EXPECT_EQ(RaisedCode([] { OutputFile::Open("algol1.dat", OutputFile::Mode::CreateNew); }),
            EEXIST);
  EXPECT_EQ(Contents("algol1.dat"), "keep me");

  Expected<OutputFile> fresh = OutputFile::TryOpen("algol2.dat", OutputFile::Mode::CreateNew);
  ASSERT_TRUE(fresh.has_value());
  fresh->Write("new");
  fresh->Close();
  EXPECT_EQ(Contents("algol2.dat"), "new");
}

// For a name that is taken by a directory the code depends on the mode: Append reports that it is
// a directory, while CreateNew reports that the name exists. A missing parent gives ENOENT in
// both.
TEST_F(FilesTest, OpeningFailuresRaiseTheSystemsCode) {
  fs::create_directory("Kestrova");
  struct Case {
    const char* path;
    OutputFile::Mode mode;
    int code;
  };
  const Case cases[] = {
      {"Kestrova", OutputFile::Mode::Append, EISDIR},
      {"Kestrova", OutputFile::Mode::CreateNew, EEXIST},
      {"missing/kestrova.dat", OutputFile::Mode::Append, ENOENT},
      {"missing/x.dat", OutputFile::Mode::CreateNew, ENOENT},
  };
  for (const Case& c : cases) {
    try {
      OutputFile::Open(c.path, c.mode);
      // This failure does not end the test, so the remaining cases still run.
      ADD_FAILURE() << c.path << " opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.path;
      EXPECT_EQ(error.File(), c.path);
      // The report has two lines: the code, then the path with the system's message for that code.
      EXPECT_EQ(error.Report(), "Runtime error " + std::to_string(c.code) + "\n" + c.path + ": " +
                                    SystemError(c.code).message() + "\n");
    }
  }
}

TEST_F(FilesTest, APrinterLinkedToADeviceFailsAtTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // Linux's /dev/full can be opened but answers each write with ENOSPC, number 28. Printer mode
  // accepts this link because it leads to a device.
  fs::create_symlink("/dev/full", "lpt1");
  OutputFile printer = OutputFile::Open("lpt1", OutputFile::Mode::Printer);
  EXPECT_EQ(printer.Size(), std::nullopt) << "a device has no size to cut back to";
  try {
    // The error has to come out of Write itself, not of a later Close.
    printer.Write("Time of minimum\r\n");
    FAIL() << "the write to a full device succeeded";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ENOSPC);
    EXPECT_EQ(error.Report(), "Runtime error 28\nlpt1: " + SystemError(ENOSPC).message() + "\n");
  }
}

// Outputs are written only as what they are: a link at any place of the
// path is refused with ELOOP, and a FIFO, socket or device where a file
// belongs with ENXIO at once (a FIFO without a reader would otherwise be
// waited for forever). The file a link points to is never touched.
TEST_F(FilesTest, HostileOutputsAreRefusedBeforeAnythingIsWritten) {
  // The text goes on after a byte 26, so the final comparison would also notice a cut at that
  // byte.
  WriteAll("outside.dat", "precious\x1a tail");
  fs::create_directory("real");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_directory("Kestrova");
  ASSERT_EQ(mkfifo("Kestrova/kestrova.dat", 0600), 0);
  fs::create_symlink("outside.dat", "linked.dat");
  fs::create_symlink("real", "linkdir");
  // Two printer names that are links: one leads to a FIFO, the other to a regular file. Both are
  // refused, unlike a link to a device.
  fs::create_symlink("fifo", "lpt1");
  fs::create_symlink("outside.dat", "lpt_file");
  struct Case {
    const char* path;
    OutputFile::Mode mode;
    int code;
    const char* message;
  };
  // In Append mode a link is reported as a link. CreateNew finds the name itself taken and gives
  // EEXIST, whose message is not compared, but a link in the directory part gives ELOOP there too.
  const Case cases[] = {
      {"linked.dat", OutputFile::Mode::Append, ELOOP, "a symbolic link: not written through"},
      {"linked.dat", OutputFile::Mode::CreateNew, EEXIST, nullptr},
      {"linkdir/x.dat", OutputFile::Mode::Append, ELOOP, "a symbolic link: not written through"},
      {"linkdir/x.dat", OutputFile::Mode::CreateNew, ELOOP, "a symbolic link: not written through"},
      {"Kestrova/kestrova.dat", OutputFile::Mode::Append, ENXIO, "not a regular file"},
      {"fifo", OutputFile::Mode::Printer, ENXIO, "not a regular file"},
      {"lpt1", OutputFile::Mode::Printer, ELOOP, "a symbolic link: not written through"},
      {"lpt_file", OutputFile::Mode::Printer, ELOOP, "a symbolic link: not written through"},
  };
  for (const Case& c : cases) {
    try {
      OutputFile::Open(c.path, c.mode);
      ADD_FAILURE() << c.path << " opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.path;
      EXPECT_EQ(error.File(), c.path);
      if (c.message != nullptr) {
        EXPECT_EQ(error.Message(), c.message) << c.path;
      }
    }
  }
  EXPECT_EQ(Contents("outside.dat"), "precious\x1a tail");
  // Nothing may have been created through the linked directory.
  EXPECT_FALSE(fs::exists("real/x.dat"));
}

TEST_F(FilesTest, WritingAfterCloseRaises) {
  OutputFile out = OutputFile::Open("f", OutputFile::Mode::Append);
  out.Close();
  EXPECT_NO_THROW(out.Close());
  // Any code will do, as long as the write raises and is not silently lost.
  EXPECT_NE(RaisedCode([&] { out.Write("x"); }), -1);
}

TEST_F(FilesTest, MovedFileKeepsWritingAndTheDestructorCloses) {
  {
    OutputFile first = OutputFile::Open("f", OutputFile::Mode::Append);
    first.Write("a");
    // A move hands over the open file and its path, and the source is no longer open. The letters
    // a, b and c are written through three objects in turn and must land in one file in that
    // order.
    OutputFile second = std::move(first);
    EXPECT_FALSE(
        first.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.Path(), "f");
    second.Write("b");
    OutputFile third;
    // The target here is a default-constructed object that never opened a file, which exercises
    // move assignment.
    third = std::move(second);
    third.Write("c");
    // No Close: the destructor closes.
  }
  EXPECT_EQ(Contents("f"), "abc");
  {
    OutputFile out = OutputFile::Open("g", OutputFile::Mode::Append);
    out.Write("buffered");
  }
  // Output written without a Close must still reach the file when the object is destroyed.
  EXPECT_EQ(Contents("g"), "buffered");
}

TEST_F(FilesTest, RemovingACreatedFileAndAnyFile) {
  fs::create_directory("DATA_COR");
  OutputFile created = OutputFile::Open("DATA_COR/a1.dat", OutputFile::Mode::CreateNew);
  created.Write("half");
  created.Close();
  // The object still knows the path, and that it created the file, after Close.
  created.RemoveUnchecked();  // also after the close
  EXPECT_FALSE(PathExists("DATA_COR/a1.dat"));
  WriteAll("kept.dat", "x");
  OutputFile appended = OutputFile::Open("kept.dat", OutputFile::Mode::Append);
  appended.RemoveUnchecked();  // only a file this object created goes
  EXPECT_TRUE(PathExists("kept.dat"));
  WriteAll("kestrova.dat", "0123456789");
  RemoveFile("kestrova.dat");
  EXPECT_FALSE(PathExists("kestrova.dat"));
  // A file that is already gone is not an error for RemoveFile.
  EXPECT_NO_THROW(RemoveFile("kestrova.dat"));
}

TEST(RaiseRuntimeError, ZeroBecomesAnIOError) {
  try {
    // Code 0 would mean success, so it is replaced by 5, the number of EIO on Linux. The return in
    // the handler leaves the failure below for the case that nothing was raised.
    RaiseRuntimeError(0, "lpt1");
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "Runtime error 5");
    EXPECT_EQ(error.Message(), SystemError(5).message());
    EXPECT_EQ(error.File(), "lpt1");
    return;
  }
  ADD_FAILURE() << "nothing raised";
}

TEST(SystemError, TheSystemsOwnWords) {
  // The texts are compared literally, so the test relies on the wording of the system's C library.
  EXPECT_EQ(SystemError(ENOENT).message(), "No such file or directory");
  EXPECT_EQ(SystemError(ENOSPC).message(), "No space left on device");
}

// The program's own "not a regular file" has its words and is never taken
// for an errno of the same number, nor one for it.
TEST(FileError, NotARegularFileIsToldApartFromEverySystemError) {
  const std::error_code notRegular = FileError::NotRegularFile;
  EXPECT_EQ(notRegular.message(), "not a regular file");
  EXPECT_TRUE(notRegular);
  // The list starts with the error's own number: two error codes are equal only if number and
  // category both match, so a shared number is not enough.
  for (const int code : {notRegular.value(), ENXIO, EISDIR, ENOENT}) {
    EXPECT_NE(notRegular, SystemError(code)) << code;
    // Comparing with an error condition asks the categories for equivalence instead of comparing
    // values, so it needs its own check.
    EXPECT_NE(notRegular, std::generic_category().default_error_condition(code)) << code;
  }
  EXPECT_NE(SystemError(EPERM), FileError::NotRegularFile);
}

}  // namespace
}  // namespace symdiag
