// Reads the symbol library's text files into symbol definitions and palettes, and checks
// that every reference resolves. Owns the text format; knows nothing of pixels.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/SymbolDef.h"

namespace assetc {

// One colour variant set: the key colours a drawing is written in, and per variant the
// colours that replace them, in the same order.
struct Palette {
    std::string name;
    std::vector<uint32_t> keys;                              // 0xRRGGBB
    std::map<std::string, std::vector<uint32_t>> variants;   // variant name -> colours
    std::string file;
    int line = 0;
};

// A drawing as a library line names it: an SVG below the art folder and the variants
// chosen for it, e.g. family/hair_front[hair=5,skin=2].
struct DrawingRef {
    std::string file;                                        // path below the art folder, without .svg
    std::vector<std::pair<std::string, std::string>> variants;  // palette -> variant, sorted by palette
    std::string name() const;                                // the normalised name the pack uses
};

// Where a drawing was first used, for messages.
struct DrawingUse {
    DrawingRef ref;
    std::string file;
    int line = 0;
    std::string symbol;
    double artScale = 1;                                     // rasterised for this stage scale (see FixedScales)
};

class LibraryParser {
public:
    // Parses one file's text; problems go to errors().
    void parse(const std::string& fileName, const std::string& text);
    // Cross-file checks; artDir is where drawings live (NAME.svg below it).
    void validate(const std::string& artDir);

    const std::vector<std::string>& errors() const { return m_errors; }
    const std::vector<rt::SymbolDef>& symbols() const { return m_symbols; }
    const std::map<std::string, Palette>& palettes() const { return m_palettes; }
    const std::map<std::string, DrawingUse>& drawings() const { return m_drawings; }  // by normalised name
    // Fonts and pixel sizes the library's text fields use, to bake exactly those.
    const std::set<std::pair<std::string, double>>& textSizes() const { return m_textSizes; }

private:
    void error(const std::string& file, int line, const std::string& symbol, const std::string& what);
    void finishChild();
    void finishSymbol();

    std::vector<std::string> m_errors;
    std::vector<rt::SymbolDef> m_symbols;
    std::map<std::string, Palette> m_palettes;
    std::map<std::string, DrawingUse> m_drawings;
    std::set<std::pair<std::string, double>> m_textSizes;

    // Parsing state.
    std::string m_file;
    rt::SymbolDef* m_symbol = nullptr;     // open symbol, or nullptr
    Palette* m_palette = nullptr;          // open palette, or nullptr
    bool m_childOpen = false;
    rt::ChildDef m_child;                  // open child line, until the next child or symbol
    bool m_childPerFrame = false;          // drawing reference with $f
    struct PendingAction { rt::FrameAction action; int frame; int line; };
    std::vector<PendingAction> m_actions;  // actions of the open symbol, checked when it closes
};

// Parses a drawing reference such as "family/mom_face[skin=3]"; false on bad syntax.
bool parseDrawingRef(const std::string& text, DrawingRef& out, std::string& why);

}  // namespace assetc
