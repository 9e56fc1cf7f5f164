// symdiag-time: light curves in, one CSV row per determination of a time
// of minimum out. Reads every file through the program's own reader, times
// the whole file or every eclipse of an ephemeris with the symmetric fit
// and/or Kwee-van Woerden, draws a picture of each when asked, and shares
// files and eclipses out over threads with the rows in the input's order.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace symdiag::batch {

struct TimeOptions {
  std::vector<std::string> files;
  std::optional<double> from;
  std::optional<double> to;
  bool symmetric = true;
  bool kvw = false;
  std::optional<double> period;
  std::optional<double> epoch;
  std::optional<double> width;
  double noise = 0;  // 0: estimated
  int bootstrap = 0;
  std::string plotDir;
  int jobs = 1;
  bool header = false;
  bool help = false;
};

struct ParsedTimeOptions {
  std::optional<TimeOptions> options;
  std::string error;  // what was wrong with the command line
};

// The options of `symdiag-time [options] FILE...` (program name excluded).
ParsedTimeOptions ParseTimeOptions(const std::vector<std::string>& args);

// What the determinations of one file print.
struct FileOutput {
  std::string rows;      // CSV rows
  std::string messages;  // lines for standard error
  bool failed = false;   // some determination failed

  // `more` after these: its rows and messages, and whether it failed.
  void Append(const FileOutput& more);
};

// The stem each file's pictures are named with, in the order of `files`:
// its name without directory and extension (printable), and for a stem met
// again the first of stem_2, stem_3, ... that is no other file's stem, so
// that no two files write the same picture.
std::vector<std::string> PictureStems(const std::vector<std::string>& files);

// All determinations of one file; `threads` share its eclipses. Its
// pictures are named with `pictureStem` (empty: the file's own stem).
FileOutput TimeFile(const std::string& path, const TimeOptions& options, int threads,
                    const std::string& pictureStem = {});

// The whole program: rows to `out`, messages to `err`. Exit code 0 when
// every determination gave a time, 1 when any failed, 2 for a wrong
// command line.
int RunSymdiagTime(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace symdiag::batch
