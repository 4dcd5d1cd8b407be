#!/usr/bin/env bash
# The game layer's folders stand on floors, and an include points down or sideways: a file includes its own
# folder and the floors below it. The exceptions are the calls the game's rules make upwards; each is listed
# below with its reason, and a listed include that is gone fails too, so the list stays true.
# Usage: scripts/check-includes.sh [--list]     --list prints every upward include found
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Bottom first. The start-up sequence stands on top: it starts every manager, and the registry's
# manager lookup (startup/GameAssetsManagers.cpp) names each one.
floors=(core persistence world presentation scoring play ads menus startup)

# file (under src/game) -> included header (under src/game): why it is allowed.
exceptions=$(cat <<'LIST'
world/StageGenerator.cpp -> presentation/GameAnimation.h: laying out and recycling a stage resets its rubber (FixRubber, EnableRopeScript)
presentation/GameAnimation.cpp -> play/GameControl.h: the aim arrow's angle is GameControl's touch angle made a guide angle
presentation/GameAnimationCharacter.cpp -> play/Gameplay.h: the slide onto a stage ends when the character has moved (Gameplay.moved)
presentation/GameAnimationRubber.cpp -> play/Gameplay.h: the rubber wears by the stage's jump count and a broken one paralyses the slingshot
presentation/GameAnimationComments.cpp -> scoring/ScoreManager.h: the comment sound is chosen by the longest chain (GetMaxChain)
presentation/GameAnimationBoost.cpp -> menus/ConsolePages.h: the end of the boost shows the passive skills again (ShowPassiveSkills)
scoring/ScoreManager.cpp -> play/Gameplay.h: a landing's score reads the stages landed on
scoring/ScoreManager.cpp -> menus/ConsolePages.h: a new score may earn an upgrade notification (IsShowNotification)
play/Gameplay.cpp -> ads/AdsManager.h: game over offers the continue video and the game-over ad
play/Gameplay.cpp -> menus/ConsolePages.h: play shows the game-play, game-over and continue pages
ads/AdsManager.cpp -> menus/ConsolePages.h: a reward refreshes the upgrade page
LIST
)

floor_of() {
  local i
  for i in "${!floors[@]}"; do [ "${floors[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

found=$(
  cd "$root/src/game"
  for file in */*.h */*.cpp; do
    own=$(floor_of "${file%%/*}")
    sed -nE 's|^#include "game/([a-z]+/[A-Za-z0-9_]+\.h)".*|\1|p' "$file" | while read -r header; do
      if [ "$(floor_of "${header%%/*}")" -gt "$own" ]; then echo "$file -> $header"; fi
    done
  done | sort
)
if [ "${1:-}" = "--list" ]; then
  echo "$found"
  exit 0
fi

allowed=$(echo "$exceptions" | sed 's/: .*//' | sort)
new=$(comm -23 <(echo "$found") <(echo "$allowed"))
gone=$(comm -13 <(echo "$found") <(echo "$allowed"))
status=0
if [ -n "$new" ]; then
  echo "check-includes: upward includes in src/game not in the list of exceptions:" >&2
  echo "$new" | sed 's/^/  /' >&2
  status=1
fi
if [ -n "$gone" ]; then
  echo "check-includes: exceptions listed that are no longer there (remove them from the list):" >&2
  echo "$gone" | sed 's/^/  /' >&2
  status=1
fi
if [ $status -eq 0 ]; then
  echo "check-includes: $(echo "$found" | grep -c .) upward includes in src/game, each a listed exception"
fi
exit $status
