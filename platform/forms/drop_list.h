// The drop-down list under a combo box and the list of a popup menu: a
// small frameless modal window of items at a point of the screen. Up and
// Down move over the usable items, Enter or a click chooses, Esc leaves,
// and a letter chooses the item whose accelerator it is.
#pragma once

#include <string>
#include <vector>

namespace zido::forms {

struct DropItem {
    std::string text;
    // Shown at the right end (a menu item's shortcut).
    std::string note;
    bool enabled = true;
    // A line between groups of items; never chosen.
    bool separator = false;
};

// Shows the items with their top left corner at a point of the screen (in
// pixels) and returns the index of the chosen item, or -1.
int DropDown(const std::vector<DropItem>& items, int current, int screen_x, int screen_y, int min_width);

}  // namespace zido::forms
