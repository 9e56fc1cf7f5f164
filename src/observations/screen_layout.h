// Where everything stands on the graphics screen, for a screen of a given
// size: the diagram's frame and plot area, its texts, scales, markers and
// mode mark, the texts drawn over it, the help screen, the results screen
// and the no-data screen. Every file that draws or hit-tests takes its
// positions from here, so that a position is decided once. Kept with the
// state (below the diagram and the results, which both draw) and computed
// from MaxX and MaxY.
#pragma once

#include <cstddef>

#include "observations/diagram_state.h"

namespace symdiag {

// A number drawn on the screen is cut at this many characters.
inline constexpr std::size_t kNumberTextLength = 20;

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

struct ScreenLayout {
  // --- the diagram screen ---
  // The frame's left and top edges and the plot area's top-left corner
  // stand still at every screen size; as constants, the loops over every
  // point fold them in.
  static constexpr int frameLeft = 50;
  static constexpr int frameTop = 45;
  static constexpr int plotLeft = 80;
  static constexpr int plotTop = 60;
  int frameRight = 0;   // MaxX - 5
  int frameBottom = 0;  // MaxY - 18
  // The plot area: the window's time range spans plotLeft..plotLeft +
  // plotWidth, its magnitude range plotTop..plotTop + plotHeight. Its right
  // end is also the right limit of the rectangle cursor and the cut line.
  int plotRight = 0;   // MaxX - 20
  int plotWidth = 0;   // plotRight - plotLeft
  int plotHeight = 0;  // frameBottom - frameTop - 30

  // The rows above the frame: two key-hint lines, then the title's row.
  ScreenPoint keyHintTop{0, 0};
  ScreenPoint keyHintBottom{0, 15};
  // "flux->mag", at the end of the second key-hint line.
  ScreenPoint fluxMark;  // (MaxX - 150, 15)
  // The automatic fit's line, on the left of the title's row.
  ScreenPoint fineTrial{0, 29};
  ScreenPoint title;      // (MaxX / 2 - 60, 30)
  ScreenPoint sideLabel;  // (MaxX - 160, 30)
  // The accepted minimum, just above the frame.
  ScreenPoint minimumLabel{80, 37};
  ScreenPoint minimumText{140, 37};
  // Where the rectangle cursor stands when a run starts: at the frame's
  // left edge, below the plot's top.
  static constexpr ScreenPoint cursorStart{51, 93};
  // The file name, inside the frame's top right corner (on the results
  // screen too).
  ScreenPoint fileName;  // (MaxX - 100, 50)

  // The magnitude scale: ticks from the frame's left edge to
  // magnitudeTickEnd, labels at the screen's left edge. A lowest tick below
  // lowestMagnitudeTick goes to the frame's bottom.
  int magnitudeTickEnd = 58;
  int magnitudeLabelX = 0;
  int lowestMagnitudeTick = 0;  // MaxY - 28
  // The time scale below the frame: ticks from the frame's bottom down to
  // timeTickEnd, each label starting timeLabelBack to the left of its tick.
  int timeTickEnd = 0;  // MaxY - 10
  int timeLabelBack = 30;
  int timeLabelY = 0;  // MaxY - 8

  // The markers below the frame: the accepted minimum's, and the trial
  // minimum's with its time starting trialTextBack to the left of it.
  int minimumMarkerTop = 0;     // MaxY - 28
  int minimumMarkerBottom = 0;  // MaxY - 6
  int trialMarkerTop = 0;       // MaxY - 23
  int trialMarkerBottom = 0;    // MaxY - 8
  int trialTextBack = 70;
  int trialTextY = 0;  // MaxY - 28

  // The mode mark in the bottom-left corner: two blank patches side by
  // side, the first of them the place of the rectangle mode's square, and
  // the text "F7" or "F8".
  ScreenPoint modeMark;  // (0, MaxY - 11)
  int modeMarkSecondX = 11;
  ScreenPoint modeText;  // (1, MaxY - 10)

  // The values of the one observation under the cursor, in the top right:
  // a heading, then rows valuesRowStep apart.
  ScreenPoint valuesHeading;  // (MaxX - 100, 60)
  ScreenPoint valuesFirst;    // (MaxX - 150, 75)
  int valuesRowStep = 15;

  // An accepted side's minimum and error: labels and values.
  int sideTextLabelX = 100;
  int sideTextValueX = 250;
  int sideMinimumY = 120;
  int sideErrorY = 140;

  // --- the help screen ---
  ScreenPoint helpTitle{220, 40};
  // Line k, counted from 1, at row helpRowBase + helpRowStep * k.
  int helpLineX = 40;
  int helpRowBase = 50;
  int helpRowStep = 15;
  ScreenPoint helpPrompt{200, 450};

  // --- the results screen ---
  int resultsLabelX = 100;
  int resultsValueX = 250;
  // The three counts side by side, resultsCountStep apart.
  int resultsCountsY = 50;
  int resultsCountStep = 50;
  int resultsMinimumY = 100;
  int resultsErrorY = 120;
  int resultsFirstY = 140;
  int resultsLastY = 160;
  // The key lines, resultsKeyStep apart.
  ScreenPoint resultsKeys{250, 360};
  int resultsKeyStep = 20;
  // What the keys of the results screen report.
  ScreenPoint printedText{250, 280};
  ScreenPoint filedText{250, 300};
  ScreenPoint correctedText{250, 320};

  // --- the no-data screen ---
  // Its lines, noDataRowStep apart.
  ScreenPoint noDataFirst{100, 100};
  int noDataRowStep = 40;
};

// The layout of a screen whose last column is maxX and last row maxY.
constexpr ScreenLayout ScreenLayoutFor(int maxX, int maxY) {
  ScreenLayout l;
  l.frameRight = maxX - 5;
  l.frameBottom = maxY - 18;
  l.plotRight = maxX - 20;
  l.plotWidth = l.plotRight - ScreenLayout::plotLeft;
  l.plotHeight = l.frameBottom - ScreenLayout::frameTop - 30;
  l.fluxMark = {maxX - 150, l.keyHintBottom.y};
  l.title = {maxX / 2 - 60, 30};
  l.sideLabel = {maxX - 160, l.title.y};
  l.fileName = {maxX - 100, 50};
  l.lowestMagnitudeTick = maxY - 28;
  l.timeTickEnd = maxY - 10;
  l.timeLabelY = maxY - 8;
  l.minimumMarkerTop = maxY - 28;
  l.minimumMarkerBottom = maxY - 6;
  l.trialMarkerTop = maxY - 23;
  l.trialMarkerBottom = maxY - 8;
  l.trialTextY = maxY - 28;
  l.modeMark = {0, maxY - 11};
  l.modeText = {1, maxY - 10};
  l.valuesHeading = {maxX - 100, 60};
  l.valuesFirst = {maxX - 150, 75};
  return l;
}

// The layout of the screen the state's run has (MaxX, MaxY).
inline ScreenLayout ScreenLayoutOf(const DiagramState& s) {
  return ScreenLayoutFor(s.MaxX, s.MaxY);
}

}  // namespace symdiag
