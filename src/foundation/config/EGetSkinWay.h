#pragma once

namespace Assets::Config {

// How a skin is obtained.
enum class EGetSkinWay { Diamond = 1, SeeAD = 2 };

}  // namespace Assets::Config
