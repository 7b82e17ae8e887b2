#pragma once

namespace carom {

const char* GameName();

}  // namespace carom
