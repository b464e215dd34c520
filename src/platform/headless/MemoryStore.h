// A store port in memory: the runner's store without a save folder, and the tests' store.
// Records are texts; writes can be made to fail; a record kept aside is copied to
// "<name>.broken" and stays in place until it is written over.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/StorePort.h"

namespace rt {

class MemoryStore : public StorePort {
public:
    std::map<std::string, std::string> texts;   // every record by name
    bool failWrites = false;                    // writes fail while set
    bool failQuarantine = false;                // keeping aside fails while set, as storage too full for a copy
    int writes = 0;                             // writes that succeeded

    std::optional<std::string> read(const std::string& name) override {
        auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (failWrites) return false;
        ++writes;
        texts[name] = text;
        return true;
    }
    std::string whyNotWritten(const std::string&) override { return failWrites ? "the store refuses writes" : ""; }
    std::string quarantine(const std::string& name) override {
        auto it = texts.find(name);
        if (it == texts.end() || failQuarantine) return {};
        const std::string kept = name + ".broken";
        texts[kept] = it->second;
        return kept;
    }
};

}  // namespace rt
