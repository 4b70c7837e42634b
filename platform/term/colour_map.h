// The terminal colour nearest to a model colour, in a palette of 8, 16 or
// 256 colours (xterm's values).
#pragma once

#include "platform/forms/look.h"

namespace zido::term {

int NearestTermColour(forms::Colour colour, int palette);

}  // namespace zido::term
