#include "diagram/help.h"

#include "platform/keys.h"

namespace symdiag {
namespace {

// Line k of the list, counted from 1, stands at row 50 + 15k.
int HelpRow(std::size_t k) {
  return 50 + 15 * static_cast<int>(k);
}

}  // namespace

void ShowHelp(DiagramState& /*s*/, Platform& p) {
  Graphics& g = p.Gfx();
  g.OutTextXY(220, 40, kHelpTitle);
  for (std::size_t k = 1; k <= kHelpLines.size(); ++k) {
    g.OutTextXY(40, HelpRow(k), kHelpLines[k - 1]);
  }
  // The added keys go on in the free rows below the classic ones.
  for (std::size_t k = 1; k <= kHelpAddedLines.size(); ++k) {
    g.OutTextXY(40, HelpRow(kHelpLines.size() + k), kHelpAddedLines[k - 1]);
  }
  g.OutTextXY(200, 450, kHelpPrompt);
  // The key only closes the screen; an extended key is taken whole so that
  // its scan code does not reach the key loop.
  if (p.ReadKey() == keys::kExtended) p.ReadKey();
}

}  // namespace symdiag
