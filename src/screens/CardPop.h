#pragma once

namespace engine {
class SceneObject;
}

// The pop-in a result screen's card makes when the screen opens: from 60 % of its size to full
// size in 0.35 s, easing out with a small overshoot. A null card does nothing.
void PopInCard(engine::SceneObject* card);
// Ends the card's pop at once, at full size (the screen is closing).
void FinishCardPop(engine::SceneObject* card);
