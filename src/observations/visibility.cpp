#include "observations/visibility.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "observations/reader.h"
#include "observations/screen_layout.h"
#include "platform/keys.h"
#include "platform/vector_clones.h"

namespace symdiag {
namespace {

// The Esc key of the screen, or no input left to answer it with.
bool EndsRun(int key) {
  return key == keys::kEsc || key == keys::kEndOfInput;
}

// The first visible observation of magnitude `m` (there is one): eight
// magnitudes compared at a time, as the faintest often lies mid-curve.
SYMDIAG_VECTOR_CLONES
int FirstVisibleAt(const double* mag, const std::uint8_t* inWindow, int n, double m) {
  int i = 1;
  for (; i + 7 <= n; i += 8) {
    bool any = false;
    for (int k = i; k < i + 8; ++k) any |= mag[k] == m;
    if (!any) continue;
    for (int k = i; k < i + 8; ++k) {
      if (inWindow[k] == 1 && mag[k] == m) return k;
    }
  }
  while (inWindow[i] != 1 || !(mag[i] == m)) ++i;
  return i;
}

}  // namespace

void ComputeVisibility(DiagramState& s) {
  ComputeVisibility(s, nullptr);
}

// One look at every observation for the flags, the count and the faintest
// visible magnitude, without a branch on what it finds (a loop the compiler
// turns into vector instructions); then the last visible observation and,
// only when it is not as faint as any, the first of the faintest. That is
// the classic choice: as if the search started from the last visible one
// and moved only to a strictly fainter one.
SYMDIAG_VECTOR_CLONES
void ComputeVisibility(DiagramState& s, const std::function<void(int, int)>& afterBlock) {
  const int n = std::min({s.ObsCount, s.ObsTime.Capacity(), s.ObsMag.Capacity(),
                          s.Deleted.Capacity(), s.InWindow.Capacity()});
  const double* time = s.ObsTime.Raw();
  const double* mag = s.ObsMag.Raw();
  const std::uint8_t* deleted = s.Deleted.Raw();
  std::uint8_t* inWindow = s.InWindow.Raw();
  const double timeStart = s.ViewTimeStart;
  const double timeEnd = s.ViewTimeEnd;
  const double magMin = s.ViewMagMin;
  const double magMax = s.ViewMagMax;
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  int visible = 0;
  double faintestMag = kNone;
  const int block = afterBlock ? kVisibilityBlock : std::max(n, 1);
  for (int first = 1; first <= n; first += block) {
    const int last = std::min(first + block - 1, n);
#if !defined(__clang__)
    // (clang cannot turn this maximum into vector instructions and would
    // warn; it runs the loop as it is.)
#pragma omp simd reduction(+ : visible) reduction(max : faintestMag)
#endif
    for (int i = first; i <= last; ++i) {
      const double t = time[i];
      const double m = mag[i];
      const bool shown =
          (timeStart <= t) & (t <= timeEnd) & (magMin <= m) & (m <= magMax) & (deleted[i] == 0);
      inWindow[i] = shown ? 1 : 0;
      visible += shown ? 1 : 0;
      // No magnitude that is not a number is visible.
      const double candidate = shown ? m : kNone;
      faintestMag = candidate > faintestMag ? candidate : faintestMag;
    }
    if (afterBlock) afterBlock(first, last);
  }
  if (visible > 0) {
    int last = n;
    while (inWindow[last] != 1) --last;
    if (faintestMag > mag[last]) {
      int faintest = FirstVisibleAt(mag, inWindow, n, faintestMag);
      s.FaintestIndex = faintest;
      s.FaintestMag = mag[faintest];
    } else {
      s.FaintestIndex = last;
      s.FaintestMag = mag[last];
    }
  }
  s.ViewTimeSpan = s.ViewTimeEnd - s.ViewTimeStart;
  s.VisibleCount = visible;
}

bool UnderRectangleCursor(const DiagramState& s, int i) {
  const int x = s.PlotX[i];
  const int y = s.PlotY[i];
  return s.RectX <= x && x <= s.RectX + s.RectSize && s.RectY <= y && y <= s.RectY + s.RectSize;
}

void ShowNoDataScreen(DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  g.ClearDevice();
  const ScreenLayout l = ScreenLayoutOf(s);
  const int x = l.noDataFirst.x;
  const int y = l.noDataFirst.y;
  g.OutTextXY(x, y, "THERE ARE NO DATA FOR THIS OPTION");
  g.OutTextXY(x, y + l.noDataRowStep, "ALL OBSERVATIONS WILL BE DISPLAYED");
  g.OutTextXY(x, y + 2 * l.noDataRowStep, "PRESS ANY KEY TO CONTINUE    Esc - QUIT");

  int key = p.ReadKey();
  if (key == keys::kExtended) {
    // Its scan code must not reach the key loop.
    const int scanCode = p.ReadKey();
    if (scanCode == keys::kEndOfInput) key = keys::kEndOfInput;
  }
  if (EndsRun(key)) {
    s.DiagramActive = 0;
    s.KeyLoopFlag = 0;
    return;
  }

  s.InWindow.Fill(1, s.ObsCount);
  g.ClearDevice();
  SetWholeDataView(s);
}

}  // namespace symdiag
