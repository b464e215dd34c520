// Decoded assets kept by the bytes they were decoded from, for a process that decodes the
// same files over and over: the tests start a game in nearly every case, and decoding the
// atlas pages is most of that start. Off unless switched on; the game
// itself decodes a page when it is drawn and frees it when idle, so that its memory stays
// small. What is kept is const and handed out shared or copied, so a user that changes what
// it got changes nothing for the next one.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class DecodeMemos {
public:
    // Switching off forgets everything kept.
    static void keep(bool on) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().on = on;
        ++state().generation;
    }
    static bool kept() {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().on;
    }

protected:
    struct State {
        std::mutex mutex;
        bool on = false;
        uint64_t generation = 0;  // a table made in an earlier one is emptied first
    };
    static State& state() {
        static State s;
        return s;
    }
};

template <class Decoded>
class DecodeMemo : DecodeMemos {
public:
    // What was kept for exactly these bytes, or null (always null while memos are off).
    std::shared_ptr<const Decoded> find(const uint8_t* data, size_t size) {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!fresh()) return nullptr;
        auto [first, last] = m_entries.equal_range(keyOf(data, size));
        for (auto it = first; it != last; ++it)
            if (it->second.bytes.size() == size && std::memcmp(it->second.bytes.data(), data, size) == 0)
                return it->second.decoded;
        return nullptr;
    }
    // Keeps what these bytes decoded to, while memos are on.
    void add(const uint8_t* data, size_t size, std::shared_ptr<const Decoded> decoded) {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!fresh()) return;
        m_entries.emplace(keyOf(data, size), Entry{std::vector<uint8_t>(data, data + size), std::move(decoded)});
    }

private:
    struct Entry {
        std::vector<uint8_t> bytes;
        std::shared_ptr<const Decoded> decoded;
    };
    static size_t keyOf(const uint8_t* data, size_t size) {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    // Caller holds the lock. False while memos are off.
    bool fresh() {
        if (m_generation != state().generation) {
            m_entries.clear();
            m_generation = state().generation;
        }
        return state().on;
    }

    std::unordered_multimap<size_t, Entry> m_entries;
    uint64_t m_generation = 0;
};

}  // namespace rt
