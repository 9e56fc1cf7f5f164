// One input of the key-loop fuzzer ("monkey"): arbitrary bytes as key
// presses, the whole program run on them through the scripted back-end in
// a scratch directory of data files, and after every key the promises the
// program keeps checked: what a run keeps of its table and its modes
// (run_watch.h), the results file holding only well-formed records and
// only growing, the printer spool only growing, and every corrected file
// reading back as the observations not deleted when it was written
// (corrected_watch.h). Shared by the fuzz target and the regression tests
// of the inputs it found.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "corrected_watch.h"
#include "diagram/run_diagram.h"
#include "invariant.h"
#include "key_watch.h"
#include "observations/diagram_state.h"
#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted_platform.h"
#include "results/report.h"
#include "run_watch.h"
#include "shell/program.h"

namespace symdiag::fuzzing {

namespace fs = std::filesystem;

// Bounds every input: no key sequence can keep the program busy for long.
inline constexpr int kMaxMonkeyCodes = 2000;
inline constexpr DateTime kMonkeyNow{1998, 3, 5, 14, 5, 9};
inline constexpr std::string_view kMonkeyDateTail = " 5.3.1998 14.5.9";
// Above this byte a key is extended: 0 and then the byte less this as its
// scan code, so every byte is one whole key and a mutation never splits a
// key in two. Below it the byte is the key's plain code.
inline constexpr std::uint8_t kExtendedBase = 0x80;
// A plain code no key of the diagram or the menu binds.
inline constexpr int kUnboundPlainCode = 255;

// The codes of the key a byte stands for.
inline std::vector<int> KeyOfByte(std::uint8_t b) {
  if (b >= kExtendedBase) return {0, b - kExtendedBase};
  return {b == 0 ? kUnboundPlainCode : b};
}

// The key presses of an input, cut where the codes would pass the bound.
inline std::vector<ScriptItem> MonkeyScript(std::span<const std::uint8_t> bytes) {
  std::vector<ScriptItem> script;
  int codes = 0;
  for (const std::uint8_t b : bytes) {
    std::vector<int> key = KeyOfByte(b);
    codes += static_cast<int>(key.size());
    if (codes > kMaxMonkeyCodes) break;
    script.push_back(KeysItem(std::move(key)));
  }
  return script;
}

struct DataFixture {
  std::string name;
  std::string content;
};

inline std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// n observations from `time0` every `timeStep`, magnitudes from `mag0`
// every `magStep`, in the data files' usual columns.
inline std::string Observations(int n, double time0, double timeStep, double mag0, double magStep) {
  std::ostringstream out;
  out.precision(10);
  out << std::fixed;
  for (int i = 0; i < n; ++i) {
    out << time0 + i * timeStep << "  " << mag0 + i * magStep << "\r\n";
  }
  return out.str();
}

// The menu lists them in this order (masks first, then byte order): a
// determination with a known minimum, one magnitude, one observation, one
// time, and two sample files with a title, a header and extra columns.
inline std::vector<DataFixture> MonkeyFixtures(const fs::path& examples, const fs::path& testData) {
  return {
      {"determination_v.dat", ReadWholeFile(testData / "determination_v.dat")},
      {"flat.dat", Observations(12, 2451000.1, 0.01, 10.5, 0)},
      {"one.dat", "2451545.3125  11.42\r\n"},
      {"same_time.dat", Observations(8, 2451000.5, 0, 10.2, 0.05)},
      {"algol_secondary.p", ReadWholeFile(examples / "algol_secondary.p")},
      {"v_ecl.sec", ReadWholeFile(examples / "v_ecl.sec")},
  };
}

// Enters a directory and goes back to where it was when done.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
    fs::current_path(directory);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path previous_;
};

class Monkey {
 public:
  // `directory` is the scratch directory; everything in it is removed
  // before each input.
  Monkey(fs::path directory, std::vector<DataFixture> fixtures)
      : directory_(std::move(directory)), fixtures_(std::move(fixtures)) {}

  // Runs the whole program on the keys of one input.
  void Run(std::span<const std::uint8_t> bytes);

 private:
  // Called before every key the program reads.
  void BeforeKey() {
    if (live_ != nullptr) watch_.Check(*live_);
    CheckFiles();
  }

  // The run of one data file: the table the run must keep, read apart.
  int RunOneDiagram(DiagramState& s, Platform& p);

  void Reset();
  void CheckFiles() {
    CheckResultsFile();
    CheckPrinterSpool();
    corrected_.Check(live_, watch_.Reference());
  }
  void CheckResultsFile();
  void CheckRecord(const std::string& record) const;
  void CheckPrinterSpool();

