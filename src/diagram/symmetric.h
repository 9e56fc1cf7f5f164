// The symmetric diagram: F3 reflects the curve about the faintest visible
// observation, Left and Right slide the reflection (Ctrl+Left and Ctrl+Right
// by a tenth of their step), F9 recolours it, F6
// turns the main diagram upside down, and F5, Alt+F5 and Home start again
// at three depths. The key loop checks each key's condition and asks for
// the new pass that follows each of them; these actions assume it holds.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

void AddSymmetricDiagram(DiagramState& s);                 // F3
void MoveSymmetricDiagram(DiagramState& s, int scanCode);  // Left (75), Right (77)
void SwitchMirrorColour(DiagramState& s);                  // F9
void ReverseMainDiagram(DiagramState& s);                  // F6
void BackBeforeSymmetric(DiagramState& s);                 // F5
void BackAndRestoreDeleted(DiagramState& s);               // Alt+F5
void StartFromBeginning(DiagramState& s);                  // Home

// Ctrl+Left (115), Ctrl+Right (116): a tenth of the step of Left or Right.
void MoveSymmetricFinely(DiagramState& s, int scanCode);
// Slides the reflection so that the trial minimum is `trialMinimum` (F2).
void MoveSymmetricTo(DiagramState& s, double trialMinimum);

// Every stage of a determination dropped at once: the symmetric diagram,
// the minimum, both sides with their marks and limits, the results screen
// and F2's fit. F5, Alt+F5 and Home drop them; every run starts without them.
void DropDeterminationStages(DiagramState& s);

}  // namespace symdiag
