// The one start of the analytics client.
#include "shell/AnalyticsClient.h"

AnalyticsClient& AnalyticsClient::instance() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::configure(const std::string& gameId, const std::string& key) {
    m_gameId = gameId;
    m_key = key;
}

void AnalyticsClient::start(rt::MovieClip* root) {
    if (m_started) return;
    m_started = true;
    m_root = root;
    ++m_startCount;
}

void AnalyticsClient::reset() {
    m_started = false;
    m_root = nullptr;
    m_startCount = 0;
}

std::string AnalyticsClient::describe() const {
    // Only the key's last three characters ever appear.
    std::string masked = m_key.size() > 3 ? std::string(m_key.size() - 3, '*') + m_key.substr(m_key.size() - 3) : "***";
    return "game " + m_gameId + ", key " + masked;
}
