// symdiag: the file menu in the terminal, the diagram in a window.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_platform.h"
#include "shell/command_line.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> code = symdiag::HandleInformationOption(args, std::cout))
    return *code;
  symdiag::DesktopPlatform platform;
  try {
    return symdiag::RunProgram(platform, args, std::cerr);
  } catch (const std::exception& e) {
    // Nothing the program knows of (out of memory): still give the user
    // the terminal back before saying what happened.
    platform.Shutdown();
    std::cerr << "symdiag: " << e.what() << "\n";
    return 1;
  }
}
