// A persistent key-value record opened by name (booleans, numbers, texts, lists, keyed
// records), held in memory as JSON and written whole through the store port on flush.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class StorePort;

class LocalStore {
public:
    static constexpr int MaxDepth = 16;   // the game's record nests 3 levels deep

    // Claims the record on the port, then reads it. A copy of the game that finds the record
    // held by another running copy says so once and never writes it. A record that cannot be understood (damaged, too
    // large, nested too deep) is copied aside by the port, said so (rt::report), and what
    // could be read is written in its place at once. When it cannot be kept aside, or cannot
    // be read at all, the stored bytes are held: never overwritten, the game playing on from
    // memory, until a later flush manages to keep them aside.
    LocalStore(std::string name, StorePort* port);

    const std::string& name() const { return m_name; }
    nlohmann::json& data() { return m_data; }                // a JSON object: key -> value
    const nlohmann::json& data() const { return m_data; }
    // Writes the whole record; false when it was not written. A failure is said once per run
    // of failures, naming where the record is and the system's reason, and stays in the
    // notice until a write succeeds again.
    bool flush();
    // Keeps a copy of the text on disk under a new name, before a repaired record replaces
    // it; returns that name, or "" when nothing was kept (then the stored text is held).
    std::string keepAside();

    bool holdsStoredBytes() const { return m_held; }         // the stored record is left alone
    // False when another running copy of the game holds the save: this one never writes it.
    bool savesHere() const { return !m_elsewhere; }
    // Says a line about what reading the record found (a repair, photos dropped) and keeps
    // it in the notice.
    void tell(const std::string& message);

    // What the player should know about the record now ("" when nothing): what reading it
    // found, then why it is not being saved. The web page shows it, since its console is
    // no place for the player.
    std::string notice() const;

private:
    void say(const std::string& message, bool replacesNotice = true);
    bool retryKeepAside();
    void sayWriteFailure();

    std::string m_name;
    StorePort* m_port = nullptr;
    nlohmann::json m_data = nlohmann::json::object();
    std::string m_notice;             // what reading found
    std::string m_writeNotice;        // why the last flush wrote nothing; cleared by a write
    bool m_stored = false;            // the port held a record when it was opened, not yet kept aside
    bool m_held = false;              // that record must not be overwritten
    bool m_canRetry = false;          // keeping it aside may work later (not for what cannot be read)
    bool m_warnedWriteFailure = false;
    bool m_elsewhere = false;         // another running instance holds the record
};

}  // namespace rt
