// One input through one loader, as the game would meet it. Nothing here checks results: a
// harness fails by crashing, by a sanitizer report or by taking too long.
#include "FuzzTargets.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ScriptLine.h"
#include "app/Settings.h"
#include "platform/Platform.h"
#include "platform/headless/MemoryStore.h"
#include "runtime/AssetPack.h"
#include "runtime/Compositor.h"
#include "runtime/LibraryFile.h"
#include "values/ImageCodec.h"
#include "runtime/LocalStore.h"
#include "runtime/MovieClip.h"
#include "runtime/OggVorbisCheck.h"
#include "runtime/Report.h"
#include "runtime/SoundBank.h"
#include "runtime/Stage.h"
#include "state/DataGame.h"

namespace {

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace

void FuzzTargets::saveRecord(const uint8_t* data, size_t size) {
    rt::MemoryStore port;
    port.texts["Nestmum2SO"] = text(data, size);
    {
        rt::LocalStore record("Nestmum2SO", &port);
        DataGame::reset();
        DataGame::init(&record);
        DataGame::LOAD();
        for (int slot = 0; slot <= 21; ++slot) {
            DataGame::isSlotFree(slot);
            DataGame::slotKind(slot);
            for (const char* list : {"arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2"})
                for (const char* item : {"skin", "hair", "haircolor", "eye", "cloth", "bulumata", "bedong", "pita", "topi"})
                    DataGame::slotLook(list, slot, item);
        }
        DataGame::isLocked();
        if (auto slot = DataGame::SAVEPHOTO()) DataGame::DELETEPHOTO(*slot);
        record.flush();
        DataGame::reset();
    }
    // What the game wrote must read back as a sound record, with nothing to keep aside.
    auto written = port.texts.find("Nestmum2SO");
    if (written == port.texts.end()) return;
    rt::MemoryStore reread;
    reread.texts["Nestmum2SO"] = written->second;
    rt::LocalStore again("Nestmum2SO", &reread);
    if (reread.texts.count("Nestmum2SO.broken")) __builtin_trap();
}

void FuzzTargets::settings(const uint8_t* data, size_t size) {
    std::ostringstream err;
    Settings::fromText(text(data, size), err);
}

void FuzzTargets::script(const uint8_t* data, size_t size) {
    rt::MemoryStore store;
    rt::Platform platform;
    platform.store = &store;
    rt::Stage stage(platform);
    std::istringstream in(text(data, size));
    int budget = 200;  // ticks for the whole input: the runner's own cap is a day of play
    for (std::string raw; std::getline(in, raw) && budget > 0;) {
        const ScriptLine line = ScriptLine::parse(raw);
        switch (line.kind) {
        case ScriptLine::Kind::Tick:
        case ScriptLine::Kind::Until:
            for (int i = 0; i < line.ticks && budget > 0; ++i, --budget) stage.runFrame();
            break;
        case ScriptLine::Kind::Move: stage.pointerMove(line.x, line.y); break;
        case ScriptLine::Kind::Press: stage.pointerDown(line.x, line.y); break;
        case ScriptLine::Kind::Release: stage.pointerUp(line.x, line.y); break;
        default: break;  // clicks, dumps, shots and shows need the game's assets or write files
        }
    }
}

void FuzzTargets::libraryPack(const uint8_t* data, size_t size) {
    rt::Stage stage;
    std::string error;
    auto pagesToCome = [](const std::string&) { return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{}); };
    if (!rt::AssetPack::loadFromMemory(std::vector<uint8_t>(data, data + size), pagesToCome, stage.library(), &error)) return;
    {
        rt::Stage::CodeScope scope(stage);
        int created = 0;
        for (const std::string& name : stage.library().symbolNames()) {
            if (++created > 16) break;
            std::unique_ptr<rt::MovieClip> clip = stage.create(name);
            if (clip) stage.root().addChild(std::move(clip));
        }
    }
    for (int i = 0; i < 4; ++i) stage.runFrame();
}

