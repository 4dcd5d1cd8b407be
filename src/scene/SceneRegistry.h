#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scene {

inline constexpr const char* kMainSceneName = "Main";
// The character's art; also the window's icon.
inline constexpr const char* kCharacterArt = "Images/GameObjects/Character/img_character";
// The folder of the sound clips, named by their source objects.
inline constexpr const char* kSoundsFolder = "Sounds/";

// What of the game's data cannot be found, in one line for the player (which part, where it was looked
// for, what to do); empty when the art and the sounds are there.
std::string MissingData();

// Registers the game's scenes with the engine.
void RegisterScenes(engine::Engine& engine);

}  // namespace scene
