/*
 * Times the minima of light-curve files from the command line: arguments become TimeOptions, a
 * file becomes Observations, and these are cut into one window or one per predicted eclipse, with
 * a CSV row for each selected method. Results travel upward as FileOutput, which carries rows,
 * messages and a failure flag, so a failed window or file gives a flagged row while the others go
 * on. Windows and files may be worked on in parallel, but their output is joined in input order,
 * and the failure flags decide the exit code.
 */
#include "batch/time_command.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <system_error>
#include <thread>

#include "base/numbers.h"
#include "batch/csv_row.h"
#include "batch/timing_plot.h"
#include "observations/diagram_state.h"
#include "observations/reader.h"
#include "platform/files.h"
#include "platform/names.h"
#include "timing/eclipse_windows.h"
#include "timing/kwee_van_woerden.h"
#include "timing/symmetric_fit.h"

namespace symdiag::batch {
namespace {

constexpr std::string_view kProgram = "symdiag-time";
// Trial times at which a picture shows S(T) of the symmetric fit.
constexpr int kPictureTrials = 240;

// Runs work(0..count-1) on up to `threads` threads (the calling one among them).
void ParallelFor(int count, int threads, const std::function<void(int)>& work) {
  // No more threads than pieces of work: 8 threads for 3 pieces become 3. A count of 0 still gives
  // one thread, whose loop then does nothing.
  threads = std::clamp(threads, 1, std::max(1, count));
  if (threads == 1) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  // The shared counter hands each index to exactly one thread, so long and short pieces balance
  // out. The order in which they finish is open, and callers have to restore it.
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread is a worker too. work has to report failure through
  // its result: an exception leaving a pool thread ends the program.
  for (int k = 1; k < threads; ++k) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

// One light curve as parallel vectors counted from 0: t[i] and y[i] belong to the same
// observation. TimeFile takes the first and last t as the time range, which needs ascending times.
struct Observations {
  std::vector<double> t;
  std::vector<double> y;
};

// Gives for example "symdiag-time: a.dat: cycle 12: "; the cycle is left out when the whole file
// is one window.
std::string MessagePrefix(const std::string& path, const std::optional<long long>& cycle) {
  std::string prefix = std::string(kProgram) + ": " + NameField(path);
  if (cycle) prefix += ": cycle " + std::to_string(*cycle);
  return prefix + ": ";
}

// The name a file's pictures start with: its stem, printable.
std::string OwnPictureStem(const std::string& path) {
  return PrintableName(std::filesystem::path(path).stem().string());
}

// Stem x, cycle 12 and method kvw give x_12_kvw.png in the plot directory. Cycle and method are
// part of the name because one file's determinations, possibly running at the same time, would
// otherwise write the same picture.
std::string PictureName(const TimeOptions& options, std::string stem,
                        const std::optional<long long>& cycle, const std::string& method) {
  if (cycle) {
    stem += '_';
    stem += std::to_string(*cycle);
  }
  stem += '_';
  stem += method;
  stem += ".png";
  return (std::filesystem::path(options.plotDir) / stem).string();
}

// The curve drawn in the picture, computed apart from the fit and only when a picture is asked
// for, so that runs without --plot don't pay for it.
std::vector<std::pair<double, double>> SymmetricComparison(std::span<const double> t,
                                                           std::span<const double> y) {
  std::vector<std::pair<double, double>> points;
  for (const timing::ComparedTrial& c : timing::SymmetricComparison(t, y, kPictureTrials)) {
    points.emplace_back(c.time, c.meanSquare);
  }
  return points;
}

std::vector<std::pair<double, double>> KvwComparison(std::span<const double> t,
                                                     std::span<const double> y) {
  std::vector<std::pair<double, double>> points;
  for (const timing::Fold& f : timing::KweeVanWoerdenFolds(t, y)) {
    points.emplace_back(f.time, f.meanSquare);
  }
  return points;
}

// The methods asked for, in the order their rows are printed.
std::vector<std::string> SelectedMethods(const TimeOptions& options) {
  std::vector<std::string> methods;
  if (options.symmetric) methods.push_back("symmetric");
  if (options.kvw) methods.push_back("kvw");
  return methods;
}

// The row of one method over one window, its result still to come.
TimingRow WindowRow(const std::string& path, const std::string& method,
                    const std::optional<long long>& cycle, double from, double to) {
  // Numbers not set here stay NaN or nullopt and print as empty fields, so a failed row still has
  // all its columns.
  TimingRow row;
  row.file = path;
  row.method = method;
  row.cycle = cycle;
  row.from = from;
  row.to = to;
  return row;
}

// A row without a result for each method asked for.
std::string EmptyRows(const std::string& path, const TimeOptions& options, double from, double to,
                      const std::string& flag) {
  // With --method both, a file that cannot be read gives two rows, the same count as a whole-file
  // determination.
  std::string rows;
  for (const std::string& method : SelectedMethods(options)) {
    TimingRow row = WindowRow(path, method, std::nullopt, from, to);
    row.flag = flag;
    rows += FormatRow(row);
  }
  return rows;
}

// The determinations of one window by each method asked for.
FileOutput DetermineWindow(const std::string& path, const std::string& pictureStem,
                           const TimeOptions& options, const Observations& obs, double from,
                           double to, const std::optional<long long>& cycle,
                           std::optional<double> predicted) {
  FileOutput d;
  // t and y are cut with the same range, so their indices still match. They are views into obs,
  // not copies, and obs has to outlive them.
  const timing::IndexRange range = timing::ObservationsWithin(obs.t, from, to);
  const std::span<const double> t(obs.t.data() + range.begin, range.Count());
  const std::span<const double> y(obs.y.data() + range.begin, range.Count());
  for (const std::string& method : SelectedMethods(options)) {
    TimingRow row = WindowRow(path, method, cycle, from, to);
    // Tested before the fits and before t.front() below, which needs at least one observation. The
    // continue leaves the other method its own row.
    if (range.Count() == 0) {
      row.flag = "no-data";
      d.messages += MessagePrefix(path, cycle) + method + ": no observations in the window\n";
      d.failed = true;
      d.rows += FormatRow(row);
      continue;
    }
    timing::TimingResult r;
    if (method == "symmetric") {
      timing::SymmetricOptions o;
      o.noise = options.noise;
      o.bootstrapSamples = options.bootstrap;
      r = timing::FitSymmetric(t, y, o);
      // With --bootstrap the resampled error replaces the fit's own one; this has to come before
      // the check for a finite error.
      if (r.Found() && options.bootstrap > 0) r.error = r.bootstrapError;
      // A time without a usable error does not count as a determination: it is marked NoMinimum,
      // which prints as no-data, with the reason on standard error.
      if (r.Found() && !std::isfinite(r.error)) {
        r.status = timing::TimingStatus::NoMinimum;
        r.reason = "the bootstrap found too few minima";
      }
    } else {
      // --bootstrap has no effect here: the error is the one this method gives.
      r = timing::FitKweeVanWoerden(t, y, timing::KweeVanWoerdenOptions{options.noise});
    }
    if (!r.Found()) {
      // Only too few pairs has a flag of its own; other failures print as no-data, and the message
      // tells them apart.
      row.flag = r.status == timing::TimingStatus::TooFewPairs ? "few-pairs" : "no-data";
      d.messages += MessagePrefix(path, cycle) + method + ": " + r.reason + "\n";
      d.failed = true;
      d.rows += FormatRow(row);
      continue;
    }
    row.tMin = r.time;
    row.tErr = r.error;
    row.noise = r.noise;
    row.pairs = r.pairs;
    // A minimum found at 2459000.4012 and predicted at 2459000.4000 gives about 0.0012 days.
    // Without --period there is no prediction and the field stays empty.
    if (predicted) row.oMinusC = r.time - *predicted;
    // A one-sided result is still a time: it doesn't set failed and leaves the exit code alone.
    row.flag = r.oneSided ? "one-sided" : "ok";
    // Added before the picture is drawn, so a picture that can't be written costs the exit code
    // but not the row.
    d.rows += FormatRow(row);
    if (!options.plotDir.empty()) {
      TimingPicture picture;
      picture.caption = NameField(path) + "  " + method;
      if (cycle) picture.caption += "  cycle " + std::to_string(*cycle);
      picture.t = t;
      picture.y = y;
      // The picture spans the observations used, from the first to the last, which can be narrower
      // than the window printed in the row.
      picture.from = t.front();
      picture.to = t.back();
      picture.tMin = r.time;
      picture.tErr = r.error;
      picture.comparison = method == "symmetric" ? SymmetricComparison(t, y) : KvwComparison(t, y);
      const std::string name = PictureName(options, pictureStem, cycle, method);
      if (const auto written = WriteTimingPicture(name, picture); !written) {
        // The writer's reason already names the picture.
        d.messages += MessagePrefix(path, cycle) + written.error() + "\n";
        d.failed = true;
      }
    }
  }
  return d;
}

// The row has no window and no cycle, even with --period: without the data's time range no eclipse
// can be predicted.
FileOutput Unreadable(const std::string& path, const TimeOptions& options, const std::string& why) {
  FileOutput out;
  out.failed = true;
  out.messages = MessagePrefix(path, std::nullopt) + why + "\n";
  out.rows = EmptyRows(path, options, NAN, NAN, "unreadable");
  return out;
}

// The observations of a data file, or why there are none.
Expected<Observations, std::string> ReadObservations(const std::string& path) {
  // The reader opens only regular files and would call anything else a
  // file it cannot open; named here, a pipe or a device is "not a regular
  // file" plainly. A directory goes on to the reader's own message.
  std::error_code error;
  // Asked with an error code so that nothing is thrown. A missing path or a failed query passes
  // this test and gets its message from the reader.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status)) {
    return Unexpected(std::error_code(FileError::NotRegularFile).message());
  }
  // The reader fills the diagram's own table: a state of its own per file.
  auto state = std::make_unique<DiagramState>();
  // Name and skip count are what the reader starts from, so both are set before the call.
  state->FileName = path;
  state->SkipCount = 0;
  const ReadResult read = ReadDataFile(*state);
  if (read.outcome == ReadOutcome::CannotOpen) return Unexpected("cannot open: " + read.reason);
  // A file the reader refuses says why, as the menu shows it.
  if (read.outcome == ReadOutcome::Refused) return Unexpected(read.reason);
  // Catches the outcomes without a reason of their own, so that the copy below sees only an
  // accepted table.
  if (read.outcome != ReadOutcome::Accepted) return Unexpected("not a data file");
  Observations obs;
  obs.t.resize(state->ObsCount);
  obs.y.resize(state->ObsCount);
  // The diagram's table counts from 1 and the vectors from 0: observation 1 goes to index 0,
  // observation ObsCount to the last.
  for (int i = 1; i <= state->ObsCount; ++i) {
    obs.t[i - 1] = state->ObsTime[i];
    obs.y[i - 1] = state->ObsMag[i];
  }
  return obs;
}

// A raw string, so line breaks and the backslash in the last example print as they stand. Columns,
// options and defaults are repeated by hand: a change to kCsvHeader, the flags or ParseTimeOptions
// needs one here too.
const char* kHelp =
    R"(Usage: symdiag-time [options] FILE...

Times the minimum of each light curve FILE (any data file symdiag reads) and
prints one CSV row (RFC 4180) per determination on standard output:

