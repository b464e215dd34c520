// Creating objects by name: a C++ class registered under a symbol's name gives that symbol
// behaviour. Registration happens at static initialisation through RT_REGISTER_CLASS.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {

class MovieClip;

class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<MovieClip>()>;

    static ClassRegistry& instance();
    void add(const std::string& name, Factory factory);
    bool has(const std::string& name) const;
    const Factory* find(const std::string& name) const;

private:
    std::map<std::string, Factory> m_factories;
};

// Out of line and with a plain function: each registration at start-up is then one call.
struct ClassRegistration {
    ClassRegistration(const char* name, std::unique_ptr<MovieClip> (*make)());
};

}  // namespace rt

#define RT_CONCAT_INNER(a, b) a##b
#define RT_CONCAT(a, b) RT_CONCAT_INNER(a, b)
// Registers CLASS to be created for the symbol NAME (a string literal).
#define RT_REGISTER_CLASS(NAME, CLASS)                                          \
    static const ::rt::ClassRegistration RT_CONCAT(s_registration_, __LINE__) { \
        NAME, [] { return std::unique_ptr<::rt::MovieClip>(new CLASS()); }       \
    }
