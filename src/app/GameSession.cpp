// Start-up and shut-down shared by every front end.
#include "app/GameSession.h"

#include <filesystem>

#include "app/Settings.h"
#include "platform/SystemPort.h"

#include "runtime/LocalStore.h"
#include "runtime/Report.h"
#include "shell/AnalyticsClient.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "ui/TargetSizes.h"
#include "runtime/AssetPack.h"
#include "runtime/AtlasPages.h"
#include "runtime/SoundBank.h"

GameSession::GameSession(rt::Platform platform, uint64_t seed) : m_stage(platform) {
    m_stage.random().reseed(seed);
    DataGame::reset();
    SoundGame::reset();
    SoundManager::journal().clear();
    AnalyticsClient::instance().reset();
    Settings::active().apply();  // the settings in force reach the game
    // The mobile tuning is a property of the run, fixed before the game state is first
    // initialised (start), which sets the rubbing pace from it.
    DataGame::isMobile = Settings::active().mobileTuning(platform.system && platform.system->primaryPointerCoarse());
}

GameSession::~GameSession() { close(); }

void GameSession::applySettings(const std::string& file, bool required) {
    std::string said;
    Settings::setActive(file.empty() ? Settings() : Settings::fromFile(file, required, said));
    rt::reportEachLine(said);
}

bool GameSession::loadAssets(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* f : {"library.pack", "sounds.pack"}) {
        auto size = fs::file_size(fs::path(dir) / f, ec);
        if (!ec) m_assetBytes += size;
    }
    if (!rt::AssetPack::load(dir + "/library.pack", m_stage.library(), error)) return false;
    // Without its sounds the game still plays, silently.
    std::string soundError;
    if (!rt::SoundBank::load(dir + "/sounds.pack", m_stage.library(), &soundError)) {
        rt::report("playing without sound: " + soundError);
        SoundGame::playWithoutLibrary();
    }
    return true;
}

void GameSession::start() {
    rt::Stage::CodeScope scope(m_stage);
    m_record = std::make_unique<rt::LocalStore>("Nestmum2SO", m_stage.platform().store);
    DataGame::init(m_record.get());
    auto main = std::make_unique<Main>();
    m_main = main.get();
    m_main->setName("Main");
    m_stage.root().addChild(std::move(main));  // attaching runs the manager's start-up
    ui::TargetSizes::install(m_stage);         // small buttons take a fingertip's press
}

void GameSession::decodeFirstScreen() {
    rt::Stage::CodeScope scope(m_stage);  // text finds its font through the current stage
    rt::AtlasPages::useAllOf(m_stage.root());
}

void GameSession::close() {
    if (m_closed) return;
    m_closed = true;
    if (m_record) m_record->flush();
}
