#include "diagram/drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "diagram/auto_fit.h"
#include "diagram/geometry.h"
#include "diagram/tools.h"
#include "observations/screen_layout.h"
#include "observations/shown_name.h"
#include "observations/trial_minimum.h"
#include "platform/vector_clones.h"

namespace symdiag {
namespace {

constexpr int kDiscRadius = 2;

// Title, side labels, frame, file name and the key hints (steps 3 to 8).
void DrawFrameAndTexts(const DiagramState& s, const ScreenLayout& l, Graphics& g) {
  if (!s.Title.empty()) g.OutTextXY(l.title.x, l.title.y, s.Title);
  // At the end of the second key-hint line, the one free place of the top
  // rows in every stage: the title's row carries the automatic fit's line
  // on its left and the side labels on its right.
  if (s.FluxConverted == 1) g.OutTextXY(l.fluxMark.x, l.fluxMark.y, "flux->mag");
  if (s.RightMarkOn == 1) g.OutTextXY(l.sideLabel.x, l.sideLabel.y, kRightSideLabel);
  if (s.LeftMarkOn == 1) g.OutTextXY(l.sideLabel.x, l.sideLabel.y, kLeftSideLabel);
  g.Line(l.frameLeft, l.frameTop, l.frameRight, l.frameTop);
  g.OutTextXY(l.fileName.x, l.fileName.y, ShownFileName(s));
  g.Line(l.frameRight, l.frameTop, l.frameRight, l.frameBottom);
  g.Line(l.frameLeft, l.frameBottom, l.frameRight, l.frameBottom);
  g.Line(l.frameLeft, l.frameTop, l.frameLeft, l.frameBottom);
  g.OutTextXY(l.keyHintTop.x, l.keyHintTop.y, kKeyHintTop);
  g.OutTextXY(l.keyHintBottom.x, l.keyHintBottom.y, kKeyHintBottom);
}

void DrawTimeScale(const DiagramState& s, const ScreenLayout& l, Graphics& g) {
  const ScaleTicks ticks = TimeScaleTicks(s);
  for (int k = 0; k < ticks.count; ++k) {
    const int x = ticks.position[k];
    g.Line(x, l.frameBottom, x, l.timeTickEnd);
    g.OutTextXY(x - l.timeLabelBack, l.timeLabelY, TimeLabelText(ticks.value[k]));
  }
}

// The accepted minimum with its yellow marker, and the trial minimum with
// its own marker and time, both below the frame.
void DrawMinimumMarkers(DiagramState& s, const ScreenLayout& l, Graphics& g) {
  if (s.MinimumAccepted == 1) {
    g.OutTextXY(l.minimumLabel.x, l.minimumLabel.y, kMinimumLabel);
    g.OutTextXY(l.minimumText.x, l.minimumText.y, NumberText(s.TimeOfMinimum, 13, 5));
    const int x = TimeToX(s, s.TimeOfMinimum);
    g.SetColor(kMinimumMarkerColour);
    g.Line(x, l.minimumMarkerBottom, x, l.minimumMarkerTop);
    g.SetColor(kDrawColour);
  }
  // While a side is open the trial minimum follows the moved diagram with
  // the index frozen at acceptance.
  if (s.LeftSideOpen == 1) s.TrialMinimum = CurrentTrialMinimum(s);
  if (s.RightSideOpen == 1) s.TrialMinimum = CurrentTrialMinimum(s);
  const int x = TimeToX(s, s.TrialMinimum);
  g.Line(x, l.trialMarkerBottom, x, l.trialMarkerTop);
  g.OutTextXY(x - l.trialTextBack, l.trialTextY, NumberText(s.TrialMinimum, 13, 5));
}

void DrawMagnitudeScale(const DiagramState& s, const ScreenLayout& l, Graphics& g) {
  const ScaleTicks ticks = MagnitudeScaleTicks(s);
  for (int k = 0; k < ticks.count; ++k) {
    const int y = ticks.position[k];
    g.Line(l.frameLeft, y, l.magnitudeTickEnd, y);
    g.OutTextXY(l.magnitudeLabelX, y, MagnitudeLabelText(ticks.value[k]));
  }
}

// The drawing colour and fill style last set, so that a style already in
// force is not set again for each of thousands of discs.
class Pen {
 public:
  explicit Pen(Graphics& g) : g_(g) {}
  void Colour(int colour) {
    if (colour != colour_) g_.SetColor(colour);
    colour_ = colour;
  }
  void Fill(int pattern, int colour) {
    if (pattern != pattern_ || colour != fillColour_) g_.SetFillStyle(pattern, colour);
    pattern_ = pattern;
    fillColour_ = colour;
  }

