// Which web addresses the game may hand to the host's browser: http and https only, with a
// host, and nothing that a launcher could read as a second argument or a second line.
// Every back end asks here before it opens anything; a refusal is said once on stderr.
#pragma once
#include <iosfwd>
#include <string>

namespace rt {

class LinkPolicy {
public:
    LinkPolicy() = delete;

    static bool allows(const std::string& url);                   // http:// or https://, a host, no spaces or control characters
    static std::string whyRefused(const std::string& url);        // "" when allowed, else the reason in a few words
    // allows(), saying "link refused: REASON: URL" on err when it does not.
    static bool admit(const std::string& url, std::ostream& err);
    static bool admit(const std::string& url);                    // the same, on stderr
};

}  // namespace rt
