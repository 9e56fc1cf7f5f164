// symdiag-time [options] FILE...: one CSV row per time of minimum.
#include <iostream>
#include <string>
#include <vector>

#include "batch/time_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return symdiag::batch::RunSymdiagTime(args, std::cout, std::cerr);
}
