// SDL window, letterboxed stage texture, fullscreen toggle, cursor and pointer mapping.
#include "platform/desktop/SdlWindow.h"

#include <optional>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int stageWidth, int stageHeight, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->m_stageWidth = stageWidth;
    w->m_stageHeight = stageHeight;
    // Filtered scaling when the window is not at 1:1; at 1:1 the copy is exact either way.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touch is handled as touch: no second, synthesised mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's own framebuffer (shared memory on X), never one emulated through GL:
    // loading a GL driver took about 100 ms of every start, and 85 MB.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, stageWidth, stageHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->m_window) return fail("cannot open the window");
    SDL_SetWindowMinimumSize(w->m_window, stageWidth / 4, stageHeight / 4);
    // The game scales the stage into the framebuffer itself, only where the frame changed:
    // a whole frame into a 1440 x 1080 window takes about a millisecond, where SDL's software
    // renderer took six, and a small change a few microseconds. A renderer the player names
    // (SDL_RENDER_DRIVER=opengl) draws instead, as does one on a video driver with no
    // framebuffer of its own, or one in a pixel layout other than 32-bit RGB.
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    if (!chosen || !*chosen) {
        if (SDL_Surface* s = SDL_GetWindowSurface(w->m_window)) {
            w->m_ownScaling = s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
            if (!w->m_ownScaling) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
    }
    w->m_texWidth = stageWidth;
    w->m_texHeight = stageHeight;
    if (w->m_ownScaling) {
        w->m_frame.assign(size_t(stageWidth) * size_t(stageHeight), 0);
    } else {
        w->m_renderer = SDL_CreateRenderer(w->m_window, -1, 0);
        if (!w->m_renderer) w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_ACCELERATED);
        if (!w->m_renderer) return fail("cannot draw into the window");
        w->m_texture = SDL_CreateTexture(w->m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, stageWidth, stageHeight);
        if (!w->m_texture) return fail("cannot make the stage texture");
    }
    w->m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    w->m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    w->layout();
    return w;
}

