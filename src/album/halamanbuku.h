// A page of the album book (the right page "halamanbuku", the left "halamanbukukiri"): a
// self-advancing clip resting on frame 1 and playing its turn on frames 2-8, one per
// update; at the end of the turn it hands itself back to the album.
#pragma once
#include "ui/CAnim.h"

class halamanbuku : public CAnim {
public:
    static constexpr int REST = 1;
    static constexpr int TURN = 2;        // first frame of the turn
    static constexpr int LAST = 8;

    halamanbuku();
    void turn();                          // plays the turn from frame 2

private:
    void onRest();
    void onLast();
};
