/*
 * Reads and checks the settings of the simulated networks. Configure layers the sources: the seed
 * argument, then ads.json, then the fill option and the no-ads switch, so a later one wins. The
 * JSON helpers throw on a bad value, and LoadText turns the exception into a returned reason. It
 * works on a copy that replaces the settings only at the end, so a file is taken whole or not at
 * all.
 */
#include "engine/ads/AdsSettings.h"

#include <sys/stat.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/device/TerminalText.h"
#include "engine/store/DataDir.h"
#include "engine/store/FileReader.h"

namespace engine::ads {

namespace {

using nlohmann::json;

// Both bounds are allowed. Written as a negated range so that a NaN would be refused too; a value
// that is not a number already throws in get.
double Probability(const json& v) {
  const double p = v.get<double>();
  if (!(p >= 0.0 && p <= 1.0)) throw std::runtime_error("fill must be between 0 and 1");
  return p;
}

float Seconds(const json& v) {
  const double s = v.get<double>();
  if (!(s >= 0.0 && s <= 3600.0)) throw std::runtime_error("seconds must be between 0 and 3600");
  return static_cast<float>(s);
}

// The type test runs first, so -1 and 1.0 are refused before any conversion. Reading 64 bits lets
// 4294967296 be seen as too large instead of wrapping to 0.
std::uint32_t Seed(const json& v) {
  const bool fits = v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max();
  if (!fits) throw std::runtime_error("seed must be a whole number from 0 to 4294967295");
  return v.get<std::uint32_t>();
}

// "loadSeconds": a number or [min, max].
void ReadLoadSeconds(const json& v, NetworkSettings& n) {
  if (v.is_array()) {
    if (v.size() != 2) throw std::runtime_error("loadSeconds must be a number or [min, max]");
    n.loadSecondsMin = Seconds(v[0]);
    n.loadSecondsMax = Seconds(v[1]);
    // A reversed pair such as [3, 1] is refused here, while SetLoadSeconds takes its arguments
    // unchecked and AdNetworks::LoadSeconds puts them in order.
    if (n.loadSecondsMax < n.loadSecondsMin) throw std::runtime_error("loadSeconds: max below min");
  } else {
    n.loadSecondsMin = n.loadSecondsMax = Seconds(v);
  }
}

// Members that are absent keep the value already in n. The contains tests are required: operator[]
// on a const json with a missing key is undefined behaviour.
void ReadNetwork(const json& j, NetworkSettings& n) {
  if (j.contains("fill")) n.fill = Probability(j["fill"]);
  if (j.contains("loadSeconds")) ReadLoadSeconds(j["loadSeconds"], n);
  if (j.contains("supported")) n.supported = j["supported"].get<bool>();
  if (j.contains("initialises")) n.initialises = j["initialises"].get<bool>();
}

}  // namespace

// One shared object for the whole program. AdNetworks copies it when built, so later changes here
// do not reach networks that already exist.
AdsSettings& AdsSettings::Defaults() {
  static AdsSettings defaults;
  return defaults;
}

// Matches exact, case-sensitive names. When LoadText asks for an unknown one, the exception makes
// it reject the whole text.
NetworkSettings& AdsSettings::Network(const std::string& name) {
  if (name == "Chartboost") return chartboost;
  if (name == "AppLovin") return appLovin;
  if (name == "AdMob") return adMob;
  if (name == "Vexal") return vexal;
  throw std::invalid_argument("no ad network named " + name);
}

void AdsSettings::SetFill(double probability) {
  for (NetworkSettings* n : {&chartboost, &appLovin, &adMob, &vexal}) n->fill = probability;
}

void AdsSettings::SetLoadSeconds(float min, float max) {
  for (NetworkSettings* n : {&chartboost, &appLovin, &adMob, &vexal}) {
    n->loadSecondsMin = min;
    n->loadSecondsMax = max;
  }
}

void AdsSettings::DisableAll() {
  SetFill(0.0);
  vexal.supported = false;
}

std::optional<std::string> AdsSettings::Configure(const std::string& commandLineDataDir, double fillOption, bool noAds,
                                                  std::uint32_t randomSeed) {
  // Set before the file is read, so a "seed" in ads.json replaces it.
  seed = randomSeed;
  std::optional<std::string> problem;
  try {
    const auto file = DataDir::Resolve(commandLineDataDir) / "ads.json";
    const FileReader::Result read = FileReader::Read(file, FileReader::kSettingsCap);
    std::optional<std::string> error;
    // A file that cannot even be seen (the folder is not searchable) is not said: the store says the folder.
    struct stat st {};
    // A missing file is no problem here and leaves error empty, unlike in LoadFile.
    if (read.outcome == FileReader::Outcome::Refused && ::lstat(file.c_str(), &st) == 0) error = read.why;
    if (read.outcome == FileReader::Outcome::Read) error = LoadText(read.text);
    if (error) problem = Printable(file.string(), 300) + " (" + Printable(*error, 300) + ")";
  } catch (const std::exception&) {
    // No data folder: nothing to read; the store reports the folder itself.
  }
  // A value outside 0 to 1, such as -1, leaves the fills as they are; a valid one also overrides
  // those the file gave to single networks.
  if (fillOption >= 0.0 && fillOption <= 1.0) SetFill(fillOption);
  // Applied last, so it wins over a fill given by the file or the option.
  if (noAds) DisableAll();
  return problem;
}

std::optional<std::string> AdsSettings::LoadFile(const std::filesystem::path& file) {
  const FileReader::Result read = FileReader::Read(file, FileReader::kSettingsCap);
  if (read.outcome == FileReader::Outcome::Missing) return "there is no " + file.string();
  if (read.outcome == FileReader::Outcome::Refused) return read.why;
  return LoadText(read.text);
}

std::optional<std::string> AdsSettings::LoadText(const std::string& text) {
  AdsSettings next = *this;
  try {
    const json j = json::parse(text);
    if (!j.is_object()) return "not a JSON object";
    // The top-level values go in before "networks", wherever they stand in the text: with "fill"
    // 0.9 and a Vexal "fill" of 0.5, Vexal ends at 0.5 and the others at 0.9.
    if (j.contains("fill")) next.SetFill(Probability(j["fill"]));
    if (j.contains("loadSeconds")) {
      // A scratch object that lends its two time fields to the shared parser; its other members
      // are not used.
      NetworkSettings all;
      ReadLoadSeconds(j["loadSeconds"], all);
      next.SetLoadSeconds(all.loadSecondsMin, all.loadSecondsMax);
    }
    if (j.contains("rewardedSeconds")) next.rewardedSeconds = Seconds(j["rewardedSeconds"]);
    if (j.contains("interstitialSeconds")) next.interstitialSeconds = Seconds(j["interstitialSeconds"]);
    if (j.contains("interstitialClosableAfter"))
      next.interstitialClosableAfter = Seconds(j["interstitialClosableAfter"]);
    if (j.contains("rewardedFailsAfter")) next.rewardedFailsAfter = Seconds(j["rewardedFailsAfter"]);
    if (j.contains("vexalRetrySeconds")) next.vexalRetrySeconds = Seconds(j["vexalRetrySeconds"]);
    if (j.contains("seed")) next.seed = Seed(j["seed"]);
    if (j.contains("networks")) {
      const json& networks = j["networks"];
      if (!networks.is_object()) return "networks must be an object";
      for (const auto& [name, value] : networks.items()) {
        if (!value.is_object()) return "networks." + name + " must be an object";
        ReadNetwork(value, next.Network(name));
      }
    }
  } catch (const std::exception& e) {
    // Catches JSON syntax and type errors as well as the helpers' own range errors; next is
    // dropped with whatever it had taken in.
    return std::string(e.what());
  }
  *this = next;
  return std::nullopt;
}

}  // namespace engine::ads
