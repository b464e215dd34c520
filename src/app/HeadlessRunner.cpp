// Script execution, dumps and screenshots of the headless runner.
#include "app/HeadlessRunner.h"

#include "values/Key.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/AudioPort.h"
#include "platform/DisplayPort.h"
#include "platform/FileStore.h"
#include "platform/RegularFile.h"
#include "platform/StorePort.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDisplay.h"
#include "app/ScriptLine.h"
#include "app/Shutdown.h"
#include "app/StateDump.h"
#include "runtime/HitPoint.h"
#include "runtime/LocalStore.h"
#include "runtime/MovieClip.h"
#include "values/ImageCodec.h"
#include "platform/headless/MemoryStore.h"
#include "runtime/MessageText.h"
#include "runtime/Report.h"
#include "runtime/TextField.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"

// Plays a script against a GameSession on headless ports. runScript() reads the lines and
// runLine() carries each one out, turning paths into objects through find() and objects into
// points through hitPoint(). Game time moves only when a line runs ticks, so pointer and key lines
// in a row act between the same two ticks. start() has to come before the lines, since it creates
// the window manager that find() searches. The session is handed bare pointers to the ports, which
// therefore have to outlive it.
HeadlessRunner::HeadlessRunner(Options options) : m_options(std::move(options)) {
    if (!m_options.saveDir.empty()) m_store = std::make_unique<rt::FileStore>(m_options.saveDir);
    if (!m_store) m_store = std::make_unique<rt::MemoryStore>();  // no save folder: the record lives in memory
    m_display = std::make_unique<rt::HeadlessDisplay>();
    m_audio = std::make_unique<rt::HeadlessAudio>();
    rt::Platform platform;
    platform.display = m_options.display ? m_options.display : m_display.get();
    platform.audio = m_audio.get();
    platform.store = m_store.get();
    platform.system = &m_system;
    m_session = std::make_unique<GameSession>(platform, m_options.seed);
    SoundManager::journalEnabled = true;
    static_cast<rt::HeadlessAudio*>(m_audio.get())->setTickSource([this] { return m_session->stage().tickCount(); });
}

// Closing the session flushes the save record through the store, so it is destroyed here while the
// ports still exist, whatever the order of the members.
HeadlessRunner::~HeadlessRunner() { m_session.reset(); }

bool HeadlessRunner::start(std::string* error) {
    // An empty asset folder skips loading without an error: the session then starts on a library
    // nothing was loaded into, with a size of 0 bytes.
    if (!m_options.assetDir.empty() && !m_session->loadAssets(m_options.assetDir, error)) return false;
    uint64_t bytes = m_session->assetBytes();
    m_system.setBytes(bytes, bytes);  // everything is on disk from the start
    m_session->start();
    return true;
}

void HeadlessRunner::ticks(int n) {
    // The stop request is looked at before each tick, so a long run ends early; a count of 0 runs
    // nothing.
    for (int i = 0; i < n && !shutdown::requested(); ++i) m_session->tick();
}

rt::DisplayObject* HeadlessRunner::find(const std::string& path) {
    Main* main = m_session->main();
    if (!main || path.empty()) return nullptr;
    // Only the first part names a window: "a.b.c" looks up "a" and then "b.c" inside it. Without a
    // dot substr() takes the whole path, and the window itself is the result.
    size_t dot = path.find('.');
    rt::MovieClip* w = main->window(path.substr(0, dot));
    if (!w)  // clips put up by `show` stand beside the windows
        w = dynamic_cast<rt::MovieClip*>(m_session->stage().root().getChildByName(path.substr(0, dot)));
    if (!w || dot == std::string::npos) return w;
    return w->findByPath(path.substr(dot + 1));
}

std::optional<rt::Point> HeadlessRunner::hitPoint(rt::DisplayObject* object) {
    if (!object) return std::nullopt;
    return rt::hitPoint(m_session->stage(), *object);
}

// Fails unless the object has a point where the pointer reaches it, so a script cannot press what
// a player could not. The closing tick is part of the click, and counts when a script times what
// follows.
bool HeadlessRunner::click(const std::string& path, std::string* error) {
    rt::DisplayObject* object = find(path);
    if (!object) {
        if (error) *error = "click: nothing at '" + rt::MessageText::shown(path, 200) + "'";
        return false;
    }
    std::optional<rt::Point> p = hitPoint(object);
    if (!p) {
        if (error) *error = "click: '" + rt::MessageText::shown(path, 200) + "' cannot be hit (hidden, covered, outside the stage or not taking the pointer)";
        return false;
    }
    rt::Stage& stage = m_session->stage();
    stage.pointerMove(p->x, p->y);
    stage.pointerDown(p->x, p->y);
    stage.pointerUp(p->x, p->y);
    ticks(1);
    return true;
}

