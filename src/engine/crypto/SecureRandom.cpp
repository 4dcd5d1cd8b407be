#include "engine/crypto/SecureRandom.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/CryptoLibrary.h"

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

using RandCtx = std::unique_ptr<EVP_RAND_CTX, decltype(&EVP_RAND_CTX_free)>;

// The operating system's own random bytes through OpenSSL's seed source, which is what its generators
// are seeded from. A salt of a few bytes a save needs nothing more, and OpenSSL's generators would bring
// up a second cipher and their own machinery (about 0.6 MB of the library in memory). The source is
// fetched once and kept for the program's life: a fetch looks it up in the provider anew, which was most
// of the cost of a save's salt.
bool FromSeedSource(std::span<std::uint8_t> out) {
  static EVP_RAND* const rand = [] {
    CryptoLibrary::Start();
    return EVP_RAND_fetch(nullptr, "SEED-SRC", nullptr);
  }();
  const RandCtx ctx(rand ? EVP_RAND_CTX_new(rand, nullptr) : nullptr, &EVP_RAND_CTX_free);
  if (!ctx || EVP_RAND_instantiate(ctx.get(), 0, 0, nullptr, 0, nullptr) != 1) return false;
  std::size_t most = 0;
  OSSL_PARAM asked[] = {OSSL_PARAM_construct_size_t(OSSL_RAND_PARAM_MAX_REQUEST, &most), OSSL_PARAM_construct_end()};
  EVP_RAND_CTX_get_params(ctx.get(), asked);
  for (std::size_t done = 0; done < out.size();) {
    const std::size_t n = std::min(out.size() - done, most > 0 ? most : out.size());
    if (EVP_RAND_generate(ctx.get(), out.data() + done, n, 0, 0, nullptr, 0) != 1) return false;
    done += n;
  }
  return true;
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
  if (!out.empty() && !FromSeedSource(out)) throw CryptoError("the random-bytes generator failed");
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