 private:
  Graphics& g_;
  int colour_ = -1;
  int pattern_ = -1;
  int fillColour_ = -1;
};

// From this many observations on, a pass leaves out the discs that a later
// disc of the same style at the same centre covers: below it, clearing the
// marks would cost more than it saves.
constexpr int kLeaveOutCoveredFrom = 2048;

constexpr std::uint8_t kDrawObservation = 1;
constexpr std::uint8_t kDrawMirrored = 2;

struct PointCounts {
  int window = 0;
  int before = 0;
  int after = 0;
};

// The tables a pass chooses its discs from, read once, and what a point's
// discs depend on: whether the observation is visible, whether its
// mirrored point is shown inside the time range, and whether it counts as
// after the minimum.
struct PassPoints {
  explicit PassPoints(const DiagramState& s)
      : symmetric(s.SymmetricOn == 1),
        inWindow(s.InWindow.Raw()),
        obsTime(s.ObsTime.Raw()),
        plotX(s.PlotX.Raw()),
        plotY(s.PlotY.Raw()),
        mirrorShown(s.MirrorShown.Raw()),
        mirrorTime(s.MirrorTime.Raw()),
        mirrorX(s.MirrorPlotX.Raw()),
        mirrorY(s.MirrorPlotY.Raw()),
        timeOfMinimum(s.TimeOfMinimum),
        start(s.ViewTimeStart),
        end(s.ViewTimeEnd) {}

  bool Observed(int i) const { return inWindow[i] == 1; }
  bool Mirrored(int i) const {
    const double t = mirrorTime[i];
    return (mirrorShown[i] == 1) & (start <= t) & (t <= end);
  }
  int After(int i) const { return ((inWindow[i] == 1) & (obsTime[i] > timeOfMinimum)) ? 1 : 0; }
  // The counts of the results: before and after only with the symmetric diagram.
  PointCounts Counts(int window, int after) const {
    return PointCounts{window, symmetric ? window - after : 0, symmetric ? after : 0};
  }

