// The names the game's code relies on: every RT_REQUIRES table holds in the real asset
// pack, and no game source looks up a name its file does not declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "runtime/AssetPack.h"
#include "runtime/Requires.h"

namespace {

// Fills in just what a test varies and adds one default keyframe, so the child does not have an
// empty keyframe list.
rt::ChildDef childOf(rt::ChildKind kind, const std::string& name, const std::string& ref) {
    rt::ChildDef c;
    c.kind = kind;
    c.instanceName = name;
    c.ref = ref;
    c.keyframes.push_back({});
    return c;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Checks the requirement checker itself on a small library built by hand, so a failure here does
// not depend on the real assets.
TEST(LibraryRequirements, ChecksChildrenLabelsAndFrameCounts) {
    rt::Library lib;
    rt::SymbolDef screen;
    screen.name = "Screen";
    // One child for each way a path can go: into an existing symbol, onto a drawing, which has no
    // children, and into a symbol that does not exist.
    screen.children = {childOf(rt::ChildKind::Symbol, "oPopUp", "PopUp"), childOf(rt::ChildKind::Drawing, "oBack", "bg"),
                       childOf(rt::ChildKind::Symbol, "oLost", "Nowhere")};
    rt::SymbolDef popup;
    popup.name = "PopUp";
    popup.totalFrames = 12;
    popup.labels["open"] = 2;
    popup.children = {childOf(rt::ChildKind::Text, "oScore", "")};
    // Screen is added before the PopUp it places; the reference is a name, looked up when the
    // check runs.
    lib.addSymbol(screen);
    lib.addSymbol(popup);
    // A null problem means that the requirement holds.
    struct Case { rt::Requirement need; const char* problem; };
    // An empty path means the symbol itself, here Screen. A dotted path goes down through instance
    // names, so oPopUp.oScore is found among the children of PopUp.
    const Case cases[] = {
        {rt::needChild("oPopUp.oScore"), nullptr},
        {rt::needChild("oBack"), nullptr},
        {rt::needLabel("oPopUp", "open"), nullptr},
        {rt::needFrames("oPopUp", 12), nullptr},
        {rt::needFrames("", 1), nullptr},
        {rt::needChild("oPopUp.bClose"), "has no child 'oPopUp.bClose'"},
        {rt::needChild("oBack.oInner"), "'oBack' is a drawing, not a clip"},
        {rt::needLabel("oPopUp.oScore", "x"), "'oPopUp.oScore' is a text field, not a clip"},
        {rt::needLabel("oPopUp", "close"), "'oPopUp' has no label 'close'"},
        {rt::needLabel("", "start"), "has no label 'start'"},
        {rt::needFrames("oPopUp", 13), "'oPopUp' has 12 frames, the code needs 13"},
        {rt::needChild("oLost"), "'oLost' places symbol 'Nowhere', which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need.path + " " + c.need.label);
        // A table with a single requirement, so the answer is either empty or exactly one problem,
        // beginning with the file and line given here.
        auto problems = rt::Requires::check(lib, {{"Screen", {c.need}, "Screen.cpp", 7}});
        if (!c.problem) {
            // The message is evaluated only when the expectation fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], std::string("Screen.cpp:7: symbol Screen: ") + c.problem);
    }
    // When the symbol itself is missing, that is the one problem reported; the child x is not
    // reported as well.
    auto missing = rt::Requires::check(lib, {{"Gone", {rt::needChild("x")}, "Gone.cpp", 3}});
    EXPECT_EQ(missing, std::vector<std::string>{"Gone.cpp:3: symbol Gone: is not in the library"});
}

TEST(LibraryRequirements, EveryDeclaredNameIsInTheRealPack) {
    rt::Library lib;
    std::string error;
    // Needs the pack that the build places under the binary folder. Without it there is nothing to
    // compare, so the test ends here.
    ASSERT_TRUE(rt::AssetPack::load(std::string(NEST_BINARY_DIR) + "/assets/library.pack", lib, &error)) << error;
    // The game's own tables; the tests' fixture screens declare names of fixture symbols.
    std::vector<rt::RequirementTable> game;
    // Tables are told apart by the path of the file that declares them.
    for (const rt::RequirementTable& t : rt::Requires::all())
        if (t.file.find("/tests/") == std::string::npos) game.push_back(t);
    // With no tables the loop below would pass without having checked anything.
    EXPECT_FALSE(game.empty());
    // Each problem is a failure of its own, so one run lists them all.
    for (const std::string& p : rt::Requires::check(lib, game)) ADD_FAILURE() << p;
}

// A quoted name handed straight to a lookup must stand in the file's declarations (an
// RT_REQUIRES table, or a ui::Layout declaration: as a path, a part of one, or a label), so
// no lookup goes unchecked. Screens go further: they reach children only through declared
// handles, and leave the hand cursor to the bindings.
TEST(LibraryRequirements, GameSourcesDeclareTheNamesTheyLookUp) {
    namespace fs = std::filesystem;
    // Group 1 is the call and group 2 the quoted name. Frame numbers do not match, because a quote
    // must follow the bracket. The backslash before the last quote keeps the raw string from
    // ending there.
    const std::regex lookup(R"((findByPath|getChildByName|clip|gotoAndStop|gotoAndPlay|frameOfLabel|child<[^>]*>)\(\s*"([^"]*)\")");
    // The same calls with a bare identifier as the sole argument.
    const std::regex lookupByConstant(R"((findByPath|getChildByName|clip|gotoAndStop|gotoAndPlay|frameOfLabel|child<[^>]*>)\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\))");
    // Leaves out the calls that take labels: screens may still go to a label by name, but may not
    // fetch a child that way.
    const std::regex childLookup(R"((findByPath|getChildByName|clip|child<[^>]*>)\(\s*"([^"]*)\")");
    // Captures a name and the text assigned to it, with or without array brackets: kPlay = "bPlay"
    // gives kPlay and bPlay. The re delimiter is needed because the pattern contains a bracket
    // followed by a quote, which would end a plain raw string.
    const std::regex constant(R"re(([A-Za-z_][A-Za-z0-9_]*)\s*(?:\[\s*\])?\s*=\s*"([^"]*)")re");
    const std::regex literal("\"([^\"]*)\"");
    int files = 0;
    for (const char* folder : {"ui", "shell", "state", "sound", "steps", "album"}) {
        const bool screens = std::string(folder) == "shell" || std::string(folder) == "steps" || std::string(folder) == "album";
        fs::path dir = fs::path(NEST_SOURCE_DIR) / "src" / folder;
        // A folder that does not exist is skipped; the count at the end catches the case where
        // none was found.
        if (!fs::is_directory(dir)) continue;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            ++files;
            std::string text = readAll(e.path());
            std::set<std::string> declared;
            // Names kept in constants (const char* const kPlay = "bPlay") count where the constant
            // is looked up, and where it is declared.
            std::map<std::string, std::string> constants;
            // A default-constructed iterator marks the end. If a name is assigned twice in a file,
            // the later text wins.
            for (std::sregex_iterator it(text.begin(), text.end(), constant), stop; it != stop; ++it) constants[(*it)[1]] = (*it)[2];
            // The text of each declaration: from its opening word to the matching bracket.
            auto declarations = [&text](const std::string& opening, auto&& each) {
                // The search resumes one character on, not behind the closing bracket, so a
                // declaration nested inside another is found as well.
                for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
                    // Starts on the last character of the opening. That is usually its bracket,
                    // which brings depth to 1 at once; after .clip< the scan first passes over the
                    // type. depth is unsigned, so an opening bracket has to come before the first
                    // closing one.
                    size_t depth = 0, end = at + opening.size() - 1;
                    for (; end < text.size(); ++end) {
                        if (text[end] == '(') ++depth;
                        else if (text[end] == ')' && --depth == 0) break;
                    }
                    each(text.substr(at, end - at));
                }
            };
            auto declare = [&](const std::string& table) {
                std::vector<std::string> paths;
                for (std::sregex_iterator it(table.begin(), table.end(), literal), stop; it != stop; ++it) paths.push_back((*it)[1]);
                // A constant counts when its name appears in the declaration as a whole word, so
                // kPlay is not found inside kPlayAgain.
                for (const auto& [name, value] : constants)
                    if (std::regex_search(table, std::regex("\\b" + name + "\\b"))) paths.push_back(value);
                for (const std::string& path : paths) {
                    // Every run of whole parts counts: "a.b.c" declares "a", "b.c", "a.b" and so on.
                    std::vector<std::string> parts;
                    std::stringstream ss(path);
                    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
                    for (size_t i = 0; i < parts.size(); ++i) {
                        std::string run;
                        // run grows by one part per step and each stage is inserted as a copy.
                        // Parts that are not neighbours are never joined: "a.b.c" does not declare
                        // "a.c".
                        for (size_t j = i; j < parts.size(); ++j) declared.insert(run += (j > i ? "." : "") + parts[j]);
                    }
                }
            };
            // Needs the constants collected above. All declarations of the file are gathered
            // before the first lookup is judged, so their order in the source does not matter.
            declarations("RT_REQUIRES(", declare);
            for (const char* opening : {".child(", ".clip<", ".button(", ".object(", ".text(", ".family(", ".buttons(", ".require("})
                declarations(opening, declare);
            std::vector<std::string> names;
            for (std::sregex_iterator it(text.begin(), text.end(), lookup), stop; it != stop; ++it) names.push_back((*it)[2]);
            // An identifier without a constant in this file, such as a parameter, has no text to
            // compare and is passed over.
            for (std::sregex_iterator it(text.begin(), text.end(), lookupByConstant), stop; it != stop; ++it)
                if (constants.count((*it)[2])) names.push_back(constants[(*it)[2]]);
            for (const std::string& name : names) {
                if (!declared.count(name))
                    ADD_FAILURE() << e.path().string() << ": looks up \"" << name << "\" without declaring it";
            }
            // The remaining rules apply to screens only. There a child fetched by a string fails
            // even if its name is declared.
            if (!screens) continue;
            for (std::sregex_iterator it(text.begin(), text.end(), childLookup), stop; it != stop; ++it)
                ADD_FAILURE() << e.path().string() << ": fetches the child \"" << (*it)[2] << "\" by a string; declare a handle with ui::Layout";
            if (text.find("setUseHandCursor(") != std::string::npos)
                ADD_FAILURE() << e.path().string() << ": sets the hand cursor itself; bind the clip instead";
        }
    }
    // Guards against a wrong source folder, with which the test would pass without reading a file.
    EXPECT_GT(files, 0);
}
