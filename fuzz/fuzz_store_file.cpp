// The store file as the store reads it back: any bytes, at worst refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  const auto why = engine::KeyValueStore::Parse(text, values);
  if (why && why->empty()) std::abort();  // a refusal always says why
  return 0;
}
