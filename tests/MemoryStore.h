// A store port in memory for tests: records as texts, writes that can be made to fail, and
// records kept aside under "<name>.broken".
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/StorePort.h"

class MemoryStore : public rt::StorePort {
public:
    std::map<std::string, std::string> texts;
    bool failWrites = false;
    int writes = 0;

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
    std::string quarantine(const std::string& name) override {
        auto it = texts.find(name);
        if (it == texts.end()) return {};
        const std::string kept = name + ".broken";
        texts[kept] = it->second;
        texts.erase(it);
        return kept;
    }
};
