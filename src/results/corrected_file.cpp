#include "results/corrected_file.h"

#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/numbers.h"
#include "observations/reader.h"
#include "observations/screen_layout.h"
#include "platform/files.h"

namespace symdiag {
namespace {

inline constexpr const char* kSentText = "Data were sent to file after correction";

// A candidate name and where its number stands in it, so that the next
// number replaces exactly the digits of the one before.
struct NumberedName {
  std::string name;
  std::size_t numberAt = 0;
  std::size_t numberLength = 1;
};

// Only the last part of the data file's name: a directory part would put
// the corrected file outside DATA_COR.
std::string BaseName(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Magnitudes converted from fluxes, or read from a CSV or FITS file, are
// written in the classic format, so the name says so: its extension (after
// the last dot) becomes "dat", or ".dat" is added to a name without one.
std::string CorrectedBaseName(const DiagramState& s) {
  const std::string baseName = BaseName(s.FileName);
  if (s.FluxConverted != 1 && DataFormatOf(baseName) == DataFormat::Text) return baseName;
  const std::size_t dot = baseName.rfind('.');
  return (dot == std::string::npos ? baseName : baseName.substr(0, dot)) + ".dat";
}

// "1" before the first dot, or in front of a name without one; eight
// characters before the dot keep the name short: the eighth becomes "1".
NumberedName FirstCorrectedName(const std::string& baseName) {
  const std::size_t dot = baseName.find('.');
  if (dot == std::string::npos) return {"1" + baseName, 0, 1};
  if (dot == 8) {
    std::string name = baseName;
    name[7] = '1';
    return {name, 7, 1};
  }
  return {baseName.substr(0, dot) + "1" + baseName.substr(dot), dot, 1};
}

void Renumber(NumberedName& candidate, long long number) {
  const std::string digits = std::to_string(number);
  candidate.name.replace(candidate.numberAt, candidate.numberLength, digits);
  candidate.numberLength = digits.size();
}

// Creates the first free name of the sequence. Each candidate is created
// exclusively, so a name that another program takes meanwhile is skipped,
// never overwritten; the numbers go on past 99 rather than repeat.
OutputFile CreateCorrectedFile(DiagramState& s) {
  NumberedName candidate = FirstCorrectedName(CorrectedBaseName(s));
  for (long long number = 1;; ++number) {
    if (number > 1) Renumber(candidate, number);
    const std::string path = std::string(kCorrectedDirectory) + "/" + candidate.name;
    Expected<OutputFile> file = OutputFile::TryOpen(path, OutputFile::Mode::CreateNew);
    if (file) {
      s.CorrectedName = candidate.name;
      s.CorrectedPath = path;
      return std::move(*file);
    }
    if (file.error() != std::errc::file_exists) OutputFile::RaiseOpenFailure(file.error(), path);
  }
}

// One line per observation kept, in table order, outside the view window
// too. The magnitudes are the file's own even while F6 shows them negated.
std::string CorrectedContent(const DiagramState& s) {
  std::string content;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.Deleted[i] != 0) continue;
    const double magnitude = s.MagnitudesReversed == 1 ? -s.ObsMag[i] : s.ObsMag[i];
    AppendFixed(content, s.ObsTime[i], 10, 5);
    AppendFixed(content, magnitude, 10, 5);
    content += "\r\n";
  }
  return content;
}

// Nothing half-written is left behind: a failed file goes before the error
// ends the program.
void WriteOrRemove(OutputFile& file, const std::string& content) {
  try {
    file.Write(content);
    file.Close();
  } catch (...) {
    file.RemoveUnchecked();
    throw;
  }
}

}  // namespace

void WriteCorrectedData(DiagramState& s, Platform& p) {
  // Mostly it exists already.
  EnsureDirectory(kCorrectedDirectory);
  const std::string content = CorrectedContent(s);
  OutputFile file = CreateCorrectedFile(s);
  WriteOrRemove(file, content);
  const ScreenPoint at = ScreenLayoutOf(s).correctedText;
  p.Gfx().OutTextXY(at.x, at.y, kSentText);
}

}  // namespace symdiag
