#include "tests/support/ScriptedPrompts.h"
