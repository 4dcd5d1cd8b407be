#pragma once

namespace engine {

// OpenSSL as the ciphers and random bytes use it: started once, before any of them, without reading the
// system's OpenSSL configuration (the game needs nothing from it, and reading it brings in code the
// game never runs).
class CryptoLibrary {
 public:
  static void Start();
};

}  // namespace engine
