#include "diagram/help.h"

#include "observations/screen_layout.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

// Line k of the list, counted from 1.
int HelpRow(const ScreenLayout& l, std::size_t k) {
  return l.helpRowBase + l.helpRowStep * static_cast<int>(k);
}

}  // namespace

void ShowHelp(const DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  const ScreenLayout l = ScreenLayoutOf(s);
  g.OutTextXY(l.helpTitle.x, l.helpTitle.y, kHelpTitle);
  for (std::size_t k = 1; k <= kHelpLines.size(); ++k) {
    g.OutTextXY(l.helpLineX, HelpRow(l, k), kHelpLines[k - 1]);
  }
  // The added keys go on in the free rows below the classic ones.
  for (std::size_t k = 1; k <= kHelpAddedLines.size(); ++k) {
    g.OutTextXY(l.helpLineX, HelpRow(l, kHelpLines.size() + k), kHelpAddedLines[k - 1]);
  }
  g.OutTextXY(l.helpPrompt.x, l.helpPrompt.y, kHelpPrompt);
  // The key only closes the screen; an extended key is taken whole so that
  // its scan code does not reach the key loop.
  if (p.ReadKey() == keys::kExtended) p.ReadKey();
}

}  // namespace symdiag
