#include "observations/visibility.h"

#include <algorithm>

#include "observations/reader.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

// The Esc key of the screen, or no input left to answer it with.
bool EndsRun(int key) {
  return key == keys::kEsc || key == keys::kEndOfInput;
}

}  // namespace

// One look at every observation. The faintest visible one is the last
// visible when it is as faint as any, otherwise the first of the faintest
// (as if the search started from the last visible one and moved only to a
// strictly fainter one).
void ComputeVisibility(DiagramState& s) {
  const int n = std::min({s.ObsCount, s.ObsTime.Capacity(), s.ObsMag.Capacity(),
                          s.Deleted.Capacity(), s.InWindow.Capacity()});
  const double* time = s.ObsTime.Raw();
  const double* mag = s.ObsMag.Raw();
  const int* deleted = s.Deleted.Raw();
  int* inWindow = s.InWindow.Raw();
  const double timeStart = s.ViewTimeStart;
  const double timeEnd = s.ViewTimeEnd;
  const double magMin = s.ViewMagMin;
  const double magMax = s.ViewMagMax;
  int visible = 0;
  int last = 0;
  int faintest = 0;
  double faintestMag = 0;
  for (int i = 1; i <= n; ++i) {
    const bool shown = timeStart <= time[i] && time[i] <= timeEnd && magMin <= mag[i] &&
                       mag[i] <= magMax && deleted[i] == 0;
    inWindow[i] = shown ? 1 : 0;
    if (!shown) continue;
    if (visible == 0 || mag[i] > faintestMag) {
      faintest = i;
      faintestMag = mag[i];
    }
    last = i;
    ++visible;
  }
  if (visible > 0) {
    if (faintestMag > mag[last]) {
      s.FaintestIndex = faintest;
      s.FaintestMag = faintestMag;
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
  g.OutTextXY(100, 100, "THERE ARE NO DATA FOR THIS OPTION");
  g.OutTextXY(100, 140, "ALL OBSERVATIONS WILL BE DISPLAYED");
  g.OutTextXY(100, 180, "PRESS ANY KEY TO CONTINUE    Esc - QUIT");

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
