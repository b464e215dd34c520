// The link check shared by the desktop, web and headless back ends.
#include "platform/LinkPolicy.h"

#include <cctype>
#include <ostream>

#include "runtime/MessageText.h"
#include "runtime/Report.h"

namespace rt {

namespace {

std::string lowerPrefix(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string refusal(const std::string& url, const std::string& why) {
    return "link refused: " + why + ": " + MessageText::shown(url);
}

}  // namespace

std::string LinkPolicy::whyRefused(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > MaxLength) return "address is longer than " + std::to_string(MaxLength) + " characters";
    for (unsigned char c : url)
        // A space, a control character or a non-ASCII byte could split the address when a
        // launcher or a shell reads it; real addresses carry these percent-encoded.
        if (c <= 0x20 || c >= 0x7F) return "address holds a space, control or non-ASCII character";
    size_t hostStart = 0;
    if (lowerPrefix(url, 8) == "https://") hostStart = 8;
    else if (lowerPrefix(url, 7) == "http://") hostStart = 7;
    else return "only http and https addresses are opened";
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // "https://good.example@evil.example/" reads as good.example to a player and opens
    // evil.example: a user name or password before the host is never accepted.
    if (authority.find('@') != std::string::npos) return "address names a user before its host";
    if (authority.empty() || authority[0] == ':') return "address has no host";
    return {};
}

bool LinkPolicy::allows(const std::string& url) { return whyRefused(url).empty(); }

bool LinkPolicy::admit(const std::string& url, std::ostream& err) {
    std::string why = whyRefused(url);
    if (why.empty()) return true;
    err << refusal(url, why) << "\n";
    return false;
}

bool LinkPolicy::admit(const std::string& url) {
    std::string why = whyRefused(url);
    if (why.empty()) return true;
    report(refusal(url, why));
    return false;
}

}  // namespace rt