  bool symmetric;
  const std::uint8_t* inWindow;
  const double* obsTime;
  const std::int16_t* plotX;
  const std::int16_t* plotY;
  const std::uint8_t* mirrorShown;
  const double* mirrorTime;
  const std::int16_t* mirrorX;
  const std::int16_t* mirrorY;
  double timeOfMinimum;
  double start;
  double end;
};

// Which discs of a pass are drawn: for point i, kDrawObservation when
// observation i is visible, kDrawMirrored when its mirrored point is shown
// and in the time range; and the counts of the visible observations. The
// drawing order is observation i's disc before its mirrored point's, so
// that a later point covers an earlier one. The points are mapped first
// (the observations unless `mapped`).
void ChooseDiscs(DiagramState& s, std::uint8_t* draw, int n, int mirrorCount, bool mapped,
                 PointCounts& counts) {
  const PassPoints points(s);
  if (!mapped) MapObservations(s);
  if (points.symmetric) MapMirrorPoints(s);
  int window = 0;
  int after = 0;
  for (int i = 1; i <= n; ++i) {
    const bool mirrored = i <= mirrorCount && points.Mirrored(i);
    const bool observed = points.Observed(i);
    window += observed ? 1 : 0;
    if (points.symmetric) after += points.After(i);
    draw[i] = static_cast<std::uint8_t>((observed ? kDrawObservation : 0) |
                                        (mirrored ? kDrawMirrored : 0));
  }
  counts = points.Counts(window, after);
}

// A pass that leaves out covered discs maps its points this many at a time,
// and goes on with them while they are in the cache.
constexpr int kBlock = 1024;

// The last disc drawn at each centre of the plot area (where every visible
// observation stands), in drawing order: disc 2i is observation i's, 2i + 1
// its mirrored point's, 0 none. Recording is a plain store, later discs
// over earlier ones, with no lookup to wait for.
class LastDiscs {
 public:
  LastDiscs(int width, int height)
      : width_(static_cast<unsigned>(std::max(width, 0))),
        height_(static_cast<unsigned>(std::max(height, 0))),
        area_(width_ * height_),
        last_(static_cast<std::size_t>(area_) + 2, 0) {}
  // Where the disc at (x, y) is recorded: its centre, or a spare entry that
  // is never read for a disc not drawn or drawn outside the area. A loop of
  // these for a block runs in vector instructions.
  std::uint32_t Slot(int x, int y, bool drawn) const {
    const auto column = static_cast<unsigned>(x - ScreenLayout::plotLeft);
    const auto row = static_cast<unsigned>(y - ScreenLayout::plotTop);
    const bool inside = (column < width_) & (row < height_);
    return (inside & drawn) ? row * width_ + column : area_;
  }
  // A disc drawn outside the area, always drawn (there are seldom any).
  bool Outside(int x, int y, bool drawn) const {
    const auto column = static_cast<unsigned>(x - ScreenLayout::plotLeft);
    const auto row = static_cast<unsigned>(y - ScreenLayout::plotTop);
    return drawn & !((column < width_) & (row < height_));
  }
  void Record(std::uint32_t slot, std::uint32_t disc) { last_[slot] = disc; }
  // Marks in `draw` every disc that is the last at its centre.
  void MarkLast(std::uint8_t* draw) const {
    const std::uint32_t* last = last_.data();
    std::uint32_t at = 0;
    // Most of the area holds no disc: eight entries at once skipped.
    for (; at + 8 <= area_; at += 8) {
      std::uint64_t eight[4];
      std::memcpy(eight, last + at, sizeof eight);
      if ((eight[0] | eight[1] | eight[2] | eight[3]) == 0) continue;
      for (std::uint32_t k = at; k < at + 8; ++k) Mark(draw, last[k]);
    }
    for (; at < area_; ++at) Mark(draw, last[at]);
  }

 private:
  static void Mark(std::uint8_t* draw, std::uint32_t disc) {
    if (disc == 0) return;
    draw[disc / 2] |= (disc % 2) != 0 ? kDrawMirrored : kDrawObservation;
  }

