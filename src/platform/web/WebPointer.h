// Web back end of pointer input: Pointer Events on the visible canvas (mouse, pen and touch
// alike) turned into stage coordinates and handed to a sink. The page neither scrolls nor
// zooms while the canvas is touched. Also reports the user gestures that let sound start.
#pragma once
#include <functional>

namespace web {

enum class PointerKind { Move = 0, Down = 1, Up = 2 };

class WebPointer {
public:
    using Sink = std::function<void(PointerKind kind, double stageX, double stageY)>;
    using GestureSink = std::function<void()>;

    // One instance per page; listeners stay for the page's life.
    WebPointer(int stageWidth, int stageHeight, Sink sink, GestureSink onGesture);
    ~WebPointer();

    void deliver(PointerKind kind, double x, double y);   // called from the page's listeners
    void gesture();                                       // each activating press or key

private:
    Sink m_sink;
    GestureSink m_onGesture;
};

}  // namespace web
