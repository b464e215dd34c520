/*
 * Turns the save record's notice into one line and reports it only when it differs from the line
 * last handed out.
 */
#include "app/RecordNotice.h"

#include "runtime/LocalStore.h"

std::string recordNoticeLine(const std::string& notice) { return notice.empty() ? "" : "Your saved game: " + notice + "."; }

std::optional<std::string> RecordNoticeWatch::changed(const rt::LocalStore* record) {
    std::string now = record ? recordNoticeLine(record->notice()) : "";
    if (now == m_shown) return std::nullopt;
    m_shown = now;
    return now;
}
