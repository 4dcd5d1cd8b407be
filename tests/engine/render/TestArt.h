/*
 * Points the TOLVANE_ASSETS environment variable at a new temporary folder for the life of one
 * object and restores it afterwards. The resource cache is cleared after each switch, so what was
 * loaded under one folder is not served under the other. The variable belongs to the whole
 * process, so objects whose lives overlap must end in reverse order of creation.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/render/Resources.h"

// A private assets folder searched before the real one while it lives.
class TestArt {
 public:
  TestArt() {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("tolvane-art-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_);
    // Copied because setenv may invalidate the pointer from getenv. An unset variable leaves
    // previous_ empty, which tells the destructor to unset it again.
    if (const char* old = std::getenv("TOLVANE_ASSETS")) previous_ = old;
    ::setenv("TOLVANE_ASSETS", root_.c_str(), 1);
    engine::Resources::ClearCache();
  }
  ~TestArt() {
    if (previous_)
      ::setenv("TOLVANE_ASSETS", previous_->c_str(), 1);
    else
      ::unsetenv("TOLVANE_ASSETS");
    engine::Resources::ClearCache();
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TestArt(const TestArt&) = delete;
  TestArt& operator=(const TestArt&) = delete;

  void Write(const std::string& relative, const std::string& content) const {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // A square SVG of one flat colour, `pixels` wide.
  void Square(const std::string& path, const std::string& fill, int pixels = 100) const {
    const std::string n = std::to_string(pixels);
    Write(path + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
                             "\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"" + fill + "\"/></svg>");
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::optional<std::string> previous_;
};