SdlWindow::~SdlWindow() {
    if (m_hand) SDL_FreeCursor(m_hand);
    if (m_arrow) SDL_FreeCursor(m_arrow);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::layout() {
    if (m_ownScaling) {
        SDL_Surface* s = SDL_GetWindowSurface(m_window);  // made again for a new window size
        m_outWidth = s ? s->w : 0;
        m_outHeight = s ? s->h : 0;
    } else {
        SDL_GetRendererOutputSize(m_renderer, &m_outWidth, &m_outHeight);
    }
    SDL_GetWindowSize(m_window, &m_winWidth, &m_winHeight);
    m_repaint = true;
    if (m_outWidth <= 0 || m_outHeight <= 0) { m_destW = m_destH = 0; return; }
    double s = std::min(double(m_outWidth) / m_stageWidth, double(m_outHeight) / m_stageHeight);
    // Close to 1:1 (or 2:1) means exactly that, so the frame is shown pixel for pixel.
    for (double whole : {1.0, 2.0})
        if (std::abs(s - whole) < 0.02 * whole && m_outWidth >= m_stageWidth * whole && m_outHeight >= m_stageHeight * whole) s = whole;
    m_destW = int(std::lround(m_stageWidth * s));
    m_destH = int(std::lround(m_stageHeight * s));
    m_destX = (m_outWidth - m_destW) / 2;
    m_destY = (m_outHeight - m_destH) / 2;
    m_scaler.resize(m_texWidth, m_texHeight, m_destW, m_destH);
}

void SdlWindow::stageRectInPixels(int& x, int& y, int& w, int& h) const {
    x = m_destX; y = m_destY; w = m_destW; h = m_destH;
}

std::string SdlWindow::rendererName() const {
    if (m_ownScaling) return "framebuffer";
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name ? info.name : "";
}

Point SdlWindow::toStage(double wx, double wy) const {
    if (m_destW <= 0 || m_destH <= 0 || m_winWidth <= 0 || m_winHeight <= 0) return {0, 0};
    double px = wx * m_outWidth / m_winWidth, py = wy * m_outHeight / m_winHeight;
    double sx = (px - m_destX) * m_stageWidth / m_destW, sy = (py - m_destY) * m_stageHeight / m_destH;
    return {std::clamp(sx, 0.0, m_stageWidth - 0.001), std::clamp(sy, 0.0, m_stageHeight - 0.001)};
}

void SdlWindow::present(const Image& frame, const std::vector<Rect>& dirty) {
    if (frame.isEmpty()) return;
    if (frame.width != m_texWidth || frame.height != m_texHeight) {
        // The frame is composed at another pixel scale: a texture of its size.
        if (m_ownScaling) {
            m_frame.assign(size_t(frame.width) * size_t(frame.height), 0);
        } else {
            SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
            if (!t) return;
            SDL_DestroyTexture(m_texture);
            m_texture = t;
        }
        m_texWidth = frame.width;
        m_texHeight = frame.height;
        m_haveFrame = false;
        layout();
    }
    auto copy = [&](int x0, int y0, int x1, int y1) {
        if (!m_ownScaling) {
            SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
            SDL_UpdateTexture(m_texture, &rect, &frame.pixels[size_t(y0) * size_t(frame.width) + size_t(x0)], frame.width * 4);
            return;
        }
        for (int y = y0; y < y1; ++y) {
            const size_t at = size_t(y) * size_t(frame.width) + size_t(x0);
            std::copy_n(frame.pixels.data() + at, size_t(x1 - x0), m_frame.data() + at);
        }
    };
    std::vector<Rect> changed;
    if (!m_haveFrame) {
        copy(0, 0, frame.width, frame.height);
        m_haveFrame = true;
        m_repaint = true;
    } else {
        for (const Rect& r : dirty) {
            int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
            int x1 = std::min(frame.width, int(std::ceil(r.right()))), y1 = std::min(frame.height, int(std::ceil(r.bottom())));
            if (x1 <= x0 || y1 <= y0) continue;
            copy(x0, y0, x1, y1);
            changed.push_back({double(x0), double(y0), double(x1 - x0), double(y1 - y0)});
        }
    }
    // A frame with nothing new is not drawn or shown again.
    if (m_repaint || (!m_ownScaling && !changed.empty())) redraw();
    else if (!changed.empty()) showChanged(changed);
}

void SdlWindow::drawBars(SDL_Surface* s) {
    const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    const SDL_Rect bars[] = {{0, 0, m_outWidth, m_destY},
                             {0, m_destY + m_destH, m_outWidth, m_outHeight - m_destY - m_destH},
                             {0, m_destY, m_destX, m_destH},
                             {m_destX + m_destW, m_destY, m_outWidth - m_destX - m_destW, m_destH}};
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_FillRect(s, &r, black);
}

void SdlWindow::redraw() {
    m_exposed = false;
    if (m_ownScaling) {
        SDL_Surface* s = SDL_GetWindowSurface(m_window);
        if (!s) return;  // no framebuffer for now (a minimised window): drawn once there is one
        if (s->w != m_outWidth || s->h != m_outHeight) layout();
        if (!m_haveFrame || m_destW <= 0) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        } else {
            drawBars(s);
            auto* stage = static_cast<uint32_t*>(s->pixels) + size_t(m_destY) * size_t(s->pitch / 4) + size_t(m_destX);
            m_scaler.scale(m_frame.data(), m_texWidth, stage, s->pitch / 4, {0, 0, m_destW, m_destH});
        }
        SDL_UpdateWindowSurface(m_window);
    } else {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        if (m_haveFrame && m_destW > 0) {
            SDL_Rect dest{m_destX, m_destY, m_destW, m_destH};
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
        }
        SDL_RenderPresent(m_renderer);
    }
    m_repaint = false;
    ++m_paints;
    ++m_shows;
}

void SdlWindow::showChanged(const std::vector<Rect>& changed) {
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    if (!s || s->w != m_outWidth || s->h != m_outHeight) {
        redraw();  // the framebuffer was made again: nothing of the last picture is left in it
        return;
    }
    if (m_destW <= 0) return;
    auto* stage = static_cast<uint32_t*>(s->pixels) + size_t(m_destY) * size_t(s->pitch / 4) + size_t(m_destX);
    std::vector<SDL_Rect> shown;
    for (const Rect& r : changed) {
        PixelSpan span = m_scaler.affected(r);
        if (span.isEmpty()) continue;
        m_scaler.scale(m_frame.data(), m_texWidth, stage, s->pitch / 4, span);
        shown.push_back({m_destX + span.x0, m_destY + span.y0, span.x1 - span.x0, span.y1 - span.y0});
    }
    if (shown.empty()) return;
    SDL_UpdateWindowSurfaceRects(m_window, shown.data(), int(shown.size()));
    ++m_shows;
}

