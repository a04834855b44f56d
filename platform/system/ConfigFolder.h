#pragma once

#include <QString>

namespace zelvora {

// The folder that holds Toolkit.ini, the program's own ini and the profile:
// $ZELVORA_CONFIG_DIR if set, else $XDG_CONFIG_HOME/zelvora, else ~/.config/zelvora.
[[nodiscard]] QString ConfigFolder();

}  // namespace zelvora
