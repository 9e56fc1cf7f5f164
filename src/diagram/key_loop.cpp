#include "diagram/key_loop.h"

#include <array>

#include "diagram/auto_fit.h"
#include "diagram/drawing.h"
#include "diagram/help.h"
#include "diagram/symmetric.h"
#include "diagram/tools.h"
#include "platform/keys.h"
#include "results/corrected_file.h"
#include "results/minimum.h"
#include "results/report.h"
#include "results/results_screen.h"

namespace symdiag {
namespace {

using keys::kAltF;
using keys::kAltF1;
using keys::kAltF2;
using keys::kAltF5;
using keys::kAltN;
using keys::kAltP;
using keys::kCtrlF;
using keys::kCtrlK;
using keys::kDel;
using keys::kDown;
using keys::kEnd;
using keys::kEsc;
using keys::kF1;
using keys::kF10;
using keys::kF3;
using keys::kF4;
using keys::kF5;
using keys::kF6;
using keys::kF7;
using keys::kF8;
using keys::kF9;
using keys::kHome;
using keys::kLeft;
using keys::kPgDn;
using keys::kPgUp;
using keys::kRight;
using keys::kUp;

constexpr KeyKind kPlain = KeyKind::Plain;
constexpr KeyKind kExt = KeyKind::Extended;

// --- conditions ---
bool Always(const DiagramState&) {
  return true;
}
bool SymmetricShown(const DiagramState& s) {
  return s.SymmetricOn == 1;
}
bool SymmetricHidden(const DiagramState& s) {
  return s.SymmetricOn == 0;
}
bool BothSidesClosed(const DiagramState& s) {
  return s.SymmetricOn == 1 && s.LeftSideOpen == 0 && s.RightSideOpen == 0;
}
// A side takes its limit while it is open with its mark shown and the
// results are not on the screen.
bool LeftSideConfirmable(const DiagramState& s) {
  return s.LeftSideOpen == 1 && s.LeftMarkOn == 1 && s.ResultsShown == 0;
}
bool RightSideConfirmable(const DiagramState& s) {
  return s.RightSideOpen == 1 && s.RightMarkOn == 1 && s.ResultsShown == 0;
}

// --- the actions: the others' by their own names, through adapters to the
// one signature of the table, and the ones of this subject. An action that
// decides for itself answers whether a pass follows; for the others the
// adapter answers false and the row's column decides. ---
template <void (*Action)(DiagramState&)>
bool OnState(DiagramState& s, Platform&, int) {
  Action(s);
  return false;
}
template <void (*Action)(DiagramState&, Platform&)>
bool OnScreen(DiagramState& s, Platform& p, int) {
  Action(s, p);
  return false;
}
template <bool (*Action)(DiagramState&, Platform&)>
bool Deciding(DiagramState& s, Platform& p, int) {
  return Action(s, p);
}
template <void (*Action)(DiagramState&, int)>
bool OnKey(DiagramState& s, Platform&, int scanCode) {
  Action(s, scanCode);
  return false;
}
bool Nothing(DiagramState&, Platform&, int) {
  return false;
}
bool EndAfterEsc(DiagramState& s, Platform& p, int) {
  EndRun(s, p, true);
  return false;
}
bool EndAfterEnd(DiagramState& s, Platform& p, int) {
  EndRun(s, p, false);
  return false;
}
bool RefusedCut(DiagramState&, Platform& p, int) {
  p.Tone(kToneHz, kShortToneMs);
  return false;
}
bool Help(DiagramState& s, Platform& p, int) {
  p.Gfx().ClearDevice();
  ShowHelp(s, p);
  return false;
}

// Key, condition, action, what follows. A key and state without a row do
// nothing; the rows of one key have conditions that exclude each other.
constexpr auto kCommands = std::to_array<Command>({
    {kPlain, kEsc, SymmetricShown, OnState<StepBackOneStage>, Redraw::Yes},
    {kPlain, kEsc, SymmetricHidden, EndAfterEsc, Redraw::RunEnds},
    {kPlain, kCtrlF, Always, OnScreen<WriteCorrectedData>, Redraw::No},
    {kPlain, kCtrlK, SymmetricShown, RefusedCut, Redraw::No},
    // The cut reads its own keys; whichever ends it, the pass follows.
    {kPlain, kCtrlK, SymmetricHidden, OnScreen<CutTimeBand>, Redraw::Yes},
    {kExt, kEnd, Always, EndAfterEnd, Redraw::RunEnds},
    {kExt, kAltN, Always, Deciding<ShowObservationValues>, Redraw::ActionDecides},
    {kExt, kAltF, ResultsReportable, OnScreen<AppendResults>, Redraw::No},
    {kExt, kAltP, ResultsReportable, OnScreen<PrintResults>, Redraw::No},
    {kExt, kF9, SymmetricShown, OnState<SwitchMirrorColour>, Redraw::Yes},
    {kExt, kF10, Always, OnScreen<ShowResults>, Redraw::No},
    {kExt, kPgUp, LeftSideConfirmable, OnScreen<ConfirmLeftSide>, Redraw::No},
    {kExt, kPgDn, RightSideConfirmable, OnScreen<ConfirmRightSide>, Redraw::No},
    {kExt, kF3, SymmetricHidden, OnState<AddSymmetricDiagram>, Redraw::Yes},
    {kExt, kF4, BothSidesClosed, OnState<AcceptMinimum>, Redraw::Yes},
    {kExt, kF6, SymmetricHidden, OnState<ReverseMainDiagram>, Redraw::Yes},
    {kExt, kF7, Always, OnState<ToggleF7Mode>, Redraw::No},
    {kExt, kF8, Always, OnState<ToggleF8Mode>, Redraw::No},
    {kExt, kLeft, SymmetricShown, OnKey<MoveSymmetricDiagram>, Redraw::Yes},
    {kExt, kRight, SymmetricShown, OnKey<MoveSymmetricDiagram>, Redraw::Yes},
    {kExt, kLeft, SymmetricHidden, ArrowOnPlainDiagram, Redraw::ActionDecides},
    {kExt, kRight, SymmetricHidden, ArrowOnPlainDiagram, Redraw::ActionDecides},
    {kExt, kUp, SymmetricShown, Nothing, Redraw::No},
    {kExt, kDown, SymmetricShown, Nothing, Redraw::No},
    {kExt, kUp, SymmetricHidden, ArrowOnPlainDiagram, Redraw::ActionDecides},
    {kExt, kDown, SymmetricHidden, ArrowOnPlainDiagram, Redraw::ActionDecides},
    {kExt, kF1, Always, Help, Redraw::Yes},
    {kExt, kDel, Always, OnState<DeleteInsideRectangle>, Redraw::Yes},
    {kExt, kF5, Always, OnState<BackBeforeSymmetric>, Redraw::Yes},
    {kExt, kAltF5, Always, OnState<BackAndRestoreDeleted>, Redraw::Yes},
    {kExt, kHome, Always, OnState<StartFromBeginning>, Redraw::Yes},
    {kExt, kAltF1, Always, Nothing, Redraw::Yes},
    {kExt, kAltF2, Always, Nothing, Redraw::Yes},
    // Keys the classic table leaves free: zooming in on one eclipse of a
    // long light curve. With the symmetric diagram shown they do nothing.
    {kPlain, keys::kPlus, SymmetricHidden, OnState<ZoomInAtCursor>, Redraw::Yes},
    {kPlain, keys::kMinus, SymmetricHidden, OnState<ZoomOut>, Redraw::Yes},
    {kPlain, keys::kAsterisk, SymmetricHidden, OnState<FitMagnitudesToTimeWindow>, Redraw::Yes},
    // Keys beyond the classic table: the automatic minimum and fine moves.
    {kExt, keys::kF2, BothSidesClosed, Deciding<FitMinimumInWindow>, Redraw::ActionDecides},
    {kExt, keys::kCtrlLeft, SymmetricShown, OnKey<MoveSymmetricFinely>, Redraw::Yes},
    {kExt, keys::kCtrlRight, SymmetricShown, OnKey<MoveSymmetricFinely>, Redraw::Yes},
});

}  // namespace

std::span<const Command> CommandTable() {
  return kCommands;
}

const Command* FindCommand(const DiagramState& s, KeyKind kind, int code) {
  for (const Command& row : kCommands) {
    if (row.kind == kind && row.code == code && row.condition(s)) return &row;
  }
  return nullptr;
}

void DispatchKey(DiagramState& s, Platform& p, KeyKind kind, int code) {
  const Command* row = FindCommand(s, kind, code);
  if (row == nullptr) return;
  const bool asksForPass = row->action(s, p, code);
  switch (row->redraw) {
    case Redraw::Yes:
      s.KeyLoopFlag = 0;
      break;
    case Redraw::ActionDecides:
      if (asksForPass) s.KeyLoopFlag = 0;
      break;
    case Redraw::No:
    case Redraw::RunEnds:
      break;
  }
}

void RunKeyLoop(DiagramState& s, Platform& p) {
  while (s.KeyLoopFlag > 0) {
    ShowModeMark(s, p);
    int code = p.ReadKey();
    KeyKind kind = KeyKind::Plain;
    if (code == keys::kExtended) {
      code = p.ReadKey();
      kind = KeyKind::Extended;
    }
    // With the input gone no key can come any more: leave as End does.
    if (code == keys::kEndOfInput) {
      EndRun(s, p, false);
      return;
    }
    DispatchKey(s, p, kind, code);
  }
}

void StepBackOneStage(DiagramState& s) {
  if (s.ResultsShown == 1) {
    s.ResultsShown = 0;
  } else if (s.LeftSideOpen == 1) {
    s.LeftSideOpen = 0;
    s.LeftErrorConfirmed = 0;
    s.LeftMarkOn = 0;
  } else if (s.RightSideOpen == 1) {
    s.RightSideOpen = 0;
    s.RightErrorConfirmed = 0;
    s.RightMarkOn = 0;
  } else if (s.MinimumAccepted == 1) {
    s.MinimumAccepted = 0;
  } else {
    s.SymmetricOn = 0;
  }
}

void EndRun(DiagramState& s, Platform& p, bool checkPrinter) {
  s.KeyLoopFlag = 0;
  s.DiagramActive = 0;
  s.ResultsShown = 0;
  ClosePrinter(s, checkPrinter);
  p.CloseGraph();
}

}  // namespace symdiag
