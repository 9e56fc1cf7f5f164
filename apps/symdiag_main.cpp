// symdiag: the file menu in the terminal, the diagram in a window.
#include <iostream>
#include <string>
#include <vector>

#include "platform/sdl/desktop_platform.h"
#include "shell/command_line.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> code = symdiag::HandleInformationOption(args, std::cout)) return *code;
  symdiag::DesktopPlatform platform;
  return symdiag::RunProgram(platform, args, std::cerr);
}
