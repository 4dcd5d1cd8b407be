/*
 * Points the TOLVANE_ASSETS environment variable at a temporary folder for as long as the object
 * lives, and lets a test fill that folder with its own files. The engine's resource cache is
 * cleared at both ends, so nothing loaded under one setting is served under the other.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"
#include "engine/render/Resources.h"

// A private assets folder searched before the real one while it lives.
class TestArt {
 public:
  TestArt() {
    // Copied into a string at once, because the setenv below may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv("TOLVANE_ASSETS")) previous_ = old;
    ::setenv("TOLVANE_ASSETS", Root().c_str(), 1);
    engine::Resources::ClearCache();
  }
  ~TestArt() {
    if (previous_)
      ::setenv("TOLVANE_ASSETS", previous_->c_str(), 1);
    else
      ::unsetenv("TOLVANE_ASSETS");
    engine::Resources::ClearCache();
  }
  TestArt(const TestArt&) = delete;
  TestArt& operator=(const TestArt&) = delete;

  void Write(const std::string& relative, const std::string& content) const {
    const auto file = Root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // A square SVG of one flat colour, `pixels` wide.
  void Square(const std::string& path, const std::string& fill, int pixels = 100) const {
    const std::string n = std::to_string(pixels);
    Write(path + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
                             "\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"" + fill + "\"/></svg>");
  }
  const std::filesystem::path& Root() const { return folder_.Path(); }

 private:
  testing_support::TempDir folder_;
  // Empty when the variable was unset before, which the destructor must restore as unset.
  std::optional<std::string> previous_;
};
