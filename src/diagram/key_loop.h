// The key loop of a pass and the command table that binds every key of the
// diagram to its action: key code (plain or extended) -> condition ->
// action -> whether a new pass follows. The actions of the other subjects
// (symmetric diagram, tools, minimum, results, reports, corrected file)
// plug in here; the ones without a subject of their own live here too:
// Esc, End, F1, Alt+F1 and Alt+F2.
#pragma once

#include <span>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

enum class KeyKind {
  Plain,     // a character code
  Extended,  // a scan code that followed a 0
};

// What follows the action. DispatchKey applies it: the actions themselves
// never ask for a pass, except through their answer in an ActionDecides row.
enum class Redraw {
  No,             // the key loop goes on with the screen as it is
  Yes,            // KeyLoopFlag := 0: a new pass
  ActionDecides,  // a new pass when the action answers true
  RunEnds,        // the run is over (EndRun has ended it)
};

struct Command {
  KeyKind kind;
  int code;
  bool (*condition)(const DiagramState& s);
  // True: the action asks for a new pass; read only in an ActionDecides row.
  bool (*action)(DiagramState& s, Platform& p, int code);
  Redraw redraw;
};

// Every binding of the diagram, in the order they are tried: the first row
// whose key matches and whose condition holds runs.
std::span<const Command> CommandTable();

// The row that a key runs in the current state; nullptr when none does.
const Command* FindCommand(const DiagramState& s, KeyKind kind, int code);

// Runs the action bound to one key, if any, and what its row says follows.
void DispatchKey(DiagramState& s, Platform& p, KeyKind kind, int code);

// Reads and runs keys while KeyLoopFlag is above 0, repainting the mode
// mark before every read. The end of the input ends the run as End does.
void RunKeyLoop(DiagramState& s, Platform& p);

// Esc with the symmetric diagram shown: undoes the latest stage (results,
// left side, right side, minimum, symmetric diagram); a pass follows.
void StepBackOneStage(DiagramState& s);

// End, and Esc on the plain diagram: no more passes, the printer channel
// closed (checked after Esc, unchecked otherwise), graphics left.
void EndRun(DiagramState& s, Platform& p, bool checkPrinter);

}  // namespace symdiag