  file,method,cycle,t_min,t_err,noise,pairs,from,to,o_c,flag

  method  symmetric (the symmetric diagram computed) or kvw (Kwee-van Woerden)
  cycle   the cycle number n of the predicted minimum E + n P (with --period)
  t_min   the time of minimum;  t_err  its 1-sigma error (days)
  noise   the noise of one observation used for the error (magnitudes)
  pairs   the pairs of observations compared
  from,to the window used;  o_c  t_min - (E + n P) (with --period)
  flag    ok; one-sided (the observations on one side of t_min span less than
          half the time of those on the other); few-pairs (fewer than 8 pairs
          reach half the window); no-data (nothing to time in the window);
          unreadable (the file could not be read)

Times are printed so that they read back to the same double.

Options:
  --from T, --to T     the window (default: the whole file)
  --method M           symmetric (default), kvw or both
  --period P --epoch E --width W
                       time every eclipse of the file: each predicted minimum
                       E + n P within the data's time range, in a window of
                       +-W/2 around it (all three options together)
  --noise S            the noise of one observation when known (e.g. the
                       scatter out of eclipse); without it the symmetric fit
                       estimates it from its pair differences, and kvw from
                       its best folding, which is calibrated only for
                       well-sampled data (the 1-sigma interval covers the
                       truth in about two cases of three for sparse clean
                       data and less often for dense noisy data)
  --bootstrap N        the symmetric fit's error from N resamplings of the
                       observations instead of from its curvature
  --plot DIR           one PNG per determination in DIR: the observations,
                       their reflection about t_min, and S(T), named
                       STEM[_CYCLE]_METHOD.png after the file's name without
                       directory and extension; a stem met again (a/x.dat,
                       b/x.dat) takes the first of STEM_2, STEM_3, ... that
                       is no other file's stem, in the order of the files
  --jobs N             files and eclipses in N threads; rows in input order
  --header             print the header row first (without it the rows of
                       separate runs concatenate)
  --help               this text

A file that cannot be read, or a window with too little data, gives a row
with its flag and a message on standard error; the others go on. Exit code:
0 when every determination gave a time, 1 when any failed, 2 for a wrong
command line.

Many files on many cores or machines, with GNU parallel:
  parallel -k -j 8 symdiag-time ::: *.fits > minima.csv
  parallel -k --sshlogin 8/host1,8/host2 --transferfile {} --cleanup \
      symdiag-time ::: *.fits > minima.csv
)";

}  // namespace

