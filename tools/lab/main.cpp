/*
 * Hands run the arguments, sends its two texts to their streams and returns its status.
 */
#include <iostream>

#include "lab.h"

int main(int argc, char** argv) {
  const auto outcome = pellora::lab::run(std::vector<std::string>(argv + 1, argv + argc));
  if (!outcome.out.empty()) std::cout << outcome.out << '\n';
  if (!outcome.err.empty()) std::cerr << outcome.err << '\n';
  return outcome.status;
}
