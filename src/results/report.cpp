#include "results/report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "base/numbers.h"
#include "observations/screen_layout.h"
#include "observations/shown_name.h"
#include "platform/files.h"
#include "results/minima_file.h"
#include "results/whole_write.h"

namespace symdiag {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kCtrlZ = '\x1a';
// Only a Ctrl+Z this close to the end is a DOS end-of-file mark to cut.
constexpr std::size_t kEndMarkWindow = 128;

std::string ReportText(const DiagramState& s) {
  const std::string lines[] = {
      "",
      "File: " + ShownFileName(s),
      "",
      "TIME OF MINIMUM  :" + s.MinimumText,
      "",
      "LIMITS OF ERROR  :" + s.ErrorText,
      "",
      "NUMBER OF OBSERVATIONS: " + FormatInteger(s.WindowCount, 6) +
          FormatInteger(s.CountBefore, 6) + FormatInteger(s.CountAfter, 6),
      "",
      "First observation: " + FormatFixed(s.FirstObsTime, 11, 5),
      "",
      "Last observation: " + FormatFixed(s.LastObsTime, 11, 5),
      std::string(30, '='),
  };
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  return text;
}

// The name as the results file's first field: printable and padded with
// blanks to 12 characters; it is shown so for the rest of the run. The
// menu's "*" mark never reaches FileName, so a "*" there is the name's own.
void CleanFileName(DiagramState& s) {
  s.FileNamePadded = 1;
}

// Adds one field to the record. A field that would touch the one before it
// (a non-blank against a non-blank, as a full Julian date does in its
// 10-character field, or a name of 12 characters and more before the
// minimum) gets a blank between them; fields already apart stay as they are.
void AppendField(std::string& record, std::string_view field) {
  if (!record.empty() && record.back() != ' ' && !field.empty() && field.front() != ' ') {
    record += ' ';
  }
  record += field;
}

// " d.m.y" or " h.m.s": the date and the time of a record, without zeros
// in front.
std::string DottedTriple(int first, int second, int third) {
  std::string text = " ";
  text += std::to_string(first);
  text += '.';
  text += std::to_string(second);
  text += '.';
  text += std::to_string(third);
  return text;
}

std::string RecordText(const DiagramState& s, const DateTime& now) {
  const std::string fields[] = {
      ShownFileName(s),
      s.MinimumText,
      s.ErrorText,
      FormatInteger(s.WindowCount, 3) + " ",
      FormatInteger(s.CountBefore, 3),
      FormatInteger(s.CountAfter, 3),
      FormatFixed(s.FirstObsTime, 10, 4),
      FormatFixed(s.LastObsTime, 10, 4),
      DottedTriple(now.day, now.month, now.year),
      DottedTriple(now.hour, now.minute, now.second),
  };
  std::string record;
  for (const std::string& field : fields) AppendField(record, field);
  return kLineEnd + record;
}

// A Ctrl+Z near the end of the results file (written by DOS editors) would
// hide every record after it: the file is cut before the first one there.
// It is done on the file as opened (a regular file, reached without a
// link), never on whatever else the name might lead to.
void CutEndMark(OutputFile& results) {
  const std::optional<std::string> tail = results.ReadTail(kEndMarkWindow);
  if (!tail.has_value()) return;
  const std::size_t mark = tail->find(kCtrlZ);
  if (mark == std::string::npos) return;
  const std::optional<std::size_t> size = results.Size();
  if (!size.has_value() || *size < tail->size()) return;
  results.TruncateTo(*size - tail->size() + mark);
}

}  // namespace

void PrintResults(DiagramState& s, Platform& p) {
  if (!ResultsReportable(s)) return;
  if (!PrinterChannelOpen(s)) {
    s.Printer = OutputFile::Open(kPrinterPath, OutputFile::Mode::Printer);
  }
  s.PrinterOpen = 1;
  // One write: a failing printer gets no half report.
  WriteWhole(*s.Printer, [&] { s.Printer->Write(ReportText(s)); });
  const ScreenPoint at = ScreenLayoutOf(s).printedText;
  p.Gfx().OutTextXY(at.x, at.y, "Data were printed");
}

void AppendResults(DiagramState& s, Platform& p) {
  if (!ResultsReportable(s)) return;
  EnsureDirectory(kResultsDirectory);  // it exists already after the first record
  OutputFile results = OutputFile::Open(kResultsPath, OutputFile::Mode::Append);
  CutEndMark(results);
  CleanFileName(s);
  const DateTime now = p.Now();
  // The whole record in one write, so that a failure leaves no half line.
  // Both files or neither: when the row cannot be filed the record is taken
  // back too, so that filing again after the fault gives one record, not two.
  const std::string record = RecordText(s, now);
  WriteWhole(results, [&] {
    results.Write(record);
    AppendMinimaRow(s, now);
    results.Close();
  });
  const ScreenPoint at = ScreenLayoutOf(s).filedText;
  p.Gfx().OutTextXY(at.x, at.y, "Data were sent to file");
  p.Tone(kToneHz, kToneMs);
}

void ClosePrinter(DiagramState& s, bool checked) {
  if (!PrinterChannelOpen(s)) return;
  // Taken out of the state first, so that even a failing close is not
  // tried a second time.
  OutputFile printer = std::move(*s.Printer);
  s.Printer.reset();
  if (checked) {
    printer.Write("\x1a");
    printer.Write("\x0c");
    printer.Close();
    return;
  }
  Unchecked([&] { printer.Write("\x1a"); });
  Unchecked([&] { printer.Write("\x0c"); });
  printer.CloseUnchecked();
}

}  // namespace symdiag
