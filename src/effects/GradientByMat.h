#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "effects/MaterialPool.h"
#include "foundation/MonoSingleton.h"
#include "platform/math/Color.h"

namespace engine {
class BaseRenderer;
class Material;
}  // namespace engine

namespace GameLogic {

// Colour fades built from materials: per pair of colours one list of materials stepping from the
// first colour to the second at FramePerSecond steps per second, shared by every renderer that
// fades between the same pair. Renderers play a list through their GradientObj, which is added
// to waiting objects at most three per frame. The lists go back to the pool when a level's data
// is cleared (RecycleMats).
//
// Scene data: "OriginMat" (material resource, the template of every fade material; a default Lit
// material when absent), "FramePerSecond".
class GradientByMat : public MonoSingleton<GradientByMat> {
public:
    // A (from, to) key. Equal when both colours are equal within a squared four-channel difference
    // of 1e-10. The hash is constant: look-ups compare with every stored pair (there are few).
    struct TwoColor {
        engine::Color color1;
        engine::Color color2;
        bool operator==(const TwoColor& o) const;
        struct Hash {
            size_t operator()(const TwoColor&) const { return 1; }
        };
    };
    using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

    static constexpr int PoolSize = 20;
    static constexpr int MaxComponentsPerFrame = 3;

    std::shared_ptr<engine::Material> OriginMat;
    int FramePerSecond = 15;
    std::unordered_map<TwoColor, MaterialList, TwoColor::Hash> GradientMap;

    void Deserialize(engine::FieldReader& r) override;
    void Init() override;
    void Update() override;

    // Queues `go` for its GradientObj and builds the list for (from, to) unless one exists:
    // ceil(FramePerSecond × time) + 1 materials from `from` to `to`. `time` > 0 seconds.
    void PrepareGradient(engine::SceneObject* go, engine::Color from, engine::Color to, float time);
    // Plays the list of (from, to) on `renderer` over `time` seconds through the GradientObj of the
    // renderer's object (added now if it has none). An unprepared pair or a null renderer logs
    // "GradientObj Error " and leaves the colour as it is.
    void BeginGradient(engine::BaseRenderer* renderer, engine::Color from, engine::Color to, float time);
    // The list of (from, to); empty when never prepared.
    MaterialList GetGradientList(engine::Color from, engine::Color to) const;
    static TwoColor ColorToKey(engine::Color from, engine::Color to) { return {from, to}; }
    // Returns every list's materials to the pool (last first) and forgets the lists and the queue.
    void RecycleMats();

    MaterialPool* Pool() { return _materialPool.get(); }
    size_t PendingComponentCount() const { return _needToAddComp.size(); }

private:
    MaterialPool& EnsurePool();

    std::unique_ptr<MaterialPool> _materialPool;
    std::vector<engine::Ref<engine::SceneObject>> _needToAddComp;
};

}  // namespace GameLogic
