// The names a screen relies on, declared once at the top of its file. Each declaration is
// both the lookup the code uses and an entry of the file's requirement table, which a test
// checks against the real asset pack, so a name is written in one place only:
//
//   const ui::Layout L("GameStep1");
//   const auto oChar = L.child("oChar");                          // a clip
//   const auto oBox  = L.child("oTabStage1.oBox", ui::frames(11)); // with at least 11 frames
//   const auto oMom  = L.child("oMom", ui::labels({"happy"}));    // with these labels
//   const auto oSkin = L.buttons("oTabStage1.oBox.oSkin", 1, 4);   // oSkin1 .. oSkin4
//   ...
//   oChar.in(*this)->gotoAndStop(1);    oSkin.in(*this, 2)->stop2 = true;
//
// A lookup always gives a clip. A name the library gives the clip on another frame, and that
// is not there now, gives an inert stand-in: invisible, off the stage, never hit, never heard.
// So does a name that can never be there (a fault of the pack, which the requirement test
// catches before it ships), and that one is said once. Screen code never tests for null.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/Requires.h"
#include "runtime/TextField.h"
#include "ui/BitmapButton.h"

namespace ui {

// What a declared clip must have besides existing.
// Nothing to free: the declarations at a file's top build one in place each.
struct Need {
    static constexpr size_t MaxLabels = 12;
    int frames = 0;                          // at least this many frames
    size_t labelCount = 0;                   // these labels: the first labelCount of labels
    const char* labels[MaxLabels] = {};
};
inline Need frames(int n) { return {n}; }
template <size_t N> Need framesAndLabels(int n, const char* const (&names)[N]) {
    static_assert(N <= Need::MaxLabels, "a declaration names more labels than a Need holds");
    Need need{n, N};
    for (size_t i = 0; i < N; ++i) need.labels[i] = names[i];
    return need;
}
template <size_t N> Need labels(const char* const (&names)[N]) { return framesAndLabels(0, names); }

// The object at a path of a root ("" is the root itself), or nullptr; and the stand-in given
// in its place, said once when the library never puts anything of that kind there.
rt::DisplayObject* lookUp(const rt::MovieClip* root, const std::string& path);
void sayIfNeverThere(const rt::MovieClip* root, const std::string& path, const rt::DisplayObject* found);
// One per kind and path, kept for the whole run (a few at most: on a fault, or between the
// frames that carry a part), reset on every hand-out so that nothing done to it shows through.
template <class T> T* standIn(const std::string& path) {
    using Made = std::conditional_t<std::is_same_v<T, rt::DisplayObject>, rt::MovieClip, T>;
    static auto* kept = new std::map<std::string, std::unique_ptr<Made>>();
    std::unique_ptr<Made>& slot = (*kept)[path];
    if (!slot) slot = std::make_unique<Made>();
    slot->setVisible(false);
    if constexpr (std::is_base_of_v<rt::MovieClip, Made>) {
        slot->setMouseEnabled(false);
        slot->setMouseChildren(false);
    }
    return slot.get();
}

template <class T = rt::MovieClip>
class Part {
public:
    explicit Part(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    T* in(const rt::MovieClip& root) const { return in(&root); }
    T* in(const rt::MovieClip* root) const {
        rt::DisplayObject* found = lookUp(root, m_path);
        if (T* t = dynamic_cast<T*>(found)) return t;
        sayIfNeverThere(root, m_path, found);
        return standIn<T>(m_path);
    }
    bool isIn(const rt::MovieClip* root) const { return dynamic_cast<T*>(lookUp(root, m_path)) != nullptr; }

private:
    std::string m_path;
};

// A family of like children laid out as a stem and a number (oSkin1 .. oSkin4). "{}" in the
// pattern stands for the number ("oStep{}.oCentang"); without it the number ends the path.
std::string familyPath(const std::string& pattern, int n);

template <class T = rt::MovieClip>
class Family {
public:
    Family(std::string pattern, int first, int last) : m_pattern(std::move(pattern)), m_first(first), m_last(last) {}
    Part<T> at(int n) const { return Part<T>(familyPath(m_pattern, n)); }
    // A number outside the family is no member: its stand-in, without a word.
    T* in(const rt::MovieClip& root, int n) const { return in(&root, n); }
    T* in(const rt::MovieClip* root, int n) const { return has(n) ? at(n).in(root) : standIn<T>(familyPath(m_pattern, n)); }
    bool has(int n) const { return n >= m_first && n <= m_last; }
    int first() const { return m_first; }
    int last() const { return m_last; }

private:
    std::string m_pattern;
    int m_first, m_last;
};

// Paths are string literals: a declaration at a file's top then costs the module one call,
// not a string built and freed in place, and every overload without a Need spares the empty
// one its construction.
class Layout {
public:
    // The library symbol every path starts from; the table is filed under the caller's file.
    explicit Layout(const char* symbol, const char* file = __builtin_FILE(), int line = __builtin_LINE());

    const std::string& symbol() const { return m_table->symbol; }

    Part<rt::MovieClip> child(const char* path) const;
    Part<rt::MovieClip> child(const char* path, const Need& need) const;
    template <class T> Part<T> clip(const char* path, const Need& need = {}) const {   // of a class of its own
        declare(path, true, need);
        return Part<T>(path);
    }
    Part<BitmapButton> button(const char* path) const;
    Part<rt::DisplayObject> object(const char* path) const;      // a clip, a drawing or a text
    Part<rt::TextField> text(const char* path) const;
    Family<rt::MovieClip> family(const char* pattern, int first, int last) const;
    Family<rt::MovieClip> family(const char* pattern, int first, int last, const Need& need) const;
    Family<BitmapButton> buttons(const char* pattern, int first, int last) const;
    // A name the game relies on without looking it up here (a routed button, a label of the
    // symbol itself when the path is ""), checked like the others.
    Part<rt::MovieClip> require(const char* path) const;
    Part<rt::MovieClip> require(const char* path, const Need& need) const;

private:
    void declare(const std::string& path, bool mustBeClip, const Need& need) const;
    rt::RequirementTable* m_table;
};

}  // namespace ui
