#pragma once

namespace engine {
class Scene;
}

namespace scene {

// The sound library "AudioManager": the music under "Background", the effect groups under "Effects".
void BuildAudioLibrary(engine::Scene& s);

}  // namespace scene
