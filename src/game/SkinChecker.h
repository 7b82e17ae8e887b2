#pragma once
#include <string>
#include <vector>

namespace carom {

// Content check of the skin catalogue (`carom skins check`): every record of
// data/Config/BallSkin.csv and TailSkin.csv must resolve, under the current data root, to
//   - a model "Prefabs/Skin/{SourceName}" that builds without problems and draws (a ball model a
//     mesh, a tail model a trail),
//   - for a tail, a show model "Prefabs/Show/{SourceName}" that builds and draws,
//   - an icon image "Image/Icon/{Icon}" that decodes.
// The layer table must be loaded (SceneSetup::LoadLayers), as for any prefab.
// Each problem is one line "data/Config/FILE.csv: ID n: FIELD: problem"; a table that does not load
// is one line naming the file.
class SkinChecker {
public:
    // Appends the problems; true when there were none.
    static bool Check(std::vector<std::string>& problems);
};

}  // namespace carom
