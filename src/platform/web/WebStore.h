// Web back end of the store port: each record is one localStorage item under its own name.
// Storage that is missing, refused (private modes, blocked cookies) or full never throws
// into the game: a read finds nothing and a write reports failure. One page at a time
// holds the save; a write from a page that has lost its hold is refused.
#pragma once
#include "platform/StorePort.h"

namespace web {

class WebStore : public rt::StorePort {
public:
    // Asks at once for the page's hold on the game's record: an exclusive Web Lock kept for
    // the page's life, or, where the browser has no locks, a claim in storage that a holding
    // page answers through the storage event.
    explicit WebStore(const std::string& recordName);
    bool claimSettled() const;                                             // the answer is in (open the record only then)
    bool claim(const std::string& name) override;                          // false: another tab or window holds the save
    std::optional<std::string> read(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;  // one setItem: old or new text, never half
    std::string whyNotWritten(const std::string& name) override;           // full, refused, ...
    std::string quarantine(const std::string& name) override;              // copied to "NAME.unreadable-N"; "" when it cannot be
    std::string whereIs(const std::string& name) override;                 // the storage key, said for the player
    std::string keptUntil() const override { return "until the page closes"; }

private:
    int m_lastWrite = 1;   // what the last setItem answered (see nest_store_write)
};

}  // namespace web