// Returns false with the reason in `error` when the line fails, which ends the script; on success
// `error` is left as it was.
bool HeadlessRunner::runLine(const std::string& raw, std::string* error) {
    const ScriptLine line = ScriptLine::parse(raw);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string shown = rt::MessageText::shown(line.word, 200);
    rt::Stage& s = m_session->stage();
    switch (line.kind) {
    case ScriptLine::Kind::Empty: return true;
    case ScriptLine::Kind::Invalid: return fail(line.error);
    case ScriptLine::Kind::Tick: ticks(line.ticks); return true;
    case ScriptLine::Kind::Move: s.pointerMove(line.x, line.y); return true;
    case ScriptLine::Kind::Press: s.pointerDown(line.x, line.y); return true;
    case ScriptLine::Kind::Release: s.pointerUp(line.x, line.y); return true;
    case ScriptLine::Kind::Key: s.keyDown(*rt::keyFromName(line.word)); return true;
    case ScriptLine::Kind::Click: return click(line.word, error);
    case ScriptLine::Kind::Until:
        // Looks before each tick and once more after the last: with 3 ticks it looks up to 4
        // times, and with 0 just once. An object already there costs no game time.
        for (int i = 0; i < line.ticks && !shutdown::requested(); ++i) {
            if (find(line.word)) return true;
            ticks(1);
        }
        if (find(line.word)) return true;
        return fail("until: '" + shown + "' did not appear within " + std::to_string(line.ticks) + " ticks");
    case ScriptLine::Kind::Dump: {
        std::ofstream out(line.word);
        if (!out) return fail("dump: cannot write '" + shown + "'");
        out << dump().dump(2) << "\n";
        return bool(out) || fail("dump: cannot write '" + shown + "'");
    }
    case ScriptLine::Kind::Shot: return writeShot(line.word, error);
    case ScriptLine::Kind::Show: {
        // The clip is built outside a tick, so the scope is opened by hand, as
        // GameSession::start() does for the window manager.
        rt::Stage::CodeScope scope(s);
        std::unique_ptr<rt::MovieClip> clip = s.create(line.word);
        if (!clip) return fail("show: no symbol '" + shown + "'");
        clip->setName(line.word);  // reachable as a PATH, listed under "shown" in the dump
        s.root().addChild(std::move(clip));
        return true;
    }
    }
    return fail("unknown command");
}

// Returns 1 when the script cannot be read or a line fails, and 0 when the lines run out or an
// exit or stop request is seen after one that succeeded. Each way out closes the session, so the
// record is flushed after a failure too.
int HeadlessRunner::runScript(const std::string& file) {
    // A pipe or a device would block or never end; a script is a small regular file.
    const rt::RegularFile::Result read = rt::RegularFile::read(file, MaxScriptBytes);
    if (read.status != rt::RegularFile::Status::Read) {
        rt::report("cannot read script '" + rt::MessageText::shown(file, 200) + "': it " +
                   rt::RegularFile::describe(read, MaxScriptBytes));
        m_session->close();
        return 1;
    }
    std::istringstream in(read.bytes);
    std::string line, error;
    // Counted from 1 and including empty lines, so the number in the message matches the line in
    // the script file.
    for (int n = 1; std::getline(in, line); ++n) {
        if (!runLine(line, &error)) {
            rt::report(file + ":" + std::to_string(n) + ": " + error);
            m_session->close();
            return 1;
        }
        if (m_system.exitRequested() || shutdown::requested()) break;
    }
    m_session->close();
    return 0;
}

// The cursor and the pictures come from the runner's own ports, so they are added here to what
// StateDump reads from the session.
nlohmann::json HeadlessRunner::dump() {
    nlohmann::json d = StateDump::dump(*m_session, m_system.links());
    d["cursor"] = static_cast<rt::HeadlessDisplay*>(m_display.get())->cursor() == rt::Cursor::Hand ? "hand" : "arrow";
    d["pictures"] = m_system.pictures();
    return d;
}

bool HeadlessRunner::writeShot(const std::string& file, std::string* error) {
    rt::Stage& stage = m_session->stage();
    // Composed afresh rather than taken from the last tick, so a clip put up by the line before is
    // in the shot even when no tick has run since.
    stage.compositor().compose(stage.root());
    if (!rt::writePngFile(file, stage.compositor().frame())) {
        if (error) *error = "shot: cannot write '" + rt::MessageText::shown(file, 200) + "'";
        return false;
    }
    return true;
}