  fs::path directory_;
  std::vector<DataFixture> fixtures_;
  // The run under way, and the same data file read on its own at its start.
  DiagramState* live_ = nullptr;
  RunWatch watch_;
  CorrectedFileWatch corrected_;
  std::string resultsSeen_;
  std::string printerSeen_;
};

inline void Monkey::Reset() {
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
    fs::remove_all(entry.path());
  }
  for (const DataFixture& fixture : fixtures_) {
    std::ofstream out(directory_ / fixture.name, std::ios::binary);
    out.write(fixture.content.data(), static_cast<std::streamsize>(fixture.content.size()));
  }
  corrected_.Forget();
  resultsSeen_.clear();
  printerSeen_.clear();
  live_ = nullptr;
}

inline int Monkey::RunOneDiagram(DiagramState& s, Platform& p) {
  watch_.Start(s);
  struct Leave {
    Monkey& m;
    ~Leave() { m.live_ = nullptr; }
  } leave{*this};
  live_ = &s;
  const int result = RunDiagram(s, p);
  Expect(result == 100, "RunDiagram returned " + std::to_string(result));
  CheckFiles();
  return result;
}

inline void Monkey::Run(std::span<const std::uint8_t> bytes) {
  WorkingDirectory cwd(directory_);
  Reset();
  KeyWatchingPlatform p(MonkeyScript(bytes), [this] { BeforeKey(); });
  p.SetNow(kMonkeyNow);
  std::ostringstream err;
  int code = 0;
  bool exhausted = false;
  try {
    code = RunProgramWith(p, {}, err,
                          [this](DiagramState& s, Platform& q) { return RunOneDiagram(s, q); });
  } catch (const ScriptExhausted&) {
    exhausted = true;
  }
  CheckFiles();
  // The scratch directory is sound, so no run-time error has any cause.
  Expect(exhausted || code == 0,
         "the program ended with code " + std::to_string(code) + ": " + err.str());
}

inline void Monkey::CheckResultsFile() {
  std::error_code error;
  if (!fs::exists(kResultsPath, error)) {
    Expect(resultsSeen_.empty(), "the results file vanished");
    return;
  }
  std::string content = ReadWholeFile(kResultsPath);
  if (content == resultsSeen_) return;
  // Appended to, never cut or rewritten.
  Expect(content.starts_with(resultsSeen_), "the results file lost what it held");
  Expect(content.starts_with("\r\n"), "the results file does not begin with CR LF");
  Expect(!content.ends_with("\r\n") && !content.ends_with("\r"),
         "the results file ends with a line end");
  std::size_t at = 2;
  for (;;) {
    const std::size_t end = content.find("\r\n", at);
    CheckRecord(content.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  resultsSeen_ = std::move(content);
}

// A record: the file's name with blanks up to 12 characters, the minimum
// and the error as the results screen wrote them, the three counts, the
// first and last time, and the date and time of writing; a blank between
// fields that would touch.
inline void Monkey::CheckRecord(const std::string& record) const {
  std::size_t nameLength = 0;
  for (const DataFixture& fixture : fixtures_) {
    std::string field = fixture.name;
    if (field.size() < 12) field.resize(12, ' ');
    if (record.starts_with(field)) nameLength = field.size();
  }
  Expect(nameLength > 0, "a record without a data file's name: \"" + record + "\"");
  Expect(record.ends_with(kMonkeyDateTail),
         "a record without the date and time: \"" + record + "\"");
  static const std::regex kFields(
      " ?[ 0-9.-]{13,25} ?[ 0-9.-]{13,25} ?[ 0-9]{2}[0-9] [ 0-9]{2}[0-9][ 0-9]{2}[0-9]"
      " *-?[0-9]+\\.[0-9]{4} *-?[0-9]+\\.[0-9]{4}");
  const std::string fields =
      record.substr(nameLength, record.size() - nameLength - kMonkeyDateTail.size());
  Expect(std::regex_match(fields, kFields), "a malformed record: \"" + record + "\"");
}

// The spool only grows: reports follow one another as on paper.
inline void Monkey::CheckPrinterSpool() {
  std::error_code error;
  if (!fs::exists(kPrinterPath, error)) {
    Expect(printerSeen_.empty(), "the printer spool vanished");
    return;
  }
  std::string content = ReadWholeFile(kPrinterPath);
  Expect(content.starts_with(printerSeen_), "the printer spool lost what it held");
  printerSeen_ = std::move(content);
}

}  // namespace symdiag::fuzzing
