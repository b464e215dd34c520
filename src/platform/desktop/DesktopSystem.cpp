// Opening links and keeping pictures on the desktop.
#include "platform/desktop/DesktopSystem.h"
#include "platform/FreedMemory.h"

#include <ctime>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/LinkPolicy.h"
#include "platform/PicturesFolder.h"
#include "runtime/MessageText.h"
#include "runtime/Report.h"

// POSIX leaves this declaration to the program; openLink passes it on so that xdg-open inherits
// the game's environment.
extern char** environ;

namespace rt {

void DesktopSystem::reclaimMemory() { returnFreedMemory(); }

void DesktopSystem::openLink(const std::string& url) {
    if (!LinkPolicy::admit(url)) return;
    reap();
    // argv wants writable char pointers, hence local copies rather than literals or the const url.
    std::string prog = "xdg-open", arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number, 0 on success; only then is pid a child to collect.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        report("cannot start xdg-open to open " + MessageText::shown(url));
    else
        m_launchers.push_back(pid);
}

PictureSaved DesktopSystem::savePicture(const std::string& name, const std::vector<uint8_t>& png) {
    PicturesFolder::Written w = PicturesFolder::save(name, png, std::time(nullptr));
    if (w.path.empty()) return {PictureSaved::Via::Failed, "", w.error};
    return {PictureSaved::Via::File, w.path, ""};
}

// Launchers still running are not waited for, so closing the game never blocks on them.
DesktopSystem::~DesktopSystem() { reap(); }

// Launchers that have ended are collected; the browser they started lives on by itself.
void DesktopSystem::reap() {
    // With WNOHANG, waitpid gives 0 while the child runs, its pid once ended and -1 on error; the
    // last two drop the entry.
    std::erase_if(m_launchers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace rt