// Goes through the arguments from left to right, a repeated option replacing its earlier value,
// and then checks the options against each other. The result holds options on success and
// otherwise the words of the first error; callers tell the two apart by whether options is set.
ParsedTimeOptions ParseTimeOptions(const std::vector<std::string>& args) {
  ParsedTimeOptions parsed;
  TimeOptions o;
  auto fail = [&parsed](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // An empty argument or a lone "-" counts as a file name, and after "--" so does one such as
    // -x.dat.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    // Split at the first '=', so --plot=a=b gives the value a=b. File names holding a '=' were
    // already taken above.
    if (const std::size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    if (arg == "--header") {
      o.header = true;
      continue;
    }
    const bool takesValue = arg == "--from" || arg == "--to" || arg == "--method" ||
                            arg == "--period" || arg == "--epoch" || arg == "--width" ||
                            arg == "--noise" || arg == "--plot" || arg == "--jobs" ||
                            arg == "--bootstrap";
    // Checked before a value is looked for, so a misspelt last option is reported as unknown and
    // not as lacking its value.
    if (!takesValue) return fail("unknown option " + NameField(arg));
    std::string value;
    if (inlineValue) {
      // An empty text after '=' counts as the value; the next argument is not taken in its place.
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Taken whatever it looks like, which lets --from -0.5 pass a negative number. The increment
      // keeps the loop from reading the value again as an argument.
      value = args[++i];
    } else {
      return fail(arg + " needs a value");
    }
    if (arg == "--method") {
      if (value == "symmetric") {
        // Both flags are set in each case, so that a later --method fully undoes an earlier one.
        o.symmetric = true;
        o.kvw = false;
      } else if (value == "kvw") {
        o.symmetric = false;
        o.kvw = true;
      } else if (value == "both") {
        o.symmetric = o.kvw = true;
      } else {
        return fail("--method is symmetric, kvw or both, not " + NameField(value));
      }
      continue;
    }
    if (arg == "--plot") {
      if (value.empty()) return fail("--plot needs a directory");
      o.plotDir = value;
      continue;
    }
    if (arg == "--jobs" || arg == "--bootstrap") {
      const std::optional<long long> n = ParseWholeNumber(value);
      const long long least = arg == "--jobs" ? 1 : 0;
      // Zero is allowed for --bootstrap, where it means no resampling, but not for --jobs. The
      // upper bound also keeps the cast to int below within range.
      if (!n || *n < least || *n > 100000) {
        return fail(arg + " needs a whole number of at least " + std::to_string(least) + ", not " +
                    NameField(value));
      }
      (arg == "--jobs" ? o.jobs : o.bootstrap) = static_cast<int>(*n);
      continue;
    }
    // The whole text has to be a number: 0.5d, inf and nan are refused.
    const std::optional<double> number = ParseReal(value);
    if (!number) return fail(arg + " needs a number, not " + NameField(value));
    if (arg == "--from") o.from = number;
    if (arg == "--to") o.to = number;
    if (arg == "--epoch") o.epoch = number;
    if (arg == "--period" || arg == "--width" || arg == "--noise") {
      if (!(*number > 0)) return fail(arg + " needs a positive number, not " + NameField(value));
      if (arg == "--period") o.period = number;
      if (arg == "--width") o.width = number;
      if (arg == "--noise") o.noise = *number;
    }
  }
  // Help skips the checks below, so --help works without a file. A wrong option before or after it
  // has already ended the parse.
  if (o.help) {
    parsed.options = o;
    return parsed;
  }
  // All three or none: TimeFile looks only at the period and then reads epoch and width without a
  // test.
  const bool anyEphemeris = o.period || o.epoch || o.width;
  if (anyEphemeris && !(o.period && o.epoch && o.width)) {
    return fail("--period, --epoch and --width go together");
  }
  // Equal limits pass: the window is then a single instant.
  if (o.from && o.to && *o.from > *o.to) return fail("--from is later than --to");
  if (o.files.empty()) return fail("no file to time");
  parsed.options = o;
  return parsed;
}

// The order of the calls is the order of the output, and one failure marks the whole.
void FileOutput::Append(const FileOutput& more) {
  rows += more.rows;
  messages += more.messages;
  failed = failed || more.failed;
}

// Gives each file a stem no other file has, in the order of the files. For the own stems x, x, x_2
// the result is x, x_3, x_2: the second x finds x_2 reserved and moves on.
std::vector<std::string> PictureStems(const std::vector<std::string>& files) {
  std::vector<std::string> own;
  own.reserve(files.size());
  for (const std::string& path : files) own.push_back(OwnPictureStem(path));
  // Every file's own stem is kept for its first file, so a suffix never
  // takes the name of another file's pictures.
  std::set<std::string> taken(own.begin(), own.end());
  // Own stems already handed out, while taken also holds those still waiting for their first file
  // and the suffixed ones made below.
  std::set<std::string> used;
  std::vector<std::string> stems;
  stems.reserve(files.size());
  for (const std::string& stem : own) {
    // The insertion succeeds only at the first file with this stem, which keeps it unchanged.
    if (used.insert(stem).second) {
      stems.push_back(stem);
      continue;
    }
    std::string unique;
    for (int k = 2;; ++k) {
      unique = stem + "_" + std::to_string(k);
      // The test also reserves the name, so a third file with the same stem gets the next number.
      if (taken.insert(unique).second) break;
    }
    stems.push_back(unique);
  }
  return stems;
}

// Times one file, as a single window without --period and otherwise eclipse by eclipse on up to
// the given number of threads. An empty pictureStem means the file's own stem.
FileOutput TimeFile(const std::string& path, const TimeOptions& options, int threads,
                    const std::string& pictureStem) {
  const std::string stem = pictureStem.empty() ? OwnPictureStem(path) : pictureStem;
  Expected<Observations, std::string> read = ReadObservations(path);
  if (!read) return Unreadable(path, options, read.error());
  const Observations& obs = *read;

  // Needs at least one observation, in order of time, for these to be the limits of the data.
  const double first = obs.t.front();
  const double last = obs.t.back();
  FileOutput out;
  if (!options.period) {
    // Limits given by the user are kept as they are, even beyond the data, and the row prints them
    // so.
    const double from = options.from.value_or(first);
    const double to = options.to.value_or(last);
    return DetermineWindow(path, stem, options, obs, from, to, std::nullopt, std::nullopt);
  }
  // Here the limits are cut to the data: observations from 10 to 20 with --from 5 --to 18 give 10
  // to 18, so that no eclipse is predicted where nothing was observed.
  const double lo = std::max(first, options.from.value_or(first));
  const double hi = std::min(last, options.to.value_or(last));
  const std::vector<timing::EclipseWindow> windows =
      timing::PredictedWindows(lo, hi, *options.period, *options.epoch, *options.width);
  // Without a window there is no cycle to name, so each method gets one row with the range that
  // was searched.
  if (windows.empty()) {
    out.failed = true;
    out.messages = MessagePrefix(path, std::nullopt) + "no predicted minimum within the data\n";
    out.rows = EmptyRows(path, options, lo, hi, "no-data");
    return out;
  }
  // Sized before the threads start: each writes only its own element, which needs no lock, and the
  // results are joined in window order afterwards.
  std::vector<FileOutput> results(windows.size());
  ParallelFor(static_cast<int>(windows.size()), threads, [&](int i) {
    const timing::EclipseWindow& w = windows[i];
    results[i] = DetermineWindow(path, stem, options, obs, w.from, w.to, w.cycle, w.predicted);
  });
  for (const FileOutput& d : results) out.Append(d);
  return out;
}

// Rows go to out and messages to err. Returns 2 before any file is read when the command line or
// the plot directory is unusable, 1 when any determination, file or picture failed, and 0
// otherwise.
int RunSymdiagTime(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedTimeOptions parsed = ParseTimeOptions(args);
  if (!parsed.options) {
    err << kProgram << ": " << parsed.error << "\n"
        << "Try 'symdiag-time --help'.\n";
    return 2;
  }
  const TimeOptions& options = *parsed.options;
  if (options.help) {
    out << kHelp;
    return 0;
  }
  // Done before the header and the work, so a bad directory ends the run at once. One that already
  // exists is no error.
  if (!options.plotDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.plotDir, error);
    if (error) {
      err << kProgram << ": cannot create " << NameField(options.plotDir) << ": " << error.message()
          << "\n";
      return 2;
    }
  }
  if (options.header) out << kCsvHeader << "\r\n";

  const int files = static_cast<int>(options.files.size());
  // Named before any thread starts, so that --jobs gives the same names.
  const std::vector<std::string> stems = PictureStems(options.files);
  // Files get threads first and eclipses share what is left: 8 jobs give 2 files 4 threads each, 3
  // files 2 each, and 20 files 8 at a time with one each. The product never exceeds --jobs.
  const int fileThreads = std::min(options.jobs, files);
  const int eclipseThreads = std::max(1, options.jobs / std::max(1, fileThreads));
  // Each file's output waits until every file before it is printed.
  std::vector<std::optional<FileOutput>> done(files);
  // Guards done, nextToPrint, failed and both streams.
  std::mutex lock;
  int nextToPrint = 0;
  bool failed = false;
  ParallelFor(files, fileThreads, [&](int i) {
    // Runs outside the lock, so that files are really timed side by side and only the printing
    // takes turns.
    FileOutput result = TimeFile(options.files[i], options, eclipseThreads, stems[i]);
    const std::lock_guard<std::mutex> guard(lock);
    done[i] = std::move(result);
    // If files 1 and 2 finish before file 0, they wait in done, and the thread that brings file 0
    // prints all three.
    while (nextToPrint < files && done[nextToPrint]) {
      FileOutput& ready = *done[nextToPrint];
      out << ready.rows;
      // Lets a reader at the other end of a pipe see a file's rows as soon as its turn comes.
      out.flush();
      err << ready.messages;
      failed = failed || ready.failed;
      // Frees the text already printed; nextToPrint moves on, so the emptied place is not looked
      // at again.
      done[nextToPrint].reset();
      ++nextToPrint;
    }
  });
  return failed ? 1 : 0;
}

}  // namespace symdiag::batch
