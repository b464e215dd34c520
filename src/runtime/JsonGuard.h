// Reading JSON that came from outside (packs, the save record, settings): a parse that
// refuses deep nesting before it builds anything, and reads of single values that check
// their type and range before converting, so a hostile number is an error, never undefined
// behaviour. Readers throw JsonGuard::Fault; callers turn it into their one message.
#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class JsonGuard {
public:
    static constexpr int MaxDepth = 64;   // the deepest text the game writes is 4 levels

    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The document, or nullopt with the reason ("nested deeper than 64 levels", "does not
    // parse") when it is no JSON or nests too deep.
    static std::optional<nlohmann::json> parse(const std::string& text, std::string* why = nullptr);
    // True when no bracket of TEXT opens deeper than maxDepth (brackets inside strings do not count).
    static bool depthWithin(const std::string& text, int maxDepth = MaxDepth);

    // A whole number in [lo, hi]: an integer, or a float with no fraction.
    static long long integer(const nlohmann::json& v, long long lo, long long hi, const char* what);
    static int integer(const nlohmann::json& v, int lo, int hi, const char* what) {
        return int(integer(v, (long long)lo, (long long)hi, what));
    }
    static double number(const nlohmann::json& v, double lo, double hi, const char* what);  // finite, in [lo, hi]
    static const std::string& text(const nlohmann::json& v, const char* what);
    static bool boolean(const nlohmann::json& v, const char* what);

    // Member KEY of object OBJ (which must be an object); missing members throw.
    static const nlohmann::json& at(const nlohmann::json& obj, const char* key);
    static const nlohmann::json& at(const nlohmann::json& arr, size_t index, const char* what);
    static const nlohmann::json& array(const nlohmann::json& v, const char* what);   // v, when it is an array

    // Optional members: the default when missing, the checked value when present.
    static int integerOr(const nlohmann::json& obj, const char* key, int fallback, int lo, int hi);
    static double numberOr(const nlohmann::json& obj, const char* key, double fallback, double lo, double hi);
    static std::string textOr(const nlohmann::json& obj, const char* key, const std::string& fallback);
    static bool booleanOr(const nlohmann::json& obj, const char* key, bool fallback);
};

}  // namespace rt
