#pragma once

#include "platform/ColorNames.h"

namespace tavrel::settings {

// What the settings store needs of a colour swatch: somewhere to put the
// colour it read. The windows' swatches provide it.
class SwatchColor {
public:
    virtual void setBrushColor(platform::TColor color) = 0;

protected:
    ~SwatchColor() = default;
};

}  // namespace tavrel::settings
