// The photo drawn into a picture, handed to the system port, and the toast that follows.
#include "album/PictureKeeper.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/Compositor.h"
#include "runtime/Report.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextFit.h"
#include "ui/Layout.h"
#include "values/ImageCodec.h"

namespace {
const ui::Layout T("PictureToast");
const auto tTitle = T.text("oBody.tTitle");
const auto tDetail = T.text("oBody.tDetail");

// The objects over the photo are hidden while it is measured or drawn, then shown as before.
class LeftOut {
public:
    // Null entries and objects already hidden are passed over, so the destructor shows again just
    // what was hidden here and a button that was invisible before stays so.
    explicit LeftOut(std::initializer_list<rt::DisplayObject*> over) {
        for (rt::DisplayObject* o : over)
            if (o && o->visible()) {
                o->setVisible(false);
                m_hidden.push_back(o);
            }
    }
    ~LeftOut() {
        for (rt::DisplayObject* o : m_hidden) o->setVisible(true);
    }
    // A copy would show the objects again when it ended, while the first still needs them hidden.
    LeftOut(const LeftOut&) = delete;
    LeftOut& operator=(const LeftOut&) = delete;

private:
    std::vector<rt::DisplayObject*> m_hidden;
};

// Grows the rectangle outward to whole units, so no edge is cut. The 1e-6 keeps rounding noise
// from adding a unit: x from -0.4 to 20.0000001 becomes -1 to 20, width 21, not 22.
rt::Rect wholeUnits(const rt::Rect& r) {
    const double x0 = std::floor(r.x + 1e-6), y0 = std::floor(r.y + 1e-6);
    const double x1 = std::ceil(r.right() - 1e-6), y1 = std::ceil(r.bottom() - 1e-6);
    return {x0, y0, x1 - x0, y1 - y0};
}

// "/home/ann/Pictures/a.png" as "~/Pictures", the folder the player looks in.
std::string folderShown(const std::string& path, const std::string& home) {
    std::string folder = path.substr(0, path.find_last_of('/'));
    // "/a.png" leaves nothing before its slash, and its folder is the root.
    if (folder.empty()) folder = "/";
    // The slash after home matters: with home "/home/ann", the folder "/home/anna/Pictures" merely
    // starts alike and is shown in full.
    if (!home.empty() && home != "/" && (folder == home || folder.rfind(home + "/", 0) == 0))
        folder = "~" + folder.substr(home.size());
    return folder;
}
}  // namespace

rt::Rect PictureKeeper::area(rt::MovieClip& photo, std::initializer_list<rt::DisplayObject*> over) {
    LeftOut left(over);
    return wholeUnits(photo.localBounds());
}

rt::Image PictureKeeper::compose(rt::MovieClip& photo, std::initializer_list<rt::DisplayObject*> over) {
    LeftOut left(over);
    // The picture is drawn before the return destroys left, so the objects are still hidden during
    // both the measuring and the drawing.
    return rt::Compositor::render(photo, wholeUnits(photo.localBounds()), SCALE);
}

PictureKeeper::Lines PictureKeeper::linesFor(const rt::PictureSaved& saved, const std::string& home) {
    using Via = rt::PictureSaved::Via;
    switch (saved.via) {
    case Via::File: {
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string
        // is the file name.
        const std::string file = saved.where.substr(saved.where.find_last_of('/') + 1);
        return {"Picture saved in ", folderShown(saved.where, home), file};
    }
    case Via::Download: return {"Picture saved", "", "Look for it in your downloads"};
    case Via::Share: return {"Picture ready to share", "", "Choose where it goes"};
    case Via::Failed: break;
    }
    return {"The picture could not be saved", "", saved.error};
}

// Drawing and encoding come first, then the system port; the first step that fails sets the error.
// Success or failure, the toast tells the player and the result goes back to the caller.
rt::PictureSaved PictureKeeper::keep(ui::ScreenBase& screen, rt::MovieClip& photo,
                                     std::initializer_list<rt::DisplayObject*> over, rt::Point toastAt) {
    rt::PictureSaved saved;
    std::vector<uint8_t> png;
    rt::Stage* stage = rt::Stage::current();
    rt::SystemPort* system = stage ? stage->platform().system : nullptr;
    if (!rt::encodePng(compose(photo, over), png)) saved.error = "the photo could not be drawn";
    else if (!system) saved.error = "pictures cannot be saved here";
    else saved = system->savePicture(NAME, png);
    if (!saved.ok()) rt::report("cannot save the picture: " + saved.error);

    // An earlier toast goes first, as both use the name TOAST, by which Bestiary::keepToastOffUndo
    // finds the toast to move.
    if (ui::Popup* old = screen.popup(TOAST)) old->close();
    if (ui::Popup* toast = screen.openPopup("PictureToast", TOAST)) {
        rt::MovieClip* clip = toast->clip();
        clip->setX(toastAt.x);
        clip->setY(toastAt.y);
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        // getenv gives null when HOME is unset, which a std::string cannot be built from; an empty
        // home leaves the folder unshortened.
        const char* home = std::getenv("HOME");
        const Lines lines = linesFor(saved, home ? home : "");
        // Names from the system, in whatever language, cut to the box: a folder keeps its end.
        using Cut = rt::TextFit::Cut;
        rt::TextField* title = tTitle.in(clip);
        title->setText(rt::TextFit::fitted(title->style(), lines.title, lines.folder, Cut::Start));
        rt::TextField* detail = tDetail.in(clip);
        detail->setText(rt::TextFit::fitted(detail->style(), "", lines.detail, Cut::End));
    }
    return saved;
}
