// What a program started through the system shell was given: the stand-in program
// (argument_recorder.cpp) copied into a player's folder under a name of the test's choosing,
// and the arguments it recorded once started.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pellora::testing_support {

// The stand-in built beside the test program.
inline std::filesystem::path recorderProgram() {
  std::wstring self(32768, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return std::filesystem::path(self).parent_path() / "pellora-argument-recorder.exe";
}

// The arguments the stand-in at `program` recorded, once it has; none when it has not within
// `patience` (the system starts it on its own time).
inline std::optional<std::vector<std::string>> recordedArguments(
    const std::filesystem::path& program,
    std::chrono::seconds patience = std::chrono::seconds(30)) {
  std::filesystem::path record = program;
  record += ".args";
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!std::filesystem::exists(record)) {
    if (std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream in(record, std::ios::binary);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);)
    args.push_back(line);
  return args;
}

}  // namespace pellora::testing_support