void FuzzTargets::soundsPack(const uint8_t* data, size_t size) {
    // A fuzzer cannot forge page checksums; it tests what lies behind them.
    const bool checked = rt::OggVorbisCheck::verifyChecksums;
    rt::OggVorbisCheck::verifyChecksums = false;
    rt::Library library;
    std::string error;
    // Streams are decoded when first played: every sound is asked for, so the decoder sees
    // them; a streamed one is read through, and sought into, as a voice would.
    rt::ReportSink before = rt::setReportSink([](const std::string&) {});
    if (rt::SoundBank::loadBytes(data, size, library, &error))
        for (const std::string& name : library.soundNames())
            if (auto s = library.sound(name); s && s->stream) {
                (void)s->allSamples();
                if (auto c = s->stream->open(); c && c->seek(int64_t(s->frameCount() / 2))) {
                    int16_t piece[2 * 64];
                    (void)c->read(piece, 64);
                }
            }
    rt::setReportSink(std::move(before));
    rt::OggVorbisCheck::verifyChecksums = checked;
}

std::vector<uint8_t> FuzzTargets::onePageLibrary(int pageW, int pageH, int srcW, int srcH) {
    rt::LibraryFile file;
    file.pages.push_back({"page.png", pageW, pageH});
    file.drawings.push_back({"art", 0, 1, 1, srcW, srcH, {0, 0, 800, 600}});
    rt::SymbolDef art;
    art.name = "Art";
    rt::ChildDef child;
    child.kind = rt::ChildKind::Drawing;
    child.ref = "art";
    child.keyframes.push_back({});
    art.children.push_back(child);
    file.symbols.push_back(art);
    return file.encode();
}

void FuzzTargets::atlasPage(const uint8_t* data, size_t size) {
    // The drawing covers the page inside the one-pixel border the loader asks for, as large
    // as the header says, so a page that lies about its size is read past its end if the
    // decoder lets it.
    int w = 0, h = 0;
    if (!rt::pngSize(data, size, w, h) || w < 3 || h < 3) {
        rt::Image image;  // too small for a drawing with its border: the decoder alone
        rt::decodePng(data, size, image);
        return;
    }
    const int srcW = std::min(w - 2, 4096), srcH = std::min(h - 2, 4096);
    const std::vector<uint8_t> pack = onePageLibrary(0, 0, srcW, srcH);
    const std::vector<uint8_t> page(data, data + size);
    auto readPage = [&page](const std::string&) { return std::optional<std::vector<uint8_t>>(page); };
    rt::Stage stage;
    std::string error;
    if (!rt::AssetPack::loadFromMemory(pack, readPage, stage.library(), &error)) return;
    {
        rt::Stage::CodeScope scope(stage);
        if (std::unique_ptr<rt::MovieClip> clip = stage.create("Art")) stage.root().addChild(std::move(clip));
    }
    rt::Compositor compositor(rt::Stage::Width, rt::Stage::Height);
    compositor.composeWhole(stage.root());
    stage.hitTarget({400, 300});
    stage.hitTarget({1, 599});
}

void FuzzTargets::commandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"nestmum2"};
    if (size > 0) args.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += char(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const CommandLine c = CommandLine::parse(int(args.size()), argv.data());
    // Each message is echoed on the terminal: one short line, nothing a terminal acts on.
    for (const std::string& e : c.errors) {
        if (e.size() > 200) __builtin_trap();
        for (unsigned char ch : e)
            if (ch < 0x20 || ch >= 0x7f) __builtin_trap();
    }
    if (c.frames < 0) __builtin_trap();
}

const std::vector<FuzzTargets::Harness>& FuzzTargets::all() {
    static const std::vector<Harness> harnesses{
        {"save_record", &saveRecord},   {"settings", &settings},     {"script", &script},
        {"library_pack", &libraryPack}, {"sounds_pack", &soundsPack}, {"atlas_page", &atlasPage},
        {"command_line", &commandLine},
    };
    return harnesses;
}
