#include "observations/shown_name.h"

#include "platform/names.h"

namespace symdiag {

std::string ShownFileName(const DiagramState& s) {
  std::string shown = PrintableName(s.FileName);
  // Padded by characters, so that a UTF-8 name lines up as one of ASCII.
  const std::size_t length = ShownLength(shown);
  if (s.FileNamePadded == 1 && length < kNameFieldWidth)
    shown.append(kNameFieldWidth - length, ' ');
  return shown;
}

}  // namespace symdiag
