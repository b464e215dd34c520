// The part clips of the family: every clip that shows one body part, hair layer or piece of
// clothing of the mother, the father or the baby, and binds itself on its first frame to the
// look field of its member and item. The pictures and the character clips that place the
// parts live in the symbol library (assets/library/family.lib); this file owns the binding.
#pragma once
#include <string>
#include <vector>

#include "ui/BaseMovieClip.h"

class Jenis : public BaseMovieClip {
public:
    // How a part clip binds itself when it is first shown.
    enum class Rule {
        Always,       // to its member and item
        AlbumGuard,   // to its member and item, except while the album is the current screen
        TwinEyelash,  // the baby's eyelashes: by child kind, bath, or the head that holds it; not in the album
    };
    // Whose instance name decides the twin number under the twin eyelash rule.
    enum class Head { None, Parent, Grandparent };

    struct PartInfo {
        const char* symbol;                        // library symbol and class name
        const char* member;                        // "DAD", "MOM" or "CHILD"
        const char* item;                          // "SKIN", "HAIR", "HAIRCOLOR", "EYE", "BAJU", "BULUMATA"
        Rule rule;
        Head head = Head::None;                    // for the twin eyelash rule only
    };

    Jenis();
    ~Jenis() override;

    std::string gender;                            // member last bound to; empty until bound
    std::string itemGanti;                         // item last bound to; empty until bound
    std::string noBuluMata;                        // twin number "1" or "2" when bound by head name

    // Records member and item on the clip (when it is a part clip) and stops it on the frame
    // held in the look field "FRAME" + member + item, both upper-cased.
    static void changeJenisItem(rt::MovieClip* clip, const std::string& member, const std::string& item);
    // Records the twin number n on the clip and stops it on frame n.
    static void changeBuluMataTwin(rt::MovieClip* clip, int n);
    static Jenis* GetInstance();                   // the live part clip made most recently, or nullptr

    // Re-binds to member and item every direct child of container that is a part clip last
    // bound to item. Unbound part clips and other clips are passed by. Returns how many.
    static int rebind(rt::MovieClip* container, const std::string& member, const std::string& item);

    static const std::vector<PartInfo>& parts();   // every part clip class, by symbol name
    static const PartInfo* partInfo(const std::string& symbol);  // nullptr when not a part clip
    const PartInfo* info() const { return m_info; }

private:
    void bindOnFirstFrame();

    const PartInfo* m_info = nullptr;
    bool m_firstFrameSeen = false;
    static inline std::vector<Jenis*> s_live;      // live part clips, oldest first
};
