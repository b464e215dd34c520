// The loading screen, the first window: plays its own 340 frames, waits on frame 250 until
// the asset pack is loaded, loops frames 318-333 until Play is pressed, and on frame 340
// stops every sound and hands over to the title screen directly, without a fade.
//
// Frames the code relies on: 1 (links, byte total, loading check), 82 (logo hover on),
// 250 (wait), 306 (Play armed), 333 (loop back to 318), 340 (hand-over). Children: mLogo
// (two frames: normal, hover animation), bURL, bPlay (from frame 306 on), and oBar, the
// loading bar, whose scale follows the frames up to 250 and the bytes loaded.
#pragma once
#include <cstdint>

#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "ui/Screen.h"

class Preloader : public ui::Screen<Preloader> {
public:
    static constexpr int FRAME_WAIT = 250;
    static constexpr int FRAME_LOGO_HOVER = 82;
    static constexpr int FRAME_PLAY = 306;
    static constexpr int FRAME_LOOP_START = 318;
    static constexpr int FRAME_LOOP_END = 333;
    static constexpr int FRAME_EXIT = 334;
    static constexpr int FRAME_LAST = 340;
    static constexpr uint64_t FALLBACK_TOTAL = 7300000;  // bytes, when the platform reports 0

    Preloader();
    ~Preloader() override;

    uint64_t bytestotal = 0;                    // size of the pack in bytes, set on frame 1

private:
    void frame1();
    void frame82();
    void frame306();
    void frame340();
    void checkLoading();                        // once per displayed frame until loading is seen done
    void onLinkPress(rt::Event& e);             // the maker's logo and address
    void onLogoOver();
    void exitScreen();                          // the first press on Play
    void showProgress(uint64_t loaded);

    rt::ListenerId m_check = 0;
};
