// Which web addresses the game may hand to the host's browser: http and https only, with a
// host and no user name before it, at most MaxLength characters, and nothing that a launcher
// could read as a second argument or a second line. Every back end asks here before it opens
// anything; a refusal is said once on stderr, the address masked and cut short.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace rt {

class LinkPolicy {
public:
    LinkPolicy() = delete;

    static constexpr size_t MaxLength = 2048;                     // longer addresses are refused

    static bool allows(const std::string& url);                   // http:// or https://, a host, no user, no spaces or control characters
    static std::string whyRefused(const std::string& url);        // "" when allowed, else the reason in a few words
    // allows(), saying "link refused: REASON: URL" (URL masked and cut) on err when it does not.
    static bool admit(const std::string& url, std::ostream& err);
    static bool admit(const std::string& url);                    // the same, said through the report sink
};

}  // namespace rt
