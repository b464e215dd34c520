// One line of outside text (a folder's name, a system's reason) made to fit a text field's
// box: measured with the field's font as the compositor lays the line out, and cut on whole
// characters with "..." where it is too wide. Owns no drawing; the compositor draws the text.
#pragma once
#include <string>

#include "runtime/SymbolDef.h"

namespace rt {

class TextFit {
public:
    enum class Cut { End, Start };   // drop the end ("abc..."), or the start ("...xyz")

    // The line's advance in stage units at the style's size; 0 when no stage font is at hand.
    static double width(const TextStyle& style, const std::string& text);
    // `fixed`, then as much of `value` as lets the line fit the style's box.
    static std::string fitted(const TextStyle& style, const std::string& fixed, const std::string& value, Cut cut);
};

}  // namespace rt
