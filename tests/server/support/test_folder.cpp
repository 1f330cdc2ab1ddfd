/*
 * Gives each test a temporary folder of its own and the plain file helpers used to fill and read
 * it.
 */
#include "test_folder.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace pellora::service::testing {

TestFolder::TestFolder() {
  // A new folder under a random name: create_directory says whether it made it, so two tests
  // never share one.
  std::random_device random;
  // A name already taken gives false and another try; other errors throw at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "pellora-service-%08x%08x", random(), random());
    const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no new temporary folder could be made");
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // Removes symbolic links without following them, so a link back to this folder does no harm. The
  // error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string readFile(const std::filesystem::path& file) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pellora::service::testing
