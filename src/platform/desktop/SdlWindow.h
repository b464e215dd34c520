// The desktop display: a resizable SDL window showing the stage scaled to fit, letterboxed,
// drawn at the window's real pixel size on HiDPI screens; F11 and Alt+Enter toggle
// fullscreen, Escape leaves it; mouse and touch become pointer events in stage coordinates. Game code never
// sees this class: it talks to the DisplayPort. Only what changed is drawn and shown again:
// a frame with nothing new costs nothing, unless the window asked to be painted.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayPort.h"
#include "platform/desktop/FrameScaler.h"
#include "values/Key.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
union SDL_Event;

namespace rt {

class SdlWindow : public DisplayPort {
public:
    enum class PointerKind { Move, Down, Up };
    using PointerSink = std::function<void(PointerKind, Point stagePoint)>;
    using KeySink = std::function<void(KeyPress)>;

    // Opens the window (SDL's video subsystem is started here); nullptr with a reason when
    // there is no display.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int stageWidth, int stageHeight, std::string* error);
    ~SdlWindow() override;

    void present(const Image& frame, const std::vector<Rect>& dirty) override;
    void setCursor(Cursor cursor) override;

    // Handles the window's pending events; pointer input goes to sink, the game's keys to
    // keys (Escape only while the window is not fullscreen: there it leaves fullscreen).
    // False once the player has closed the window.
    bool pollEvents(const PointerSink& sink, const KeySink& keys = {});
    void toggleFullscreen();
    void setTitle(const std::string& title);
    bool isFullscreen() const;

    // The stage point under a window position (in window coordinates, as SDL reports
    // mouse positions); outside the letterbox it is clamped to the stage's edge.
    Point toStage(double windowX, double windowY) const;
    // Where the stage lies in the window's real pixels.
    void stageRectInPixels(int& x, int& y, int& w, int& h) const;
    // What draws into the window: "framebuffer" when the game scales the stage into the
    // window's own pixels itself, else SDL's name for its renderer ("software", "opengl").
    std::string rendererName() const;
    int paints() const { return m_paints; }  // times the whole window was drawn afresh
    int shows() const { return m_shows; }    // times anything was shown: a paint, changed parts, or the last picture again

private:
    SdlWindow() = default;
    void layout();                       // letterbox rectangle for the current output size
    void redraw();                       // the whole window drawn afresh and shown
    void showChanged(const std::vector<Rect>& changed);  // frame rectangles scaled into the window and shown
    void drawBars(SDL_Surface* s);       // the letterbox around the stage, in the window's framebuffer
    void handle(const SDL_Event& e, const PointerSink& sink, const KeySink& keys, bool& open);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    Cursor m_cursor = Cursor::Arrow;
    int m_stageWidth = 0, m_stageHeight = 0;
    int m_texWidth = 0, m_texHeight = 0;   // the frame's size in pixels (the stage times its pixel scale)
    int m_outWidth = 0, m_outHeight = 0;   // output size in real pixels
    int m_winWidth = 0, m_winHeight = 0;   // window size in window coordinates
    int m_destX = 0, m_destY = 0, m_destW = 0, m_destH = 0;
    bool m_haveFrame = false;
    // Without a renderer the frame is kept here and scaled into the window's framebuffer.
    bool m_ownScaling = false;
    std::vector<uint32_t> m_frame;
    FrameScaler m_scaler;
    bool m_repaint = true;                 // the window must be drawn afresh (resized, restored, a new frame size)
    bool m_exposed = false;                // the window must be shown again as it was drawn
    int m_paints = 0, m_shows = 0;
    long long m_finger = -1;               // the touch that acts as the pointer
};

}  // namespace rt
