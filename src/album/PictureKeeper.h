// A photo kept as a picture outside the game. The photo is drawn again by the compositor
// from its own part clips at twice the size it is shown at, leaving out what lies over it
// (the selection border, its buttons), and handed to the system port as a PNG: a new file
// in the pictures folder on the desktop, a download or the share sheet on the web. A toast
// over the screen then says where it went, and fades after a few seconds.
#pragma once
#include <initializer_list>
#include <string>

#include "platform/SystemPort.h"
#include "runtime/MovieClip.h"
#include "ui/ScreenBase.h"
#include "values/Geometry.h"
#include "values/Image.h"

class PictureKeeper {
public:
    static constexpr double SCALE = 2;                    // picture pixels per unit of the photo
    static constexpr const char* NAME = "Welcome Baby";   // the file's name, before its date and time
    static constexpr const char* TOAST = "oPictureToast"; // instance name of the toast on the screen

    // The photo's own drawing, whole units, with the objects over it left out.
    static rt::Rect area(rt::MovieClip& photo, std::initializer_list<rt::DisplayObject*> over);
    static rt::Image compose(rt::MovieClip& photo, std::initializer_list<rt::DisplayObject*> over);

    // Composes, hands the PNG to the system port, says a failure on stderr, and shows the
    // toast centred at `toastAt` on the screen (one at a time).
    static rt::PictureSaved keep(ui::ScreenBase& screen, rt::MovieClip& photo,
                                 std::initializer_list<rt::DisplayObject*> over, rt::Point toastAt);

    // The toast's two lines for a result, as the system gives its names: the title is
    // `title` followed by `folder` (empty but for a file), each line cut to its box when shown.
    struct Lines {
        std::string title, folder, detail;
    };
    static Lines linesFor(const rt::PictureSaved& saved, const std::string& home);
};
