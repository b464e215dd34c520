// Where the program finds its assets and keeps its save file and settings.
#pragma once
#include <string>

namespace paths {
std::string executableDir();        // folder of the running program
std::string defaultAssetDir();      // assetDirBeside(the program's folder)
std::string assetDirBeside(const std::string& programDir);  // its assets/ (a build), else ../share/nestmum2 (an install)
std::string userDataDir();          // $XDG_DATA_HOME/nestmum2, else ~/.local/share/nestmum2
std::string userConfigDir();        // $XDG_CONFIG_HOME/nestmum2, else ~/.config/nestmum2
}  // namespace paths
