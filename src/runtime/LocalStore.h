// A persistent key-value record opened by name (booleans, numbers, texts, lists, keyed
// records), held in memory as JSON and written whole through the store port on flush.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class StorePort;

class LocalStore {
public:
    // Reads the record from the port. A record that cannot be understood is kept aside by
    // the port, said so on stderr, and the record starts from what could be read.
    LocalStore(std::string name, StorePort* port);

    const std::string& name() const { return m_name; }
    nlohmann::json& data() { return m_data; }                // a JSON object: key -> value
    const nlohmann::json& data() const { return m_data; }
    bool flush();                                            // false when the write failed (said once on stderr)
    // Keeps the text on disk aside under a new name (before a repaired record replaces it);
    // returns that name, or "" when nothing could be kept.
    std::string keepAside();

private:
    std::string m_name;
    StorePort* m_port = nullptr;
    nlohmann::json m_data = nlohmann::json::object();
    bool m_warnedWriteFailure = false;
};

}  // namespace rt
