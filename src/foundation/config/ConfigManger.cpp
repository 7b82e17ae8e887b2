/*
 * Loads the three configuration tables and hands out the single game-parameter record.
 */
#include "foundation/config/ConfigManger.h"

#include <stdexcept>

#include "foundation/config/ConfigLoadTool.h"

using namespace Assets::Config;

void ConfigManger::Initialize() { LoadConfig(); }

void ConfigManger::LoadConfig() {
    // Each table is replaced only once its load has succeeded. If the ball skins throw, the game
    // parameters are already new while both skin tables stay as they were.
    GameParams = ConfigLoadTool::LoadConfig<GameParamsConfig, Assets::Config::GameParams>();
    BallSkin = ConfigLoadTool::LoadConfig<BallSkinConfig, Assets::Config::BallSkin>();
    TailSkin = ConfigLoadTool::LoadConfig<TailSkinConfig, Assets::Config::TailSkin>();
}

const std::shared_ptr<Assets::Config::GameParams>& ConfigManger::GameParam() {
    if (!_gameParam) {
        if (!GameParams) throw std::runtime_error("ConfigManger: configuration tables are not loaded");
        _gameParam = GameParams->GetData(1);
        if (!_gameParam) throw std::runtime_error("ConfigManger: no game parameters with key 1");
    }
    return _gameParam;
}
