#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <mutex>

#include "engine/crypto/CryptoError.h"

namespace engine {

namespace {

struct Override {
  std::mutex mutex;
  SecureRandom::Source source;
};

Override& O() {
  static Override o;
  return o;
}

}  // namespace

void SecureRandom::Fill(std::span<std::uint8_t> out) {
  {
    std::lock_guard lock(O().mutex);
    if (O().source) {
      O().source(out);
      return;
    }
  }
  if (!out.empty() && RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
    throw CryptoError("the random-bytes generator failed");
}

void SecureRandom::FillNonZero(std::span<std::uint8_t> out) {
  Fill(out);
  for (std::uint8_t& b : out) {
    // A replaced source could return zeros for ever; give up rather than spin.
    for (int tries = 0; b == 0; ++tries) {
      if (tries == 64) throw CryptoError("the random-bytes generator keeps returning zeros");
      Fill(std::span(&b, 1));
    }
  }
}

void SecureRandom::SetSource(Source source) {
  std::lock_guard lock(O().mutex);
  O().source = std::move(source);
}

}  // namespace engine
