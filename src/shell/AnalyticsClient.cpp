// Shape checks and the one start of the analytics client.
#include "shell/AnalyticsClient.h"

#include <cctype>
#include <cstdio>

const char* const AnalyticsClient::DefaultGameId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
const char* const AnalyticsClient::DefaultPublisherKey = "0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D-q7";

AnalyticsClient& AnalyticsClient::instance() {
    static AnalyticsClient client;
    return client;
}

bool AnalyticsClient::isGameId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool AnalyticsClient::isPublisherKey(const std::string& s) {
    if (s.size() != 39) return false;
    static const int groups[] = {8, 4, 4, 4, 12};
    size_t i = 0;
    for (int g = 0; g < 5; ++g) {
        for (int k = 0; k < groups[g]; ++k, ++i)
            if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F'))) return false;
        if (s[i++] != '-') return false;
    }
    // The GUID's five groups each end in a hyphen here; the fifth one starts the suffix.
    return std::islower(static_cast<unsigned char>(s[37])) && std::isdigit(static_cast<unsigned char>(s[38]));
}

void AnalyticsClient::configure(const std::string& gameId, const std::string& key, const std::string& endpoint) {
    if (isGameId(gameId)) m_gameId = gameId;
    else if (!gameId.empty()) std::fprintf(stderr, "nestmum2: analytics game identifier has the wrong shape; using the default\n");
    if (isPublisherKey(key)) m_key = key;
    else if (!key.empty()) std::fprintf(stderr, "nestmum2: analytics publisher key has the wrong shape; using the default\n");
    m_endpoint = endpoint;
}

void AnalyticsClient::start(rt::MovieClip* root) {
    if (m_started) return;
    m_started = true;
    m_root = root;
    ++m_startCount;
}

std::string AnalyticsClient::describe() const {
    std::string masked = m_key.size() > 4 ? std::string(m_key.size() - 3, '*') + m_key.substr(m_key.size() - 3) : "***";
    return "game " + m_gameId + ", key " + masked + (m_endpoint.empty() ? ", no endpoint" : ", endpoint set");
}
