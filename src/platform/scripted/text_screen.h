// The 80x25 text screen in memory: characters with their colours, the
// cursor, and the text the screen shows, line by line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace symdiag {

struct TextCell {
  char character = ' ';
  int colour = 7;
  int background = 0;
  bool operator==(const TextCell&) const = default;
};

class TextScreen {
 public:
  TextScreen() { Clear(); }

  void SetColour(int colour) { colour_ = colour; }
  void SetBackground(int colour) { background_ = colour; }
  int Colour() const { return colour_; }
  int Background() const { return background_; }

  // Blanks in the current colours everywhere, cursor to (1, 1).
  void Clear();
  // A position outside 1..80 x 1..25 is ignored.
  void MoveTo(int column, int row);
  // Writes at the cursor in the current colours: the cursor wraps to the
  // next row after column 80; below row 25 nothing is written (no scroll).
  // "\r" goes to column 1, "\n" to column 1 of the next row, "\b" one column
  // back within the row.
  void Write(std::string_view text);
  // Writes one character at (column, row) without moving the cursor.
  void Put(int column, int row, char character);

  // Row 26 means the text has run off the bottom of the screen.
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorOnScreen() const { return row_ <= kTextRows; }

  // Row 1..25 without its trailing blanks.
  std::string Line(int row) const;
  // The 25 lines, trailing blanks removed, each ending in "\n".
  std::string Dump() const;
  // The cell at (column, row), both counted from 1 and within the screen.
  const TextCell& Cell(int column, int row) const;

 private:
  void PutCharacter(char c);
  void NewLine();

  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells_{};
  int column_ = 1;
  int row_ = 1;
  int colour_ = 7;
  int background_ = 0;
};

}  // namespace symdiag