  unsigned width_;
  unsigned height_;
  std::uint32_t area_;
  std::vector<std::uint32_t> last_;
};

// From this many discs on (observations and mirrored points), the covered
// ones are found by recording the last disc at each centre; below it by
// marking each centre as it is met.
constexpr int kLastDiscsFrom = 100000;

// ChooseDiscs for a dense curve, with the discs left out that a later disc
// at the same centre covers: every disc has the same radius and writes
// every pixel within it (a hatched one its clear pixels too), so the later
// one writes all pixels of the earlier one again, over whatever was drawn
// between them, and the screen ends up the same. Block by block, each
// mapped, then its slots and counts found (loops without a branch), then
// its discs recorded in drawing order; at the end the last disc at each
// centre is drawn. `draw` holds 0 for 1..n on entry.
SYMDIAG_VECTOR_CLONES
void ChooseUncoveredDiscs(DiagramState& s, std::uint8_t* draw, int n, int mirrorCount, bool mapped,
                          PointCounts& counts) {
  const PassPoints pp(s);
  const bool symmetric = pp.symmetric;
  const std::int16_t* plotX = pp.plotX;
  const std::int16_t* plotY = pp.plotY;
  const std::int16_t* mirrorX = pp.mirrorX;
  const std::int16_t* mirrorY = pp.mirrorY;
  LastDiscs discs(s.PlotWidth + 1, s.PlotHeight + 1);
  std::uint32_t observedSlot[kBlock];
  std::uint32_t mirroredSlot[kBlock];
  int window = 0;
  int after = 0;
  // Every point the mappings take (they stop at their own tables' ends).
  const int points = std::max(n, s.ObsCount);
  for (int first = 1; first <= points; first += kBlock) {
    const int last = std::min(first + kBlock - 1, points);
    if (!mapped) MapObservations(s, first, last);
    if (symmetric) MapMirrorPoints(s, first, last);
    const int top = std::min(last, n);
    // The mirrored points of the block are first..mirrorTop.
    const int mirrorTop = std::max(std::min(top, mirrorCount), first - 1);
    unsigned outside = 0;
    for (int i = first; i <= top; ++i) {
      const bool observed = pp.Observed(i);
      observedSlot[i - first] = discs.Slot(plotX[i], plotY[i], observed);
      outside |= discs.Outside(plotX[i], plotY[i], observed) ? 1u : 0u;
      window += observed ? 1 : 0;
    }
    if (symmetric) {
      for (int i = first; i <= top; ++i) {
        after += pp.After(i);
      }
    }
    for (int i = first; i <= mirrorTop; ++i) {
      const bool mirrored = pp.Mirrored(i);
      mirroredSlot[i - first] = discs.Slot(mirrorX[i], mirrorY[i], mirrored);
      outside |= discs.Outside(mirrorX[i], mirrorY[i], mirrored) ? 1u : 0u;
    }
    for (int i = first; i <= mirrorTop; ++i) {
      const auto disc = 2 * static_cast<std::uint32_t>(i);
      discs.Record(observedSlot[i - first], disc);
      discs.Record(mirroredSlot[i - first], disc + 1);
    }
    for (int i = mirrorTop + 1; i <= top; ++i) {
      discs.Record(observedSlot[i - first], 2 * static_cast<std::uint32_t>(i));
    }
    if (outside == 0) continue;
    for (int i = first; i <= top; ++i) {
      if (discs.Outside(plotX[i], plotY[i], pp.Observed(i))) draw[i] |= kDrawObservation;
    }
    for (int i = first; i <= mirrorTop; ++i) {
      if (discs.Outside(mirrorX[i], mirrorY[i], pp.Mirrored(i))) draw[i] |= kDrawMirrored;
    }
  }
  discs.MarkLast(draw);
  counts = pp.Counts(window, after);
}

// The centres at which a disc was met, one byte each over the plot area
// (where every visible observation stands), and two more: one that is
// always met, the centre of a disc not drawn, and one never met for good,
// the centre of a disc drawn outside the area.
class CentreMarks {
 public:
  CentreMarks(int width, int height)
      : width_(static_cast<unsigned>(std::max(width, 0))),
        height_(static_cast<unsigned>(std::max(height, 0))),
        notDrawn_(width_ * height_),
        outside_(notDrawn_ + 1),
        met_(outside_ + 1, 0) {
    met_[notDrawn_] = 1;
  }
  // Where the marks keep the disc at (x, y), drawn or not: a loop of these
  // for a block runs in vector instructions.
  std::uint32_t Slot(int x, int y, bool drawn) const {
    const auto column = static_cast<unsigned>(x - ScreenLayout::plotLeft);
    const auto row = static_cast<unsigned>(y - ScreenLayout::plotTop);
    const bool inside = (column < width_) & (row < height_);
    const std::uint32_t slot = inside ? row * width_ + column : outside_;
    return drawn ? slot : notDrawn_;
  }
  // Whether the disc in `slot` is the first met there (so it is drawn), and
  // it marks the slot. The mark is a constant, so a lookup never waits for
  // the one before it, even at the same centre.
  bool FirstAt(std::uint32_t slot) {
    const bool met = met_[slot] != 0;
    met_[slot] = 1;
    // Outside the area every drawn disc is drawn (that slot is met only by
    // those, and seldom).
    return !met | (slot == outside_);
  }

