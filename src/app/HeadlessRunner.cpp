// Script execution, dumps and screenshots of the headless runner.
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/AudioPort.h"
#include "platform/DisplayPort.h"
#include "platform/FileStore.h"
#include "platform/StorePort.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDisplay.h"
#include "app/Shutdown.h"
#include "app/StateDump.h"
#include "runtime/LocalStore.h"
#include "runtime/MovieClip.h"
#include "runtime/ImageCodec.h"
#include "platform/headless/MemoryStore.h"
#include "runtime/TextField.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A coordinate: a plain decimal number (no hex, no infinity, no nan).
bool parseCoordinate(const std::string& s, double& out) {
    if (s.empty() || s.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A count of ticks: a whole number up to a day of play, so a typo cannot run for hours.
constexpr long long MaxTicks = 30LL * 60 * 60 * 24;
bool parseTicks(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    long long n = std::stoll(s);
    if (n > MaxTicks) return false;
    out = int(n);
    return true;
}

}  // namespace

HeadlessRunner::HeadlessRunner(Options options) : m_options(std::move(options)) {
    if (!m_options.saveDir.empty()) m_store = std::make_unique<rt::FileStore>(m_options.saveDir);
    if (!m_store) m_store = std::make_unique<rt::MemoryStore>();  // no save folder: the record lives in memory
    m_display = std::make_unique<rt::HeadlessDisplay>();
    m_audio = std::make_unique<rt::HeadlessAudio>();
    rt::Platform platform;
    platform.display = m_display.get();
    platform.audio = m_audio.get();
    platform.store = m_store.get();
    platform.system = &m_system;
    m_session = std::make_unique<GameSession>(platform, m_options.seed);
    SoundManager::journalEnabled = true;
    static_cast<rt::HeadlessAudio*>(m_audio.get())->setTickSource([this] { return m_session->stage().tickCount(); });
}

HeadlessRunner::~HeadlessRunner() { m_session.reset(); }

bool HeadlessRunner::start(std::string* error) {
    if (!m_options.assetDir.empty() && !m_session->loadAssets(m_options.assetDir, error)) return false;
    uint64_t bytes = m_session->assetBytes();
    m_system.setBytes(bytes, bytes);  // everything is on disk from the start
    m_session->start();
    return true;
}

void HeadlessRunner::ticks(int n) {
    for (int i = 0; i < n && !shutdown::requested(); ++i) m_session->tick();
}

rt::DisplayObject* HeadlessRunner::find(const std::string& path) {
    Main* main = m_session->main();
    if (!main || path.empty()) return nullptr;
    size_t dot = path.find('.');
    rt::MovieClip* w = main->window(path.substr(0, dot));
    if (!w)  // clips put up by `show` stand beside the windows
        w = dynamic_cast<rt::MovieClip*>(m_session->stage().root().getChildByName(path.substr(0, dot)));
    if (!w || dot == std::string::npos) return w;
    return w->findByPath(path.substr(dot + 1));
}

std::optional<rt::Point> HeadlessRunner::hitPoint(rt::DisplayObject* object) {
    if (!object) return std::nullopt;
    rt::Stage& stage = m_session->stage();
    rt::Rect b = object->stageBounds().intersected({0, 0, double(rt::Stage::Width), double(rt::Stage::Height)});
    if (b.isEmpty()) return std::nullopt;
    // A drawing or a text takes the pointer through the clip that holds it: its own pixels
    // must be under the point, and the clip that takes the pointer there must be that holder.
    const bool drawn = object->kind() != rt::DisplayKind::Clip;
    rt::DisplayObject* taker = drawn ? object->parent() : object;
    auto hitsObject = [&](rt::Point p) {
        if (drawn && !object->hitsOwnDrawing(object->globalToLocal(p))) return false;
        for (rt::DisplayObject* t = stage.hitTarget(p); t; t = t->parent())
            if (t == taker) return true;
        return false;
    };
    // The hit point nearest the centre of the bounds, found on a grid over them.
    rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    if (hitsObject(centre)) return centre;
    std::optional<rt::Point> best;
    double bestDistance = 0;
    double step = std::max(1.0, std::min(b.width, b.height) / 24);
    for (double y = b.y + step / 2; y < b.bottom(); y += step)
        for (double x = b.x + step / 2; x < b.right(); x += step) {
            rt::Point p{x, y};
            double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
            if ((!best || d < bestDistance) && hitsObject(p)) { best = p; bestDistance = d; }
        }
    return best;
}

bool HeadlessRunner::click(const std::string& path, std::string* error) {
    rt::DisplayObject* object = find(path);
    if (!object) {
        if (error) *error = "click: nothing at '" + path + "'";
        return false;
    }
    std::optional<rt::Point> p = hitPoint(object);
    if (!p) {
        if (error) *error = "click: '" + path + "' cannot be hit (hidden, covered, outside the stage or not taking the pointer)";
        return false;
    }
    rt::Stage& stage = m_session->stage();
    stage.pointerMove(p->x, p->y);
    stage.pointerDown(p->x, p->y);
    stage.pointerUp(p->x, p->y);
    ticks(1);
    return true;
}

bool HeadlessRunner::runLine(const std::string& raw, std::string* error) {
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> w = words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    auto need = [&](size_t n) { return w.size() == n + 1; };
    if (cmd == "tick") {
        int n;
        if (!need(1) || !parseTicks(w[1], n)) return fail("tick needs a whole number of ticks (at most " + std::to_string(MaxTicks) + ")");
        ticks(n);
        return true;
    }
    if (cmd == "move" || cmd == "press" || cmd == "release") {
        double x, y;
        if (!need(2) || !parseCoordinate(w[1], x) || !parseCoordinate(w[2], y)) return fail(cmd + " needs X Y, two numbers");
        rt::Stage& s = m_session->stage();
        if (cmd == "move") s.pointerMove(x, y);
        else if (cmd == "press") s.pointerDown(x, y);
        else s.pointerUp(x, y);
        return true;
    }
    if (cmd == "click") {
        if (!need(1)) return fail("click needs a PATH");
        return click(w[1], error);
    }
    if (cmd == "until") {
        int n;
        if (!need(2) || !parseTicks(w[2], n)) return fail("until needs PATH and a whole number of ticks");
        for (int i = 0; i < n && !shutdown::requested(); ++i) {
            if (find(w[1])) return true;
            ticks(1);
        }
        if (find(w[1])) return true;
        return fail("until: '" + w[1] + "' did not appear within " + w[2] + " ticks");
    }
    if (cmd == "dump") {
        if (!need(1)) return fail("dump needs a FILE");
        std::ofstream out(w[1]);
        if (!out) return fail("dump: cannot write '" + w[1] + "'");
        out << dump().dump(2) << "\n";
        return bool(out) || fail("dump: cannot write '" + w[1] + "'");
    }
    if (cmd == "shot") {
        if (!need(1)) return fail("shot needs a FILE");
        return writeShot(w[1], error);
    }
    if (cmd == "show") {
        if (!need(1)) return fail("show needs a SYMBOL");
        rt::Stage& s = m_session->stage();
        rt::Stage::CodeScope scope(s);
        std::unique_ptr<rt::MovieClip> clip = s.create(w[1]);
        if (!clip) return fail("show: no symbol '" + w[1] + "'");
        clip->setName(w[1]);  // reachable as a PATH, listed under "shown" in the dump
        s.root().addChild(std::move(clip));
        return true;
    }
    return fail("unknown command '" + cmd + "'");
}

int HeadlessRunner::runScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "nestmum2: cannot read script '%s'\n", file.c_str());
        return 1;
    }
    std::string line, error;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!runLine(line, &error)) {
            std::fprintf(stderr, "nestmum2: %s:%d: %s\n", file.c_str(), n, error.c_str());
            m_session->close();
            return 1;
        }
        if (m_system.exitRequested() || shutdown::requested()) break;
    }
    m_session->close();
    return 0;
}

nlohmann::json HeadlessRunner::dump() {
    nlohmann::json d = StateDump::dump(*m_session, m_system.links());
    d["cursor"] = static_cast<rt::HeadlessDisplay*>(m_display.get())->cursor() == rt::Cursor::Hand ? "hand" : "arrow";
    return d;
}

bool HeadlessRunner::writeShot(const std::string& file, std::string* error) {
    rt::Stage& stage = m_session->stage();
    stage.compositor().compose(stage.root());
    if (!rt::writePngFile(file, stage.compositor().frame())) {
        if (error) *error = "shot: cannot write '" + file + "'";
        return false;
    }
    return true;
}
