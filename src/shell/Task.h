// The task list, the hub of the game: four step cards (the open one chosen with a click
// shows its popup and play button), tick marks on the steps done, the album button once
// the game has been finished, and the completion notice of the replay. Runs in the menu
// state: everything happens in the constructor and in pointer handlers.
#pragma once
#include "runtime/MovieClip.h"
#include "ui/Screen.h"

class Task : public ui::Screen<Task> {
public:
    Task();

    rt::MovieClip* step(int n) const;           // oStep1 .. oStep4

private:
    void makeClickable(int n);
    void onStepClick(rt::MovieClip& clicked);
    void onAlbumClick();
    void onAlbumOver();
    void onAlbumOut();
};
