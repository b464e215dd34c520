// The sound bank file, written to a temporary name and renamed so a failed build leaves no half file.
#include "SoundPack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {

namespace {
// Serialises the entries into a sibling file ending in .tmp, then renames it over the target once
// writing is done. The helpers emit integers lowest byte first whatever the machine's own byte
// order, and writePack calls them in exactly the field order a reader has to follow. Failures
// return false with a message in error.
void u32(std::ofstream& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(char((v >> (8 * i)) & 0xFF));
}
void u16(std::ofstream& o, uint16_t v) {
    o.put(char(v & 0xFF));
    o.put(char(v >> 8));
}
}  // namespace

bool writePack(const std::string& path, const std::vector<PackEntry>& entries, std::string& error) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) {
            error = "cannot write " + tmp;
            return false;
        }
        o.write("NSND", 4);
        u32(o, 1);
        u32(o, uint32_t(entries.size()));
        for (const PackEntry& e : entries) {
            u32(o, uint32_t(e.name.size()));
            o.write(e.name.data(), std::streamsize(e.name.size()));
            u32(o, e.rate);
            u16(o, e.channels);
            u16(o, e.encoding);
            u32(o, uint32_t(e.data.size()));
            o.write(reinterpret_cast<const char*>(e.data.data()), std::streamsize(e.data.size()));
        }
        // Stream errors are sticky, so one test after the loop catches a failed write in any
        // entry.
        if (!o) {
            error = "write failed: " + tmp;
            return false;
        }
    }
    // The inner block has ended by now, so the stream is closed before its file is renamed.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace soundgen
