// A folder of the test's own named the way a player's folder may be: with a space, a letter
// outside ASCII and two that no Western code page holds ("Zoë 山田"), so that a path which
// went through the ANSI code page, or was read as bytes of it, misses it.
//
//   const UserFolder folder("lock");   // <temp>/pellora-lock-<n>/Zoë 山田, removed at the end
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace pellora::testing_support {

inline const std::filesystem::path kUserFolderName(u8"Zo\u00eb \u5c71\u7530");

class UserFolder {
 public:
  explicit UserFolder(std::string_view tag)
      : root_(std::filesystem::temp_directory_path() /
              ("pellora-" + std::string(tag) + "-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(root_ / kUserFolderName);
  }
  ~UserFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  UserFolder(const UserFolder&) = delete;
  UserFolder& operator=(const UserFolder&) = delete;

  [[nodiscard]] std::filesystem::path path() const { return root_ / kUserFolderName; }

 private:
  std::filesystem::path root_;
};

}  // namespace pellora::testing_support
