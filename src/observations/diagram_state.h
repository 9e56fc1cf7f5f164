// The shared state of the diagram: the observation table, the view window,
// the modes, the symmetric diagram, the minimum and the results. One struct
// lives for the whole program run. Each member says when it is set:
//   reset per run  - by the run's one reset (ResetRunState in RunDiagram),
//                    by the shell as it hands a run over, or by the reader
//                    for every file it reads;
//   per pass       - anew by every pass (or every cut, every key);
//   kept           - for the program run: left from one run to the next,
//                    read only after what sets it in this run.
// Tables are 1-based and indexed
// only through Table, which refuses an index outside the entries the run
// gave it; the reader sizes them to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"

namespace symdiag {

// The most observations a file may hold: a longer one is refused rather
// than cut (4194304 observations fill about 256 MB of tables).
inline constexpr int kObservationLimit = 4194304;

// The longest texts the strings of the state hold; more is cut.
inline constexpr std::size_t kTitleLength = 25;       // Title
inline constexpr std::size_t kResultTextLength = 25;  // MinimumText, ErrorText

// Memory for the tables, taken zeroed from the system: a table of a long
// light curve costs nothing until its entries are used, and none is
// cleared by hand. Entries made without a value are left as the zeroed
// memory holds them, so only trivial types are kept.
template <typename T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>);
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* memory = std::calloc(n, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
class Table {
 public:
  // No entries until the run sizes the table: the program starts without
  // tables to clear.
  Table() : values_(1) {}
  T& operator[](int i) { return values_[Checked(i)]; }
  const T& operator[](int i) const { return values_[Checked(i)]; }
  // Raw 1-based access for the hot loops: Raw()[i] is entry i for i in 1..Capacity().
  T* Raw() { return values_.data(); }
  const T* Raw() const { return values_.data(); }
  int Capacity() const { return static_cast<int>(values_.size()) - 1; }
  // Entries 1..count, every one 0, in fresh memory; the memory of a larger
  // table is given back.
  void Resize(int count) {
    std::vector<T, ZeroedAllocator<T>>(static_cast<std::size_t>(count < 0 ? 0 : count) + 1)
        .swap(values_);
  }
  // Sets entries 1..count (all of them without a count) to `value`.
  void Fill(const T& value) { Fill(value, Capacity()); }
  void Fill(const T& value, int count) {
    for (int i = 1; i <= count && i <= Capacity(); ++i) values_[i] = value;
  }

 private:
  std::size_t Checked(int i) const {
    if (i < 1 || i > Capacity()) throw std::out_of_range("observation index out of range");
    return static_cast<std::size_t>(i);
  }
  std::vector<T, ZeroedAllocator<T>> values_;
};

struct DiagramState {
  // --- observations and view window ---
  // Reset per run by the reader: the tables sized to the file (every entry
  // 0 but the observations), ObsCount, and the view window over the whole
  // data. Deleted and the view window change with the keys; InWindow, PlotX
  // and PlotY are per pass.
  Table<double> ObsTime;
  Table<double> ObsMag;
  int ObsCount = 0;
  // Flags of one byte (0 or 1): a pass reads them for every observation.
  Table<std::uint8_t> Deleted;
  Table<std::uint8_t> InWindow;
  Table<std::int16_t> PlotX;
  Table<std::int16_t> PlotY;
  double ViewTimeStart = 0;
  double ViewTimeEnd = 0;
  double ViewTimeSpan = 0;
  double ViewMagMin = 0;  // brightest limit, drawn at the top
  double ViewMagMax = 0;  // faintest limit, drawn at the bottom
  // Per pass (the visibility), set by the reader too.
  int FaintestIndex = 1;
  double FaintestMag = 0;
  int VisibleCount = 0;

  // --- run control and screen ---
  // Reset per run: DiagramActive (1; 0 ends the run) and RunResult.
  // KeyLoopFlag per pass: 1 while the pass reads keys, 0 asks for the next.
  int DiagramActive = 0;
  int KeyLoopFlag = 0;
  int RunResult = 100;
  // Set per run as the run opens its screen: MaxX, MaxY, RectSize and the
  // three small images (UnderBoxImage again wherever the cursor is placed).
  // PlotWidth, PlotHeight and EdgeImage per pass; RectX, RectY and
  // MirrorColour reset per run. KeyCode 0 at each pass; the time-band cut
  // reads its keys into it.
  int MaxX = 639;
  int MaxY = 479;
  int PlotWidth = 539;
  int PlotHeight = 386;
  int RectSize = 12;
  int RectX = 51;
  int RectY = 93;
  Image BoxImage;
  Image UnderBoxImage;
  Image BlankImage;
  Image EdgeImage;
  int MirrorColour = 14;
  int KeyCode = 0;

  // --- modes and symmetric diagram ---
  // Reset per run: the modes, SymmetricOn and MagnitudesReversed.
  int F7Mode = 1;
  int F8Mode = 0;
  int SymmetricOn = 0;
  // F6 has negated every ObsMag (toggled by each F6; 0 at the start of a run).
  int MagnitudesReversed = 0;
  // Sized per run by the reader, filled by F3.
  Table<double> MirrorTime;
  Table<double> MirrorMag;
  Table<std::uint8_t> MirrorDeleted;
  Table<std::uint8_t> MirrorShown;
  Table<std::int16_t> MirrorPlotX;
  Table<std::int16_t> MirrorPlotY;
  // Kept: set by F3 and read only while SymmetricOn is 1.
  double AxisTime = 0;
  double F3ViewTimeStart = 0;
  double F3ViewTimeEnd = 0;
  int MirrorFaintIndex = 1;
  // Kept: set by F4 and by every pass until F4 or while a side is open.
  double TrialMinimum = 0;
  // F2's fit of the minimum in the window: its time and 1-sigma error, and
  // whether the reflection still stands there (every move ends that).
  // FineTrialShown: the trial time is shown to 7 decimals (after F2 or a
  // Ctrl+Left/Ctrl+Right move, until the symmetric diagram starts again).
  // AutoFitCurrent and FineTrialShown reset per run; the time and error are
  // kept, read only while AutoFitCurrent is 1.
  int AutoFitCurrent = 0;
  double AutoFitTime = 0;
  double AutoFitError = 0;
  int FineTrialShown = 0;

  // --- minimum and error limits ---
  // Reset per run: the flags of the stages (also dropped together by F5,
  // Alt+F5 and Home). Kept: the times and errors, read only after the F4,
  // PgUp or PgDn of this run that set them.
  int MinimumAccepted = 0;
  int LeftSideOpen = 0;
  int LeftMarkOn = 0;
  int RightSideOpen = 0;
  int RightMarkOn = 0;
  int LeftErrorConfirmed = 0;
  int RightErrorConfirmed = 0;
  double TimeOfMinimum = 0;
  double LeftSideMinimum = 0;
  double RightSideMinimum = 0;
  double LeftSideError = 0;
  double RightSideError = 0;
  // F4 accepted the position an automatic fit (F2) put the reflection at:
  // the record's method is "auto" and MinimumAutoError its 1-sigma error.
  // Both reset per run.
  int MinimumFromAutoFit = 0;
  double MinimumAutoError = 0;

  // --- results ---
  // ResultsShown and ResultsComplete reset per run.
  int ResultsShown = 0;
  // The last F10 of this run passed its test: only then may the results be
  // printed or filed.
  int ResultsComplete = 0;
  // Kept: set by F10, reported only while ResultsComplete is 1.
  double ErrorLimit = 0;
  double FirstObsTime = 0;
  double LastObsTime = 0;
  std::string MinimumText;  // at most 25 characters
  std::string ErrorText;    // at most 25 characters
  // Per pass: the counts of the drawing, which F10 shows and Alt+f files.
  int WindowCount = 0;
  int CountBefore = 0;
  int CountAfter = 0;

  // --- printer channel of the run ---
  // Reset per run: the shell hands each run PrinterOpen = 0, Alt+p opens
  // the channel, and every end of a run closes it.
  int PrinterOpen = 0;
  std::optional<OutputFile> Printer;

  // --- time-band cut ---
  int CutOffset = 0;    // per cut: 0 as each Ctrl+K starts
  int CutLastMove = 0;  // kept for the whole program run

  // --- files and names ---
  // Reset per run by the shell as it hands the run over: FileName,
  // SkipCount (its start-up count, raised by the reader for a title line)
  // and an empty Title (the reader sets it). FileNamePadded and OpenFailure
  // reset per run (OpenFailure set by the reader, or by the shell for a
  // file named on the command line). FluxConverted set by the reader for
  // each file. Kept: the names of the last corrected file (each Ctrl+f).
  std::string FileName;  // the data file of the run, kept whole
  // Alt+f has filed a record in this run: the name is shown padded to the
  // record's 12 characters from then on (reset when a run starts).
  int FileNamePadded = 0;
  std::string Title;  // at most 25 characters
  int SkipCount = 0;
  // Why the data file of the last run could not be opened (file name and the
  // system's message); empty when it opened. The menu shows it.
  std::string OpenFailure;
  std::string CorrectedName;
  std::string CorrectedPath;
  // The file held fluxes, turned into magnitudes as they were read; the
  // diagram says so beside the title.
  int FluxConverted = 0;
};

// Gives every table but ObsTime and ObsMag entries 1..count, all zero: the
// flags, the screen positions and the symmetric diagram's tables.
inline void SizeDerivedTables(DiagramState& s, int count) {
  s.Deleted.Resize(count);
  s.InWindow.Resize(count);
  s.PlotX.Resize(count);
  s.PlotY.Resize(count);
  s.MirrorTime.Resize(count);
  s.MirrorMag.Resize(count);
  s.MirrorDeleted.Resize(count);
  s.MirrorShown.Resize(count);
  s.MirrorPlotX.Resize(count);
  s.MirrorPlotY.Resize(count);
}

// Gives every table entries 1..count, all zero; 0 gives their memory back.
inline void SizeTables(DiagramState& s, int count) {
  s.ObsTime.Resize(count);
  s.ObsMag.Resize(count);
  SizeDerivedTables(s, count);
}

}  // namespace symdiag
