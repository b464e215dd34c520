// The game-distribution analytics client, in its least form: started once with the game
// identifier, the publisher key and the root clip. It keeps a local count of sessions and
// never downloads or runs code, never shows the key, and sends nothing anywhere: this build
// has no reporting endpoint, so whatever address a setting names is only remembered.
#pragma once
#include <string>

namespace rt {
class MovieClip;
}

class AnalyticsClient {
public:
    static AnalyticsClient& instance();

    // Identifiers come from the settings; values of the wrong shape fall back to the defaults.
    void configure(const std::string& gameId, const std::string& publisherKey, const std::string& endpoint);
    void start(rt::MovieClip* root);                        // once per run; later calls change nothing

    bool started() const { return m_started; }
    int startCount() const { return m_startCount; }
    const std::string& gameId() const { return m_gameId; }
    bool hasKey() const { return !m_key.empty(); }
    std::string describe() const;                           // for logs: the key masked

    static bool isGameId(const std::string& s);             // 32 lower-case hex digits
    static bool isPublisherKey(const std::string& s);       // upper-case GUID, '-', a lower-case letter, a digit

    static const char* const DefaultGameId;
    static const char* const DefaultPublisherKey;

private:
    std::string m_gameId = DefaultGameId;
    std::string m_key = DefaultPublisherKey;
    std::string m_endpoint;
    rt::MovieClip* m_root = nullptr;
    bool m_started = false;
    int m_startCount = 0;
};