void SdlWindow::setCursor(Cursor cursor) {
    if (cursor == m_cursor) return;
    m_cursor = cursor;
    SDL_Cursor* c = cursor == Cursor::Hand ? m_hand : m_arrow;
    if (c) SDL_SetCursor(c);
}

// SDL hands X the title in the program's locale, the C one, where a title with a letter
// beyond ASCII is dropped whole: such letters show as '?' (a folder's name in a notice).
void SdlWindow::setTitle(const std::string& title) {
    std::string shown;
    for (size_t i = 0; i < title.size(); ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        if (c < 0x80) shown += char(c);
        else if ((c & 0xC0) != 0x80) shown += '?';  // one per letter: its continuation bytes go
    }
    SDL_SetWindowTitle(m_window, shown.c_str());
}

bool SdlWindow::isFullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(m_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layout();
    redraw();
}

bool SdlWindow::pollEvents(const PointerSink& sink, const KeySink& keys) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, sink, keys, open);
    // Drawn once however many of the window's events asked for it.
    if (m_repaint) redraw();
    else if (m_exposed && SDL_UpdateWindowSurface(m_window) != 0) redraw();
    else if (m_exposed) ++m_shows;
    m_exposed = false;
    return open;
}

namespace {
// The game's keys; every other key stays with the window.
std::optional<KeyPress> gameKey(const SDL_Keysym& k) {
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
    case SDLK_TAB: return KeyPress{Key::Tab, shift};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyPress{Key::Enter};
    case SDLK_SPACE: return KeyPress{Key::Space};
    case SDLK_ESCAPE: return KeyPress{Key::Escape};
    case SDLK_LEFT: return KeyPress{Key::Left};
    case SDLK_RIGHT: return KeyPress{Key::Right};
    case SDLK_UP: return KeyPress{Key::Up};
    case SDLK_DOWN: return KeyPress{Key::Down};
    default: return std::nullopt;
    }
}
}  // namespace

void SdlWindow::handle(const SDL_Event& e, const PointerSink& sink, const KeySink& keys, bool& open) {
    auto emit = [&](PointerKind k, Point p) { if (sink) sink(k, p); };
    switch (e.type) {
    case SDL_QUIT:
        open = false;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            layout();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_repaint = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The framebuffer still holds the picture; a renderer's next picture is drawn whole.
            if (m_ownScaling) m_exposed = true;
            else m_repaint = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // A held arrow repeats (a carried tool keeps moving); any other held key is one press.
        if (e.key.repeat && e.key.keysym.sym != SDLK_LEFT && e.key.keysym.sym != SDLK_RIGHT &&
            e.key.keysym.sym != SDLK_UP && e.key.keysym.sym != SDLK_DOWN)
            break;
        if (e.key.keysym.sym == SDLK_F11 || ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
            toggleFullscreen();
            break;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE && isFullscreen()) {
            toggleFullscreen();
            break;
        }
        if (std::optional<KeyPress> k = gameKey(e.key.keysym); k && keys) keys(*k);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        emit(PointerKind::Move, toStage(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // While the button is held the window keeps the mouse, so a drag that leaves the
        // window still moves the tool and its release still arrives.
        SDL_CaptureMouse(e.type == SDL_MOUSEBUTTONDOWN ? SDL_TRUE : SDL_FALSE);
        emit(PointerKind::Move, toStage(e.button.x, e.button.y));
        emit(e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up, toStage(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; touch positions are fractions of the window.
        long long id = (long long)e.tfinger.fingerId;
        if (e.type == SDL_FINGERDOWN && m_finger < 0) m_finger = id;
        if (id != m_finger) break;
        Point p = toStage(e.tfinger.x * m_winWidth, e.tfinger.y * m_winHeight);
        emit(PointerKind::Move, p);
        if (e.type == SDL_FINGERDOWN) emit(PointerKind::Down, p);
        if (e.type == SDL_FINGERUP) { emit(PointerKind::Up, p); m_finger = -1; }
        break;
    }
    default:
        break;
    }
}

}  // namespace rt
