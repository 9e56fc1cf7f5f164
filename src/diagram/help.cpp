#include "diagram/help.h"

#include "platform/keys.h"

namespace symdiag {

void ShowHelp(DiagramState& /*s*/, Platform& p) {
  Graphics& g = p.Gfx();
  g.OutTextXY(220, 40, kHelpTitle);
  for (std::size_t k = 1; k <= kHelpLines.size(); ++k) {
    g.OutTextXY(40, 50 + 15 * static_cast<int>(k), kHelpLines[k - 1]);
  }
  for (std::size_t k = 1; k <= kAddedHelpLines.size(); ++k) {
    const std::size_t line = kHelpLines.size() + k;
    g.OutTextXY(40, 50 + 15 * static_cast<int>(line), kAddedHelpLines[k - 1]);
  }
  g.OutTextXY(200, 450, kHelpPrompt);
  // The key only closes the screen; an extended key is taken whole so that
  // its scan code does not reach the key loop.
  if (p.ReadKey() == keys::kExtended) p.ReadKey();
}

}  // namespace symdiag
