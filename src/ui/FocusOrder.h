// The order the keyboard's focus walks: buttons by their on-screen bounds, in reading order
// (rows from the top, each row from the left), and the neighbour an arrow key points at.
// Pure geometry over rectangles; FocusRing gives it the buttons of the screen on show.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "values/Geometry.h"

namespace ui {

enum class FocusMove { Next, Previous, Left, Right, Up, Down };

class FocusOrder {
public:
    FocusOrder() = delete;

    // Indices of the rectangles in reading order. A rectangle whose middle lies within the
    // height of a row's first rectangle joins that row; rows run top to bottom, each left to
    // right, so a row of buttons of slightly different heights reads as one line.
    static std::vector<size_t> readingOrder(const std::vector<rt::Rect>& bounds);

    // Where a move goes from position `from` of `order` (indices into bounds), as a position
    // of `order`. Next and Previous wrap around. An arrow goes to the nearest rectangle whose
    // middle lies that way, within a wedge of twice as far across as along (nearest by the
    // distance along the arrow plus twice the distance across it); with
    // none that way, Right and Down go on as Next, Left and Up as Previous. With nothing
    // focused (from empty), Previous starts at the last in reading order, every other move
    // at the first.
    static std::optional<size_t> step(const std::vector<rt::Rect>& bounds, const std::vector<size_t>& order,
                                      std::optional<size_t> from, FocusMove move);
};

}  // namespace ui
