/*
 * Declares which table columns fill the game-parameter record. The table loader looks up each name
 * in the header row and applies the matching setter to every data row.
 */
#include "foundation/config/GameParams.h"

namespace Assets::Config {

// The strings are the headings expected in the table, so renaming one means changing the CSV as
// well. Columns are found by name, so their order in the file is free, but leaving one out, say
// GMLineTime, makes the load fail with "GMLineTime: missing column". The type of each member
// selects the ParseConfigCell overload that reads its cells.
const ConfigFields<GameParams>& GameParams::Fields() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // between loads.
    static const ConfigFields<GameParams> fields = ConfigFields<GameParams>()
                                                       .Field("ID", &GameParams::ID)
                                                       .Field("PlayerReviveLife", &GameParams::PlayerReviveLife)
                                                       .Field("PlayerDefaultLife", &GameParams::PlayerDefaultLife)
                                                       .Field("LevelCount", &GameParams::LevelCount)
                                                       .Field("MinLevel", &GameParams::MinLevel)
                                                       .Field("ResetCountPerLv", &GameParams::ResetCountPerLv)
                                                       .Field("SkillSpawnBallCount", &GameParams::SkillSpawnBallCount)
                                                       .Field("CollectEnergySpeed", &GameParams::CollectEnergySpeed)
                                                       .Field("FullEnergyCount", &GameParams::FullEnergyCount)
                                                       .Field("DefaultResetCount", &GameParams::DefaultResetCount)
                                                       .Field("ADGiveResetCount", &GameParams::ADGiveResetCount)
                                                       .Field("ReviveDiamondCount", &GameParams::ReviveDiamondCount)
                                                       .Field("DefaultBallSkin", &GameParams::DefaultBallSkin)
                                                       .Field("DefaultTailSkin", &GameParams::DefaultTailSkin)
                                                       .Field("SeeADDiamond", &GameParams::SeeADDiamond)
                                                       .Field("GMLineTime", &GameParams::GMLineTime);
    return fields;
}

}  // namespace Assets::Config
