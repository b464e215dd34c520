// The task list, the hub of the game: four step cards (the open one chosen with a click
// shows its popup and play button), tick marks on the steps done, the album button once
// the game has been finished, and the completion notice of the replay. Runs in the menu
// state: everything happens in the constructor and in pointer handlers.
#pragma once
#include <string>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class Task : public rt::MovieClip {
public:
    // Names the screen relies on.
    static constexpr const char* STEP = "oStep";            // + 1..4: frame 1 not open, 2 open, 3 chosen
    static constexpr const char* TICK = "oCentang";         // child of each step card
    static constexpr const char* POPUP = "oPopUp";          // frame 1 none, frame N + 1 the popup of step N
    static constexpr const char* ALBUM = "oAlbum";          // frame 1 locked, 2 open; child oPendar (glow)
    static constexpr const char* GLOW = "oPendar";
    static constexpr const char* ALBUM_POPUP = "oPopUpAlbum";
    static constexpr const char* COMPLETE = "oComplete";

    Task();
    static Task* GetInstance();                 // the live task list, or nullptr
    ~Task() override;

    rt::MovieClip* step(int n) const;           // oStep1 .. oStep4

private:
    void makeClickable(int n);
    void onStepClick(rt::Event& e);
    void onAlbumClick(rt::Event& e);

    static inline Task* s_instance = nullptr;
    bool m_clickable[5] = {};                   // steps 1-4 that have the click handler
};
