#pragma once
#include <SDL2/SDL_keycode.h>

namespace carom {

// The desktop keys of the windowed game, on top of the pointer (which is the player's finger):
//   Esc             the back key: the topmost open screen or overlay that has a back action uses it
//                   (UIManager::Back) — the pause overlay resumes, the HUD opens the pause overlay,
//                   a screen with a "BackButton" presses it
//   Enter, Space    start the game from the home menu, as its tap does
// Keys are never touches: no key starts, moves or releases an aim, so keyboard focus can never
// shoot. Key repeats are ignored by the caller.
class GameKeys {
public:
    // True when the key did something.
    static bool HandleKey(SDL_Keycode key);
};

}  // namespace carom
