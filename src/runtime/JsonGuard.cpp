// Depth scan, guarded parse and checked reads of JSON values.
#include "runtime/JsonGuard.h"

#include <cmath>

namespace rt {

using nlohmann::json;

namespace {

// Turns outside JSON text into a value in two passes, a bracket count and then the library's
// parser, and hands out single members through checked reads. The parse reports trouble as nullopt
// with a reason, while the readers throw through fault, which puts the caller's label before the
// rule that was broken. The optional readers fall back only when the member is missing; a present
// one goes through the strict reader, so a bad value, null included, throws instead of becoming
// the default.
[[noreturn]] void fault(const char* what, const std::string& why) { throw JsonGuard::Fault(std::string(what) + " " + why); }

}  // namespace

// One pass without recursion: with maxDepth 2, "[[1]]" passes and "[[[" fails at its third
// bracket. Whether the brackets match is left to the parser.
bool JsonGuard::depthWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return true;
}

std::optional<json> JsonGuard::parse(const std::string& text, std::string* why) {
    // Checked before parsing: a text of nothing but brackets would otherwise build a
    // container per byte (gigabytes for a few megabytes of text).
    if (!depthWithin(text)) {
        if (why) *why = "nested deeper than " + std::to_string(MaxDepth) + " levels";
        return std::nullopt;
    }
    // The false turns exceptions off: a syntax error yields a discarded value, which the next test
    // catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (why) *why = "does not parse";
        return std::nullopt;
    }
    return j;
}

long long JsonGuard::integer(const json& v, long long lo, long long hi, const char* what) {
    const std::string range = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // Tested first because is_number_integer is also true for unsigned values; the upper bound is
    // compared unsigned, before the cast to signed.
    if (v.is_number_unsigned()) {
        const auto u = v.get<json::number_unsigned_t>();
        if (u > static_cast<unsigned long long>(hi)) fault(what, range);
        if (hi >= 0 && static_cast<long long>(u) < lo) fault(what, range);
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<json::number_integer_t>();
        if (i < lo || i > hi) fault(what, range);
        return i;
    }
    if (v.is_number_float()) {
        // Compared as a double before the conversion: casting an out-of-range double is undefined.
        const double d = v.get<double>();
        // 3.0 passes and returns 3, while 2.5 differs from its floor and faults.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi)) fault(what, range);
        return static_cast<long long>(d);
    }
    fault(what, range);
}

double JsonGuard::number(const json& v, double lo, double hi, const char* what) {
    if (!v.is_number()) fault(what, "must be a number");
    const double d = v.get<double>();
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!std::isfinite(d) || d < lo || d > hi)
        fault(what, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return d;
}

const std::string& JsonGuard::text(const json& v, const char* what) {
    if (!v.is_string()) fault(what, "must be a text");
    // Refers into v, so it is valid only while v lives unchanged.
    return v.get_ref<const std::string&>();
}

bool JsonGuard::boolean(const json& v, const char* what) {
    if (!v.is_boolean()) fault(what, "must be true or false");
    return v.get<bool>();
}

const json& JsonGuard::at(const json& obj, const char* key) {
    if (!obj.is_object()) fault(key, "belongs in an object, and there is none");
    auto it = obj.find(key);
    if (it == obj.end()) fault(key, "is missing");
    return *it;
}

const json& JsonGuard::at(const json& arr, size_t index, const char* what) {
    if (!arr.is_array() || index >= arr.size()) fault(what, "has too few entries");
    return arr[index];
}

const json& JsonGuard::array(const json& v, const char* what) {
    if (!v.is_array()) fault(what, "must be a list");
    return v;
}

int JsonGuard::integerOr(const json& obj, const char* key, int fallback, int lo, int hi) {
    // The key must be known to exist before obj[key], because operator[] on a const object does
    // not insert a missing one.
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return integer(obj[key], lo, hi, key);
}

double JsonGuard::numberOr(const json& obj, const char* key, double fallback, double lo, double hi) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return number(obj[key], lo, hi, key);
}

std::string JsonGuard::textOr(const json& obj, const char* key, const std::string& fallback) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return text(obj[key], key);
}

bool JsonGuard::booleanOr(const json& obj, const char* key, bool fallback) {
    if (!obj.is_object() || !obj.contains(key)) return fallback;
    return boolean(obj[key], key);
}

}  // namespace rt
