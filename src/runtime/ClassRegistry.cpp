// The table of classes by name.
#include "runtime/ClassRegistry.h"

#include "runtime/MovieClip.h"

namespace rt {

// Registrations and lookups share this one table, built on the first call, so static initialisers
// in any source file can add to it whatever order they run in.
ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

// A name added again replaces its earlier factory.
void ClassRegistry::add(const std::string& name, Factory factory) { m_factories[name] = std::move(factory); }

bool ClassRegistry::has(const std::string& name) const { return m_factories.count(name) != 0; }

const ClassRegistry::Factory* ClassRegistry::find(const std::string& name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : &it->second;
}

ClassRegistration::ClassRegistration(const char* name, std::unique_ptr<MovieClip> (*make)()) {
    ClassRegistry::instance().add(name, make);
}

}  // namespace rt
