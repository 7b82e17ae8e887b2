/*
 * Runs the pop through the shared default tweener, with the card's transform as the key by which a
 * running tween is found and ended.
 */
#include "screens/CardPop.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"

void PopInCard(engine::SceneObject* card) {
    if (!card) return;
    engine::Transform* t = card->GetTransform();
    engine::Tweener& tw = engine::Tweener::Default();
    // A pop still running would fight the new one over the scale.
    tw.Kill(t);
    t->SetLocalScale(engine::Vector3::One() * 0.6f);
    tw.DoScale(t, 1.0f, 0.35f).SetEase(engine::EEase::OutBack);
}

void FinishCardPop(engine::SceneObject* card) {
    if (card) engine::Tweener::Default().Kill(card->GetTransform(), true);
}
