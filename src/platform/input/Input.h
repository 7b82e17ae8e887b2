#pragma once

namespace engine {

// Placeholder until touch input lands.
class Input {};

}  // namespace engine
