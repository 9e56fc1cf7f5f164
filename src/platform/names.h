// File names as the program shows and writes them. A name may hold any byte
// but "/" and NUL; none of them may act on the user's terminal or split a
// line of a file the program writes, so every control byte is shown as
// "?". The file itself is always opened under its real name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace symdiag {

// `name` with every control byte (0-31, 127) and every C1 control as "?";
// bytes from 128 up are kept only when the whole name is valid UTF-8, else
// each of them is "?" too.
std::string PrintableName(std::string_view name);

// The number of characters `text` takes on a screen: UTF-8 sequences count
// as one.
std::size_t ShownLength(std::string_view text);

// `text` (printable) cut to at most `width` characters, never inside a
// UTF-8 sequence.
std::string CutShown(std::string_view text, std::size_t width);

// `text` (printable) cut to at most `width` characters; a cut text ends in
// `mark` so that the cut shows. Never cuts inside a UTF-8 sequence.
std::string CutWithMark(std::string_view text, std::size_t width, char mark = '~');

}  // namespace symdiag
