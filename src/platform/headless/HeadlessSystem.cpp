// Links are recorded, never opened; the same address check as the real back ends applies.
// Pictures are written for real, where the desktop writes them.
#include "platform/headless/HeadlessSystem.h"

#include <ctime>

#include "platform/LinkPolicy.h"
#include "platform/PicturesFolder.h"

namespace rt {

void HeadlessSystem::openLink(const std::string& url) {
    if (!LinkPolicy::admit(url)) {  // says why through the report sink
        m_refused.push_back(url);
        return;
    }
    m_links.push_back(url);
}

PictureSaved HeadlessSystem::savePicture(const std::string& name, const std::vector<uint8_t>& png) {
    PicturesFolder::Written w = PicturesFolder::save(name, png, std::time(nullptr));
    if (w.path.empty()) return {PictureSaved::Via::Failed, "", w.error};
    m_pictures.push_back(w.path);
    return {PictureSaved::Via::File, w.path, ""};
}

}  // namespace rt
