// Reading order and arrow neighbours of the focus.
#include "ui/FocusOrder.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
rt::Point middle(const rt::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

std::vector<size_t> FocusOrder::readingOrder(const std::vector<rt::Rect>& bounds) {
    std::vector<size_t> byTop(bounds.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    // Equal tops keep their index order here, as equal left edges do in the row sort below, so the
    // result is the same on each call.
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) { return bounds[a].y < bounds[b].y; });
    std::vector<size_t> order;
    order.reserve(bounds.size());
    for (size_t start = 0; start < byTop.size();) {
        const rt::Rect& first = bounds[byTop[start]];
        // Each candidate is measured against the row's first rectangle, not the one before it, so
        // a staircase of buttons can't drag a row downwards. With a first top of 100 and height
        // 40, a middle at 135 joins and one at 145 starts the next row.
        size_t end = start + 1;
        while (end < byTop.size() && middle(bounds[byTop[end]]).y <= first.bottom()) ++end;
        std::vector<size_t> row(byTop.begin() + long(start), byTop.begin() + long(end));
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) { return bounds[a].x < bounds[b].x; });
        order.insert(order.end(), row.begin(), row.end());
        start = end;
    }
    return order;
}

std::optional<size_t> FocusOrder::step(const std::vector<rt::Rect>& bounds, const std::vector<size_t>& order,
                                       std::optional<size_t> from, FocusMove move) {
    if (order.empty()) return std::nullopt;
    // A position past the end counts as no focus, which also keeps the indexing below in range.
    if (!from || *from >= order.size()) return move == FocusMove::Previous ? order.size() - 1 : size_t(0);
    const size_t n = order.size();
    // Adding n before subtracting keeps the unsigned value from wrapping below zero: from 0 of 4
    // gives 3.
    const size_t next = (*from + 1) % n, previous = (*from + n - 1) % n;
    if (move == FocusMove::Next) return next;
    if (move == FocusMove::Previous) return previous;
    const rt::Point at = middle(bounds[order[*from]]);
    std::optional<size_t> best;
    double bestScore = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k == *from) continue;
        const rt::Point p = middle(bounds[order[k]]);
        const double dx = p.x - at.x, dy = p.y - at.y;
        double along = 0, across = 0;
        switch (move) {
        case FocusMove::Right: along = dx; across = dy; break;
        case FocusMove::Left: along = -dx; across = dy; break;
        case FocusMove::Down: along = dy; across = dx; break;
        case FocusMove::Up: along = -dy; across = dx; break;
        default: break;
        }
        // That way: ahead, and within the wedge of twice as far across as along (a button in
        // the row above, barely to the right, is no neighbour on the right).
        if (along < 1 || std::fabs(across) > 2 * along) continue;
        // Straight ahead at 100 scores 100 and beats 60 along with 30 across, which scores 120.
        const double score = along + 2 * std::fabs(across);
        // Strictly less, so on a tie the earlier in reading order stays.
        if (!best || score < bestScore) {
            best = k;
            bestScore = score;
        }
    }
    if (best) return best;
    // With a single rectangle both are the position it started from.
    return move == FocusMove::Right || move == FocusMove::Down ? next : previous;
}

}  // namespace ui
