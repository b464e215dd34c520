// The persistent key-value record: read once from the store port, kept in memory as a JSON
// object, written whole on flush. A damaged text is copied aside by the port, then what can
// be read of it replaces it; a text that cannot be kept aside is held, never overwritten; a failed
// write is said once and the game plays on from memory.
#include "runtime/LocalStore.h"

#include <utility>
#include <vector>

#include "platform/StorePort.h"
#include "runtime/Report.h"

namespace rt {

namespace {

using nlohmann::json;

// Builds the document event by event and, when the text breaks off or goes wrong, keeps
// every top-level entry that was complete before the fault: a record cut short by a full
// disk or a torn copy still gives back its first keys.
class SalvagingReader {
public:
    bool null() { return add(json(nullptr)); }
    bool boolean(bool value) { return add(json(value)); }
    bool number_integer(json::number_integer_t value) { return add(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return add(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return add(json(value)); }
    bool string(json::string_t& value) { return add(json(std::move(value))); }
    bool binary(json::binary_t& value) { return add(json(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& name) {
        m_keys.back() = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // The whole document, when it was complete.
    const json* complete() const { return m_done ? &m_root : nullptr; }
    // The top-level entries finished before the text broke off, when it began as an object.
    json salvage() const {
        if (m_done && m_root.is_object()) return m_root;
        if (!m_stack.empty() && m_stack.front().is_object()) return m_stack.front();
        return json::object();
    }

private:
    bool open(json container) {
        // Deeper than the game ever writes: the text stops here, as a damaged one does.
        if (m_stack.size() >= size_t(LocalStore::MaxDepth)) return false;
        m_stack.push_back(std::move(container));
        m_keys.emplace_back();
        return true;
    }
    bool close() {
        json value = std::move(m_stack.back());
        m_stack.pop_back();
        m_keys.pop_back();
        return add(std::move(value));
    }
    bool add(json value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            m_done = true;
        } else if (m_stack.back().is_object()) {
            m_stack.back()[m_keys.back()] = std::move(value);
        } else {
            m_stack.back().push_back(std::move(value));
        }
        return true;
    }

    std::vector<json> m_stack;
    std::vector<std::string> m_keys;
    json m_root;
    bool m_done = false;
};

}  // namespace

LocalStore::LocalStore(std::string name, StorePort* port) : m_name(std::move(name)), m_port(port) {
    if (!m_port) return;
    const std::string where = m_port->whereIs(m_name);
    // Every flush writes the whole record from memory, so two copies of the game writing one
    // save would undo each other's photos: only the first one saves.
    m_elsewhere = !m_port->claim(m_name);
    if (m_elsewhere)
        say("the album " + where + " is open in another window of the game; this one plays on but saves "
            "nothing until it is started again");
    const std::optional<std::string> text = m_port->read(m_name);
    if (!text) {
        const std::string why = m_port->whyUnreadable(m_name);
        if (why.empty() || m_elsewhere) return;  // first launch: no record yet; or not ours to judge
        // Nothing of it can be read, so nothing of it may be replaced either.
        m_held = true;
        say("the save record " + where + " " + why + "; it is left as it is and the game plays on without "
            "saving");
        return;
    }
    m_stored = true;

    std::string fault;
    if (text->size() > StorePort::MaxRecordBytes) {
        fault = "is larger than " + std::to_string(StorePort::MaxRecordBytes >> 20) + " MB, far more than a game's record";
    } else {
        SalvagingReader reader;
        const bool parsed = json::sax_parse(*text, &reader);
        if (parsed && reader.complete() && reader.complete()->is_object()) {
            m_data = *reader.complete();
            return;
        }
        m_data = reader.salvage();
        fault = "is damaged";
    }
    // The holder of the save keeps the damage aside and says so; this copy only plays on
    // with what it could read.
    if (m_elsewhere) return;

    const std::string kept = keepAside();
    if (kept.empty())
        say("the save record " + where + " " + fault + " and could not be copied aside; it stays there untouched, " +
            std::to_string(m_data.size()) + " readable entries recovered; the game plays on and saves nothing "
            "over it");
    else {
        say("the save record " + where + " " + fault + "; it is kept as " + kept + "; " + std::to_string(m_data.size()) +
            " readable entries recovered");
        // With the copy safe, what could be read replaces the damage now rather than at the
        // game's first save: a start cut short then still finds the recovered photos.
        flush();
    }
}

void LocalStore::say(const std::string& message, bool replacesNotice) {
    if (replacesNotice || m_notice.empty()) m_notice = message;
    report(message);
}

void LocalStore::tell(const std::string& message) { say(message); }

std::string LocalStore::notice() const {
    if (m_notice.empty()) return m_writeNotice;
    if (m_writeNotice.empty()) return m_notice;
    return m_notice + "; " + m_writeNotice;
}

void LocalStore::sayWriteFailure() {
    const std::string why = m_port->whyNotWritten(m_name);
    m_writeNotice = "the save record " + m_port->whereIs(m_name) + " could not be written" +
                    (why.empty() ? std::string() : " (" + why + ")") +
                    ": the photos and changes since then are kept only " + m_port->keptUntil();
    report(m_writeNotice);
}

std::string LocalStore::keepAside() {
    if (!m_port || !m_stored || m_elsewhere) return {};
    const std::string kept = m_port->quarantine(m_name);
    if (kept.empty()) {
        m_held = true;
        m_canRetry = true;
        return {};
    }
    m_stored = false;
    m_held = false;
    return kept;
}

// A record held because it could not be copied aside: try again, as room may have been
// made since. Only once it is safe elsewhere may the game's record take its place.
bool LocalStore::retryKeepAside() {
    if (!m_canRetry) return false;
    const std::string kept = keepAside();
    if (kept.empty()) return false;
    say("the damaged save record is now kept as " + kept + "; the game saves again");
    return true;
}

bool LocalStore::flush() {
    if (!m_port) return false;  // a record without a store lives in memory only
    if (m_elsewhere) return false;   // said once, when the record was opened
    if (m_held && !retryKeepAside()) {
        if (!m_warnedWriteFailure)
            // The page keeps showing why (the first message): this one only adds the consequence.
            say("nothing is saved while the stored record " + m_port->whereIs(m_name) +
                    " cannot be kept aside; this run's changes stay in memory",
                false);
        m_warnedWriteFailure = true;
        return false;
    }
    // Replacing bad UTF-8 keeps dump() from throwing on a text the game put in.
    const std::string text = m_data.dump(-1, ' ', false, json::error_handler_t::replace);
    const bool written = m_port->write(m_name, text);
    if (written) {
        m_stored = false;  // what is stored now is the game's own
        m_writeNotice.clear();
    } else if (!m_warnedWriteFailure) {
        sayWriteFailure();
    }
    // Said once per run of failures, so a full disk does not flood the log every flush.
    m_warnedWriteFailure = !written;
    return written;
}

}  // namespace rt
