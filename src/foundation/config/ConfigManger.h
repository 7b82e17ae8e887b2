#pragma once
#include <memory>

#include "foundation/Singleton.h"
#include "foundation/config/BallSkinConfig.h"
#include "foundation/config/GameParamsConfig.h"
#include "foundation/config/TailSkinConfig.h"

// Owner of the configuration tables loaded at start-up.
class ConfigManger : public Singleton<ConfigManger> {
public:
    // The tables; null until LoadConfig().
    std::unique_ptr<Assets::Config::GameParamsConfig> GameParams;
    std::unique_ptr<Assets::Config::BallSkinConfig> BallSkin;
    std::unique_ptr<Assets::Config::TailSkinConfig> TailSkin;

    void Initialize();
    // Loads the game parameters, the ball skins and the tail skins, in that order. Throws
    // Assets::Config::ConfigLoadError for a missing or malformed table. Loading again replaces
    // the tables and keeps the cached GameParam().
    void LoadConfig();

    // The game-parameter record with key 1, cached on first use; never null. Throws
    // std::runtime_error when the tables are not loaded or the record is missing (GetData logs the
    // missing key).
    const std::shared_ptr<Assets::Config::GameParams>& GameParam();

private:
    std::shared_ptr<Assets::Config::GameParams> _gameParam;
};
