// Text handed over from the page's script: a malloc'ed UTF-8 string that C++ takes and frees.
#pragma once
#include <cstdlib>
#include <string>

namespace web {

inline std::string ownedText(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

}  // namespace web
