#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "../support/scratch_dir.h"
#include "platform/errors.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory of its own, entered as the working
// directory (the program's paths are relative), and left afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    for (;;) {
      dir_ = fs::temp_directory_path() / ("symdiag-platform-files-" + std::to_string(random()));
      if (fs::create_directory(dir_)) break;
    }
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(dir_, ignored);
  }

  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }
  static std::string Contents(const std::string& name) { return testing::ReadAll(name); }

  fs::path dir_;
  fs::path previous_;
};

// The error a call raises, or -1 when it raises none.
template <typename Call>
int RaisedCode(Call call) {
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
  void SetUp() override {
    FilesTest::SetUp();
    for (const char* name : {"ALGOL.DAT", "algol.dat", "b.Dat", "x.pp", "y.p", "z.P", ".hidden.dat",
                             "noext", "dat", "a.dat.bak", "c.datx", "d.ss"}) {
      WriteBytes(name, "2449000.1 7.5\r\n");
    }
    fs::create_directory("dir.dat");
    fs::create_directory(".git");
    fs::create_symlink("ALGOL.DAT", "link.dat");
    fs::create_symlink("dir.dat", "dirlink.dat");
    fs::create_symlink("nothing-here", "broken.dat");
  }
};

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

TEST_F(FindFilesTest, SearchesTheGivenDirectory) {
  fs::create_directory("sub");
  WriteBytes("sub/Z.pri", "");
  WriteBytes("sub/a.pri", "");
  WriteBytes("sub/M.PRI", "");
  EXPECT_EQ(FindFiles("*.pri", "sub"), (std::vector<std::string>{"M.PRI", "Z.pri", "a.pri"}));
  EXPECT_EQ(FindFiles("*.pri"), std::vector<std::string>{});
  EXPECT_EQ(FindFiles("*.dat", "no-such-directory"), std::vector<std::string>{});
  EXPECT_EQ(FindFiles("*.dat", "ALGOL.DAT"), std::vector<std::string>{});
}

// --- existence, directories, opening for reading ---

TEST_F(FilesTest, ExistenceOfFilesDirectoriesAndLinks) {
  WriteBytes("file", "x");
  fs::create_directory("dir");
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

TEST_F(FilesTest, CreateDirectoryOnlyReportsANewDirectory) {
  EXPECT_TRUE(CreateDirectory("DATA_COR"));
  EXPECT_TRUE(fs::is_directory("DATA_COR"));
  EXPECT_FALSE(CreateDirectory("DATA_COR"));
  EXPECT_FALSE(CreateDirectory("missing/child"));
  WriteBytes("Kestrova", "");
  EXPECT_FALSE(CreateDirectory("Kestrova"));
  EXPECT_TRUE(fs::is_regular_file("Kestrova"));
}

TEST_F(FilesTest, CanOpenForReadingGivesTheReason) {
  WriteBytes("algol.dat", "1 2\r\n");
  fs::create_directory("dir.dat");
  std::string reason = "unchanged";
  EXPECT_TRUE(CanOpenForReading("algol.dat", &reason));
  EXPECT_FALSE(CanOpenForReading("missing.dat", &reason));
  EXPECT_EQ(reason, SystemMessage(ENOENT));
  EXPECT_FALSE(CanOpenForReading("dir.dat", &reason));
  EXPECT_EQ(reason, SystemMessage(EISDIR));
  EXPECT_FALSE(CanOpenForReading("missing.dat"));
}

// --- reading ---

TEST_F(FilesTest, ByteReaderPeeksGetsAndEndsWithMinusOne) {
  // Bytes 255 and 26 are data, not the end; the file crosses the buffer size.
  std::string bytes = "a\r\n\xff\x1a";
  bytes += std::string(70000, 'x');
  bytes += "z";
  WriteBytes("data.dat", bytes);

  ByteReader in;
  ASSERT_EQ(in.Open("data.dat"), 0);
  EXPECT_EQ(in.Peek(), 'a');
  EXPECT_EQ(in.Peek(), 'a');
  EXPECT_EQ(in.Get(), 'a');
  EXPECT_EQ(in.Get(), '\r');
  EXPECT_EQ(in.Get(), '\n');
  EXPECT_EQ(in.Get(), 255);
  EXPECT_EQ(in.Peek(), 26);
  EXPECT_EQ(in.Get(), 26);
  std::size_t xs = 0;
  while (in.Peek() == 'x') {
    in.Get();
    ++xs;
  }
  EXPECT_EQ(xs, 70000u);
  EXPECT_EQ(in.Get(), 'z');
  EXPECT_EQ(in.Peek(), -1);
  EXPECT_EQ(in.Get(), -1);
  EXPECT_EQ(in.Get(), -1);

  // Reopening starts from the beginning.
  ASSERT_EQ(in.Open("data.dat"), 0);
  EXPECT_EQ(in.Get(), 'a');
}

TEST_F(FilesTest, ByteReaderOpenFailures) {
  fs::create_directory("dir.dat");
  WriteBytes("empty.dat", "");
  ByteReader in;
  EXPECT_EQ(in.Open("missing.dat"), ENOENT);
  EXPECT_EQ(in.Get(), -1);
  EXPECT_EQ(in.Open("dir.dat"), EISDIR);
  EXPECT_EQ(in.Peek(), -1);
  ASSERT_EQ(in.Open("empty.dat"), 0);
  EXPECT_EQ(in.Peek(), -1);
}

TEST_F(FilesTest, ReadFileTailAndFileSize) {
  WriteBytes("f", "0123456789");
  fs::create_directory("dir");
  EXPECT_EQ(ReadFileTail("f", 3), "789");
  EXPECT_EQ(ReadFileTail("f", 10), "0123456789");
  EXPECT_EQ(ReadFileTail("f", 100), "0123456789");
  EXPECT_EQ(ReadFileTail("f", 0), "");
  EXPECT_EQ(ReadFileTail("missing", 3), std::nullopt);
  EXPECT_EQ(ReadFileTail("dir", 3), std::nullopt);
  EXPECT_EQ(FileSize("f"), 10u);
  EXPECT_EQ(FileSize("missing"), std::nullopt);
  EXPECT_EQ(FileSize("dir"), std::nullopt);
}

// --- writing ---

TEST_F(FilesTest, AppendCreatesAndNeverTruncates) {
  {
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
  WriteBytes("algol1.dat", "keep me");
  int error = 0;
  EXPECT_EQ(OutputFile::TryOpen("algol1.dat", OutputFile::Mode::CreateNew, &error), std::nullopt);
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(RaisedCode([] { OutputFile::Open("algol1.dat", OutputFile::Mode::CreateNew); }),
            EEXIST);
  EXPECT_EQ(Contents("algol1.dat"), "keep me");

  std::optional<OutputFile> fresh =
      OutputFile::TryOpen("algol2.dat", OutputFile::Mode::CreateNew, &error);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(error, 0);
  fresh->Write("new");
  fresh->Close();
  EXPECT_EQ(Contents("algol2.dat"), "new");
}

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
      ADD_FAILURE() << c.path << " opened";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code) << c.path;
      EXPECT_EQ(error.File(), c.path);
      EXPECT_EQ(error.Report(), "Runtime error " + std::to_string(c.code) + "\n" + c.path + ": " +
                                    SystemMessage(c.code) + "\n");
    }
  }
}

