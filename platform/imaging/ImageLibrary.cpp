#include "platform/imaging/ImageLibrary.h"
