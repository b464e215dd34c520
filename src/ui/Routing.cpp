// The rows of the central routing, newest screen first.
#include "ui/Routing.h"

#include <map>
#include <vector>

#include "runtime/Report.h"

namespace ui {

namespace {

// One row of a key. The owner is only compared by address, and null marks a row of no screen. The
// last entry of a key's list is the one that answers.
struct Entry {
    const void* owner;
    Routing::Row row;
};

std::map<std::string, std::vector<Entry>>& table() {
    static std::map<std::string, std::vector<Entry>> rows;   // built on first use: safe at static initialisation
    return rows;
}

}  // namespace

bool Routing::add(const std::string& key, Row row, Options options, const void* owner, RowGuard guard) {
    if (admits && !admits(key)) {
        rt::report("button routing: \"" + key + "\" is not a routed key; row ignored");
        return false;
    }
    std::vector<Entry>& rows = table()[key];
    // Only another ownerless row blocks an ownerless one; rows of screens under the same key do
    // not.
    if (!owner) {
        for (const Entry& e : rows)
            if (!e.owner) {
                rt::report("button routing: \"" + key + "\" has a row already; second row ignored");
                return false;
            }
    }
    // A screen that adds a key again replaces its own row, and the new one goes to the back, where
    // route looks.
    std::erase_if(rows, [owner](const Entry& e) { return owner && e.owner == owner; });
    rows.push_back({owner, withOptions<RoutedClick>(std::move(row), options, std::move(guard))});
    return true;
}

// Emptied lists stay under their keys, so has and route test for an empty list as well as a
// missing key.
void Routing::removeRowsOf(const void* owner) {
    if (!owner) return;
    for (auto& [key, rows] : table()) std::erase_if(rows, [owner](const Entry& e) { return e.owner == owner; });
}

bool Routing::has(const std::string& key) {
    auto it = table().find(key);
    return it != table().end() && !it->second.empty();
}

bool Routing::route(rt::Event& e, const std::string& instanceName) {
    RoutedClick click{e, instanceName, keyOf(instanceName), indexOf(instanceName)};
    auto it = table().find(click.key);
    if (it == table().end() || it->second.empty()) return false;
    Row row = it->second.back().row;   // the row may replace the screen, and with it rows of its own
    row(click);
    return true;
}

Routing::Row Routing::swapRowForTest(const std::string& key, Row row) {
    std::vector<Entry>& rows = table()[key];
    Row old;
    const void* owner = nullptr;
    if (!rows.empty()) {
        old = std::move(rows.back().row);
        owner = rows.back().owner;
        rows.pop_back();
    }
    // Stored as given, without withOptions: a row returned by an earlier call already carries the
    // options and guard it was added with.
    if (row) rows.push_back({owner, std::move(row)});
    return old;
}

}  // namespace ui