 private:
  unsigned width_;
  unsigned height_;
  std::uint32_t notDrawn_;
  std::uint32_t outside_;
  std::vector<std::uint8_t> met_;
};

// ChooseUncoveredDiscs for up to kLastDiscsFrom discs, where clearing and
// reading a whole table of last discs would cost more: blocks from the
// last, each mapped, then its mark slots and counts found (loops without a
// branch), then its points looked up backwards, so that the last disc at a
// centre is the one met first.
SYMDIAG_VECTOR_CLONES
void ChooseUncoveredDiscsByMarks(DiagramState& s, std::uint8_t* draw, int n, int mirrorCount,
                                 bool mapped, PointCounts& counts) {
  const PassPoints pp(s);
  const bool symmetric = pp.symmetric;
  const std::int16_t* plotX = pp.plotX;
  const std::int16_t* plotY = pp.plotY;
  const std::int16_t* mirrorX = pp.mirrorX;
  const std::int16_t* mirrorY = pp.mirrorY;
  CentreMarks marks(s.PlotWidth + 1, s.PlotHeight + 1);
  std::uint32_t observedSlot[kBlock];
  std::uint32_t mirroredSlot[kBlock];
  int window = 0;
  int after = 0;
  // Every point the mappings take (they stop at their own tables' ends).
  const int points = std::max(n, s.ObsCount);
  for (int last = points; last >= 1; last -= kBlock) {
    const int first = std::max(last - kBlock + 1, 1);
    if (!mapped) MapObservations(s, first, last);
    if (symmetric) MapMirrorPoints(s, first, last);
    const int top = std::min(last, n);
    // The mirrored points of the block are first..mirrorTop.
    const int mirrorTop = std::max(std::min(top, mirrorCount), first - 1);
    for (int i = first; i <= top; ++i) {
      const bool observed = pp.Observed(i);
      observedSlot[i - first] = marks.Slot(plotX[i], plotY[i], observed);
      window += observed ? 1 : 0;
    }
    if (symmetric) {
      for (int i = first; i <= top; ++i) {
        after += pp.After(i);
      }
    }
    for (int i = first; i <= mirrorTop; ++i) {
      const bool mirrored = pp.Mirrored(i);
      mirroredSlot[i - first] = marks.Slot(mirrorX[i], mirrorY[i], mirrored);
    }
    for (int i = top; i > mirrorTop; --i) {
      draw[i] = marks.FirstAt(observedSlot[i - first]) ? kDrawObservation : 0;
    }
    for (int i = mirrorTop; i >= first; --i) {
      const bool mirrored = marks.FirstAt(mirroredSlot[i - first]);
      const bool observed = marks.FirstAt(observedSlot[i - first]);
      draw[i] = static_cast<std::uint8_t>((observed ? kDrawObservation : 0) |
                                          (mirrored ? kDrawMirrored : 0));
    }
  }
  counts = pp.Counts(window, after);
}

// Observations as solid discs, the symmetric diagram's points as hatched
// ones, mapped first (the observations unless `mapped`). With the trace on
// every disc is drawn, so that the log shows them all.
void DrawPoints(DiagramState& s, Graphics& g, bool mapped) {
  Pen pen(g);
  pen.Colour(s.MirrorColour);
  const int mirrorColour = s.MirrorColour;
  const int n = std::min({s.ObsCount, s.InWindow.Capacity(), s.ObsTime.Capacity(),
                          s.PlotX.Capacity(), s.PlotY.Capacity()});
  const int mirrorCount = s.SymmetricOn != 1
                              ? 0
                              : std::min({n, s.MirrorShown.Capacity(), s.MirrorTime.Capacity(),
                                          s.MirrorPlotX.Capacity(), s.MirrorPlotY.Capacity()});
  const bool leaveOut = !g.Tracing() && n >= kLeaveOutCoveredFrom;
  PointCounts counts;
  // Entries 1..n are all written (or cleared first); eight more of 0 let
  // the drawing loop below read whole words past the end.
  const std::size_t flags = static_cast<std::size_t>(std::max(n, 0)) + 1;
  const std::unique_ptr<std::uint8_t[]> draw(new std::uint8_t[flags + 8]);
  std::memset(draw.get(), 0, 1);
  std::memset(draw.get() + flags, 0, 8);
  if (leaveOut && n + mirrorCount >= kLastDiscsFrom) {
    std::memset(draw.get(), 0, flags);
    ChooseUncoveredDiscs(s, draw.get(), n, mirrorCount, mapped, counts);
  } else if (leaveOut) {
    ChooseUncoveredDiscsByMarks(s, draw.get(), n, mirrorCount, mapped, counts);
  } else {
    ChooseDiscs(s, draw.get(), n, mirrorCount, mapped, counts);
  }
  const std::int16_t* plotX = s.PlotX.Raw();
  const std::int16_t* plotY = s.PlotY.Raw();
  const std::int16_t* mirrorX = s.MirrorPlotX.Raw();
  const std::int16_t* mirrorY = s.MirrorPlotY.Raw();
  for (int i = 1; i <= n; ++i) {
    // Most points of a dense curve are covered: eight at a time skipped.
    std::uint64_t eight;
    std::memcpy(&eight, draw.get() + i, sizeof eight);
    if (eight == 0) {
      i += 7;
      continue;
    }
    const std::uint8_t which = draw[static_cast<std::size_t>(i)];
    if (which == 0) continue;
    if ((which & kDrawObservation) != 0) {
      pen.Colour(kDrawColour);
      pen.Fill(kSolidFill, kDrawColour);
      g.PieSlice(plotX[i], plotY[i], 0, 360, kDiscRadius);
    }
    if ((which & kDrawMirrored) != 0) {
      pen.Colour(mirrorColour);
      pen.Fill(kHatchFill, mirrorColour);
      g.PieSlice(mirrorX[i], mirrorY[i], 0, 360, kDiscRadius);
    }
  }
  s.WindowCount = counts.window;
  s.CountBefore = counts.before;
  s.CountAfter = counts.after;
}

}  // namespace

void DrawDiagram(DiagramState& s, Platform& p) {
  DrawDiagram(s, p, false);
}

void DrawDiagram(DiagramState& s, Platform& p, bool observationsMapped) {
  Graphics& g = p.Gfx();
  const ScreenLayout layout = ScreenLayoutOf(s);
  SetPlotSize(s);
  g.SetBkColor(1);
  DrawFrameAndTexts(s, layout, g);
  // The cut line of the time-band tool is this edge, taken before the ticks.
  s.EdgeImage = g.GetImage(layout.frameLeft, layout.frameTop, layout.frameLeft, layout.frameBottom);
  DrawTimeScale(s, layout, g);
  // Until F4 the trial minimum is the current axis of reflection.
  if (s.SymmetricOn == 1 && s.MinimumAccepted == 0) s.TrialMinimum = CurrentTrialMinimum(s);
  if (s.SymmetricOn == 1) DrawMinimumMarkers(s, layout, g);
  DrawFineTrialLine(s, g);
  DrawMagnitudeScale(s, layout, g);
  DrawPoints(s, g, observationsMapped);
  g.SetColor(kDrawColour);
  s.KeyCode = 0;
  s.KeyLoopFlag = 1;
  PlaceRectangleCursor(s, p);
}

void ShowModeMark(const DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  const ScreenLayout l = ScreenLayoutOf(s);
  g.PutImage(l.modeMark.x, l.modeMark.y, s.BlankImage, PutMode::NormalPut);
  g.PutImage(l.modeMarkSecondX, l.modeMark.y, s.BlankImage, PutMode::NormalPut);
  if (s.MinimumAccepted != 0 || s.ResultsShown != 0 || s.SymmetricOn != 0) return;
  if (s.F7Mode == 1) g.OutTextXY(l.modeText.x, l.modeText.y, "F7");
  if (s.F8Mode == 1) g.OutTextXY(l.modeText.x, l.modeText.y, "F8");
  if (s.F7Mode == 0 && s.F8Mode == 0) {
    g.PutImage(l.modeMark.x, l.modeMark.y, s.BoxImage, PutMode::NormalPut);
  }
}

}  // namespace symdiag
