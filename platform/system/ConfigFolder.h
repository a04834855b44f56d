#pragma once

#include <QString>

namespace zelvora {

// The folder that holds Toolkit.ini, the program's own ini and the profile:
// $ZELVORA_CONFIG_DIR if set, else $XDG_CONFIG_HOME/zelvora (when that is an absolute
// path), else ~/.config/zelvora. Always absolute: a relative $ZELVORA_CONFIG_DIR is
// taken from the directory the program started in, wherever the current directory
// has moved since.
[[nodiscard]] QString ConfigFolder();

}  // namespace zelvora
