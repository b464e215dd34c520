// The game-distribution analytics client, in its least form: started once with the game
// identifier, the publisher key and the root clip. It keeps a local count of starts and
// never downloads or runs code, never shows the key, and sends nothing anywhere: this build
// has no reporting endpoint.
#pragma once
#include <string>

namespace rt {
class MovieClip;
}

class AnalyticsClient {
public:
    static AnalyticsClient& instance();

    // The identifiers come from the settings, which check their shapes.
    void configure(const std::string& gameId, const std::string& publisherKey);
    void start(rt::MovieClip* root);                        // once per run; later calls change nothing
    void reset();                                           // a new run (tests, a new session)

    bool started() const { return m_started; }
    int startCount() const { return m_startCount; }
    const std::string& gameId() const { return m_gameId; }
    rt::MovieClip* root() const { return m_root; }
    std::string describe() const;                           // for messages: the key masked

private:
    std::string m_gameId;
    std::string m_key;
    rt::MovieClip* m_root = nullptr;
    bool m_started = false;
    int m_startCount = 0;
};
