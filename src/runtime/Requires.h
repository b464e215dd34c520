// The names, labels and frame counts that game code relies on, declared once per file in a
// table at its top and checked against the real asset pack by a test (a missing child is
// skipped silently at run time, so this check is what keeps the layouts honest):
//
//   RT_REQUIRES("GameStep3",                        // symbol the names are looked up in
//       rt::needChild("oPopUp.bNextAnak"),          // a child path, instance names joined by dots
//       rt::needLabel("oBayi", "lahir"),            // a label of the clip at a path ("" = the symbol)
//       rt::needFrames("oBayi", 40));               // at least this many frames
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"

namespace rt {

class Library;

struct Requirement {
    enum class Kind { Child, Label, Frames } kind = Kind::Child;
    std::string path;    // child path from the symbol; "" is the symbol itself
    std::string label;   // Label: the label
    int frames = 0;      // Frames: the least frame count
};

inline Requirement needChild(std::string path) { return {Requirement::Kind::Child, std::move(path), {}, 0}; }
inline Requirement needLabel(std::string path, std::string label) { return {Requirement::Kind::Label, std::move(path), std::move(label), 0}; }
inline Requirement needFrames(std::string path, int frames) { return {Requirement::Kind::Frames, std::move(path), {}, frames}; }

struct RequirementTable {
    std::string symbol;
    std::vector<Requirement> items;
    std::string file;    // source file of the table, for messages
    int line = 0;
};

class Requires {
public:
    Requires(const char* file, int line, std::string symbol, std::initializer_list<Requirement> items);
    static std::vector<RequirementTable> all();                            // every table linked in
    // A table filled one declaration at a time (a screen's declared names); it stays put.
    static RequirementTable& openTable(const char* file, int line, std::string symbol);
    // Every declaration that the library does not satisfy, as "FILE:LINE: symbol S: what".
    static std::vector<std::string> check(const Library& library, const std::vector<RequirementTable>& tables = all());
};

}  // namespace rt

#define RT_REQUIRES(SYMBOL, ...) \
    static const ::rt::Requires RT_CONCAT(s_requires_, __LINE__) { __FILE__, __LINE__, SYMBOL, { __VA_ARGS__ } }
