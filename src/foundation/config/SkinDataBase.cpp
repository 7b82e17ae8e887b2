/*
 * Turns the authored mType number into the way a skin is obtained.
 */
#include "foundation/config/SkinDataBase.h"

namespace Assets::Config {

void SkinDataBase::DeserializeMember() { GetSkinWay = mType == 2 ? EGetSkinWay::SeeAD : EGetSkinWay::Diamond; }

}  // namespace Assets::Config
