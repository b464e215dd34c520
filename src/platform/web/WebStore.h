// Web back end of the store port: each record is one localStorage item under its own name.
// Storage that is missing, refused (private modes, blocked cookies) or full never throws
// into the game: a read finds nothing and a write reports failure.
#pragma once
#include "platform/StorePort.h"

namespace web {

class WebStore : public rt::StorePort {
public:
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
