/*
 * Keeps a grid of coloured characters and a cursor counted from 1. Write turns control characters
 * into cursor moves and passes the others to PutCharacter, which stores them through Put in the
 * colours set at that moment and then advances the cursor. Line, Dump and Cell read the grid back
 * without changing it.
 */
#include "platform/scripted/text_screen.h"

#include <stdexcept>

namespace symdiag {
namespace {

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kTextColumns && row >= 1 && row <= kTextRows;
}

}  // namespace

void TextScreen::Clear() {
  for (auto& row : cells_) row.fill(TextCell{' ', colour_, background_});
  column_ = 1;
  row_ = 1;
}

void TextScreen::MoveTo(int column, int row) {
  if (!OnScreen(column, row)) return;
  column_ = column;
  row_ = row;
}

void TextScreen::Write(std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '\r':
        column_ = 1;
        break;
      case '\n':
        NewLine();
        break;
      case '\b':
        if (column_ > 1) --column_;
        break;
      default:
        PutCharacter(c);
    }
  }
}

void TextScreen::Put(int column, int row, char character) {
  if (!OnScreen(column, row)) return;
  cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
      TextCell{character, colour_, background_};
}

void TextScreen::PutCharacter(char c) {
  if (!CursorOnScreen()) return;
  Put(column_, row_, c);
  if (++column_ > kTextColumns) NewLine();
}

void TextScreen::NewLine() {
  column_ = 1;
  // The row stops at kTextRows + 1, so further newlines leave it at 26 until MoveTo or Clear
  // brings the cursor back.
  if (row_ <= kTextRows) ++row_;
}

std::string TextScreen::Line(int row) const {
  if (row < 1 || row > kTextRows) throw std::out_of_range("text row out of range");
  std::string line;
  for (const TextCell& cell : cells_[static_cast<std::size_t>(row - 1)]) line += cell.character;
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string TextScreen::Dump() const {
  std::string dump;
  for (int row = 1; row <= kTextRows; ++row) dump += Line(row) + "\n";
  return dump;
}

const TextCell& TextScreen::Cell(int column, int row) const {
  if (!OnScreen(column, row)) throw std::out_of_range("text cell out of range");
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

}  // namespace symdiag
