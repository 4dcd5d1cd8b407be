#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Every failure of the cipher, Base64 and random-bytes helpers.
class CryptoError : public std::runtime_error {
 public:
  explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
