#pragma once
#include <string>

// Constants shared across the game.
class Const {
public:
    static constexpr int DefaultDiamondCount = 0;   // starting diamond balance
    static constexpr int SmallLvCountPerLv = 5;     // sub-levels per level group (1 to 5)
    static constexpr float LevelObjDistance = 35.0f;  // world-forward distance between consecutive level roots
    static constexpr float ResetBtnDelay = 0.2f;    // seconds after a shot before the reset button is active
    static constexpr float CrossLvTimer = 1.0f;     // seconds between moving to the next level and play

    // Tags of scene objects, as set in the scene and level data.
    class Tags {
    public:
        static inline const std::string Player = "Player";
        static inline const std::string LevelTarget = "LevelTarget";
        static inline const std::string NormalWall = "NormalWall";
        static inline const std::string BounceWall = "BounceWall";
        static inline const std::string LevelFloor = "LevelFloor";
        static inline const std::string Accelerator = "Accelerator";
        static inline const std::string TransGate = "TransGate";
        static inline const std::string Diamond = "Diamond";
    };

    // Physics and render layers by name (the table is data: Settings/Layers).
    class LayerName {
    public:
        static inline const std::string Player = "Player";
        static inline const std::string MovableProp = "MovableProp";
        static inline const std::string StaticProp = "StaticProp";
        static inline const std::string LevelTarget = "LevelTarget";
        static inline const std::string InSkill = "InSkill";
        static inline const std::string LevelObj = "LevelObj";
        // The layer number of "LevelTarget", resolved by name on the first call and kept; call it
        // only after the layer table is loaded.
        static int iLevelTarget();
    };

    // Keys of the persisted key-value store.
    class PlayerPrefsKey {
    public:
        static inline const std::string Level = "Level_";
        static inline const std::string Level_Mode3 = "Level_Mode3";
        static inline const std::string PlayerDiamond = "PLAYER_DIAMOND_KEY";
    };
};
