// symdiag-script: symdiag on the scripted platform, keys from a script.
#include <iostream>
#include <string>
#include <vector>

#include "script/script_runner.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return symdiag::RunScriptCommand(args, &symdiag::RunProgram, std::cout, std::cerr);
}
