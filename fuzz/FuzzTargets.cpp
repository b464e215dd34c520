// One input through one loader, as the game would meet it. Nothing here checks results: a
// harness fails by crashing, by a sanitizer report or by taking too long.
#include "FuzzTargets.h"

#include <memory>
#include <sstream>

#include "app/ScriptLine.h"
#include "app/Settings.h"
#include "platform/Platform.h"
#include "platform/headless/MemoryStore.h"
#include "runtime/AssetPack.h"
#include "runtime/LocalStore.h"
#include "runtime/MovieClip.h"
#include "runtime/OggVorbisCheck.h"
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
    if (!rt::AssetPack::loadFromMemory(text(data, size), pagesToCome, stage.library(), &error)) return;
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
    rt::SoundBank::loadBytes(data, size, library, &error);
    rt::OggVorbisCheck::verifyChecksums = checked;
}

const std::vector<FuzzTargets::Harness>& FuzzTargets::all() {
    static const std::vector<Harness> harnesses{
        {"save_record", &saveRecord}, {"settings", &settings},       {"script", &script},
        {"library_pack", &libraryPack}, {"sounds_pack", &soundsPack},
    };
    return harnesses;
}
