#include "observations/visibility.h"

#include "observations/reader.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

bool InsideView(const DiagramState& s, int i) {
  const double time = s.ObsTime[i];
  const double mag = s.ObsMag[i];
  return s.ViewTimeStart <= time && time <= s.ViewTimeEnd && s.ViewMagMin <= mag &&
         mag <= s.ViewMagMax && s.Deleted[i] == 0;
}

// Starts from the last visible observation and moves only to a strictly
// fainter one, so among equal faintest the last visible one wins when it is
// one of them, otherwise the first of them.
void FindFaintestVisible(DiagramState& s) {
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] == 1 && s.ObsMag[i] > s.FaintestMag) {
      s.FaintestIndex = i;
      s.FaintestMag = s.ObsMag[i];
    }
  }
}

// The Esc key of the screen, or no input left to answer it with.
bool EndsRun(int key) {
  return key == keys::kEsc || key == keys::kEndOfInput;
}

}  // namespace

void ComputeVisibility(DiagramState& s) {
  int visible = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    const int shown = InsideView(s, i) ? 1 : 0;
    s.InWindow[i] = shown;
    if (shown == 1) {
      s.FaintestIndex = i;
      s.FaintestMag = s.ObsMag[i];
      ++visible;
    }
  }
  s.ViewTimeSpan = s.ViewTimeEnd - s.ViewTimeStart;
  FindFaintestVisible(s);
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