TEST_F(FilesTest, FullDiskFailsAtTheWriteWhenFlushingEachWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  fs::create_symlink("/dev/full", "lpt1");
  OutputFile printer = OutputFile::Open("lpt1", OutputFile::Mode::Append, true);
  try {
    printer.Write("Time of minimum\r\n");
    FAIL() << "the write to a full device succeeded";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ENOSPC);
    EXPECT_EQ(error.Report(), "Runtime error 28\nlpt1: " + SystemMessage(ENOSPC) + "\n");
  }
}

TEST_F(FilesTest, FullDiskFailsAtTheCloseOtherwise) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  fs::create_symlink("/dev/full", "kestrova.dat");
  OutputFile out = OutputFile::Open("kestrova.dat", OutputFile::Mode::Append);
  EXPECT_EQ(RaisedCode([&] { out.Write("\r\nrecord"); }), -1) << "buffered, not yet written";
  EXPECT_EQ(RaisedCode([&] { out.Close(); }), ENOSPC);
  EXPECT_FALSE(out.IsOpen());
}

TEST_F(FilesTest, WritingAfterCloseRaises) {
  OutputFile out = OutputFile::Open("f", OutputFile::Mode::Append);
  out.Close();
  EXPECT_NO_THROW(out.Close());
  EXPECT_NE(RaisedCode([&] { out.Write("x"); }), -1);
}

TEST_F(FilesTest, MovedFileKeepsWritingAndTheDestructorCloses) {
  {
    OutputFile first = OutputFile::Open("f", OutputFile::Mode::Append, true);
    first.Write("a");
    OutputFile second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.Path(), "f");
    second.Write("b");
    OutputFile third;
    third = std::move(second);
    third.Write("c");
    // No Close: the destructor closes.
  }
  EXPECT_EQ(Contents("f"), "abc");
  {
    OutputFile out = OutputFile::Open("g", OutputFile::Mode::Append);
    out.Write("buffered");
  }
  EXPECT_EQ(Contents("g"), "buffered");
}

TEST_F(FilesTest, TruncateAndRemove) {
  WriteBytes("kestrova.dat", "0123456789");
  TruncateFile("kestrova.dat", 4);
  EXPECT_EQ(Contents("kestrova.dat"), "0123");
  EXPECT_EQ(RaisedCode([] { TruncateFile("missing.dat", 0); }), ENOENT);
  RemoveFile("kestrova.dat");
  EXPECT_FALSE(PathExists("kestrova.dat"));
  EXPECT_NO_THROW(RemoveFile("kestrova.dat"));
}

TEST(RaiseRuntimeError, ZeroBecomesAnIOError) {
  try {
    RaiseRuntimeError(0, "lpt1");
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), 5);
    EXPECT_STREQ(error.what(), "Runtime error 5");
    EXPECT_EQ(error.Message(), SystemMessage(5));
    EXPECT_EQ(error.File(), "lpt1");
    return;
  }
}

TEST(SystemMessage, TheSystemsOwnWords) {
  EXPECT_EQ(SystemMessage(ENOENT), "No such file or directory");
  EXPECT_EQ(SystemMessage(ENOSPC), "No space left on device");
}

}  // namespace
}  // namespace symdiag
