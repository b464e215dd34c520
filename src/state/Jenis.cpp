// Part clip binding: the table of every part clip class, the three binding rules run on the
// first frame, and the re-binding search used by screens that change a look on show.
//
// Sections: the table, registration, binding, re-binding.
#include "state/Jenis.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "runtime/ClassRegistry.h"
#include "state/DataGame.h"

namespace {

using Rule = Jenis::Rule;
using Head = Jenis::Head;
constexpr Rule A = Rule::Always;
constexpr Rule G = Rule::AlbumGuard;
constexpr Rule T = Rule::TwinEyelash;

// ---- the table ----------------------------------------------------------------------
// One row per part clip class. The father's eyebrow ("alisbapak") binds like the others and
// is a part clip too, so a change of the father's hair colour on show reaches it.
const std::vector<Jenis::PartInfo> kParts = {
    {"alisbayi", "CHILD", "HAIRCOLOR", G},
    {"alismama", "MOM", "HAIRCOLOR", G},
    {"badanbayi", "CHILD", "SKIN", A},
    {"badanbayibedong", "CHILD", "SKIN", A},
    {"badanbayiending", "CHILD", "SKIN", G},
    {"badanbayilahir", "CHILD", "SKIN", A},
    {"badanbayilahir2", "CHILD", "SKIN", A},
    {"badanmama", "MOM", "SKIN", G},
    {"badanmamars", "MOM", "SKIN", A},
    {"badanmamastage1", "MOM", "SKIN", A},
    {"badanpapa", "DAD", "SKIN", A},
    {"badanpapaend", "DAD", "SKIN", G},
    {"baju", "DAD", "BAJU", G},
    {"bajuatas2", "MOM", "BAJU", G},
    {"bajubawah", "MOM", "BAJU", A},
    {"bajubawahdressup", "MOM", "BAJU", A},
    {"bajuberlututatas", "MOM", "BAJU", A},
    {"bajuendingatas", "MOM", "BAJU", G},
    {"bajumama", "MOM", "BAJU", G},
    {"bajumamaatas", "MOM", "BAJU", A},
    {"batokbayi", "CHILD", "SKIN", G},
    {"bolamata", "MOM", "EYE", G},
    {"bolamatabapak", "DAD", "EYE", G},
    {"bolamatakanan", "MOM", "EYE", G},
    {"bolamatakanananak", "CHILD", "EYE", G},
    {"bolamatakananbapak", "DAD", "EYE", G},
    {"bolamatakirianak", "CHILD", "EYE", G},
    {"bulumatabayi", "CHILD", "BULUMATA", T, Head::Grandparent},
    {"bulumatabayi2", "CHILD", "BULUMATA", T, Head::Grandparent},
    {"dadtanganatas", "DAD", "SKIN", G},
    {"dressberlutut", "MOM", "BAJU", A},
    {"kakibayi", "CHILD", "SKIN", A},
    {"kakibayilahir", "CHILD", "SKIN", A},
    {"matabayiidle3", "CHILD", "BULUMATA", T, Head::Parent},
    {"momendingtangans", "MOM", "SKIN", G},
    {"mukabapak", "DAD", "SKIN", G},
    {"mukamama", "MOM", "SKIN", G},
    {"mulutbayimingkem", "CHILD", "SKIN", G},
    {"mulutbayisenang", "CHILD", "SKIN", A},
    {"perutudel", "MOM", "SKIN", A},
    {"rambut", "DAD", "HAIR", G},
    {"rambutatas", "MOM", "HAIR", G},
    {"rambutbapak1", "DAD", "HAIRCOLOR", G},
    {"rambutbapak2", "DAD", "HAIRCOLOR", G},
    {"rambutbapak3", "DAD", "HAIRCOLOR", G},
    {"rambutbayi", "CHILD", "HAIR", G},
    {"rambutbelakangmama", "MOM", "HAIR", G},
    {"rambutgelombang", "CHILD", "HAIRCOLOR", G},
    {"rambutkriwul", "CHILD", "HAIRCOLOR", G},
    {"rambutlurus", "CHILD", "HAIRCOLOR", G},
    {"rambutmama1", "MOM", "HAIRCOLOR", G},
    {"rambutmama2", "MOM", "HAIRCOLOR", G},
    {"rambutmama3", "MOM", "HAIRCOLOR", G},
    {"rambutmamabelakang1", "MOM", "HAIRCOLOR", G},
    {"rambutmamabelakang2", "MOM", "HAIRCOLOR", G},
    {"rambutmomrumahsakit", "MOM", "HAIR", A},
    {"rambutrsgelombang", "MOM", "HAIRCOLOR", A},
    {"rambutrskriwul", "MOM", "HAIRCOLOR", A},
    {"rambutrslurus", "MOM", "HAIRCOLOR", A},
    {"tanganbapakend", "DAD", "SKIN", G},
    {"tanganbawahs", "MOM", "SKIN", G},
    {"tanganbayi", "CHILD", "SKIN", A},
    {"tanganbayilahir", "CHILD", "SKIN", A},
    {"tangankananmamaatas2", "MOM", "SKIN", A},
    {"tangankiribawah", "DAD", "SKIN", A},
    {"tanganmama1a", "MOM", "SKIN", A},
    {"tanganmama1b", "MOM", "SKIN", A},
    {"tanganmamaatas", "MOM", "SKIN", A},
    {"tanganmamaataskiri", "MOM", "SKIN", G},
    {"tanganmamaatssassas", "MOM", "SKIN", A},
    {"tanganmamars1", "MOM", "SKIN", A},
    {"tanganmamars2", "MOM", "SKIN", A},
    {"tanganmomending1", "MOM", "SKIN", G},
    {"alisbapak", "DAD", "HAIRCOLOR", G},
};

// ---- registration -------------------------------------------------------------------
// Every symbol of the table is made as a Jenis; the constructor finds its row by name.
const bool kRegistered = [] {
    for (const Jenis::PartInfo& p : kParts)
        rt::ClassRegistry::instance().add(p.symbol, [] { return std::unique_ptr<rt::MovieClip>(new Jenis()); });
    return true;
}();

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string nameOf(const rt::DisplayObject* o) { return o ? o->name() : std::string(); }

}  // namespace

const std::vector<Jenis::PartInfo>& Jenis::parts() { return kParts; }

const Jenis::PartInfo* Jenis::partInfo(const std::string& symbol) {
    static const std::map<std::string, const PartInfo*> byName = [] {
        std::map<std::string, const PartInfo*> m;
        for (const PartInfo& p : kParts) m[p.symbol] = &p;
        return m;
    }();
    auto it = byName.find(symbol);
    return it == byName.end() ? nullptr : it->second;
}

// ---- binding ------------------------------------------------------------------------

Jenis::Jenis() : m_info(partInfo(symbolName())) {
    (void)kRegistered;
    AddDispatcher();
    stop();  // a part clip shows one variant; it never plays through them, bound or not
    s_live.push_back(this);
    addFrameScript(1, [this] { bindOnFirstFrame(); });
}

// A part clip that leaves (a hair colour replaced by a new style) hands the instance back to
// the one made before it, so callers reaching the operations through it never meet a dead clip.
Jenis::~Jenis() { s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end()); }

Jenis* Jenis::GetInstance() { return s_live.empty() ? nullptr : s_live.back(); }

// Binding belongs to the clip's first showing only: a later return to frame 1 (the album
// setting a frame, a re-binding to value 1) must not bind again over the frame just set.
void Jenis::bindOnFirstFrame() {
    if (m_firstFrameSeen) return;
    m_firstFrameSeen = true;
    if (!m_info) return;
    switch (m_info->rule) {
    case Rule::Always:
        changeJenisItem(this, m_info->member, m_info->item);
        break;
    case Rule::AlbumGuard:
        if (!DataGame::WINBESTIARY) changeJenisItem(this, m_info->member, m_info->item);
        break;
    case Rule::TwinEyelash: {
        // In the album the eyelashes belong to the saved photo, which the album sets; binding
        // them to the current run's baby would draw another child's eyelashes.
        if (DataGame::WINBESTIARY) break;
        if (DataGame::GENDERANAK != "TWIN" || DataGame::PROSESBATH) {
            changeJenisItem(this, m_info->member, m_info->item);
            break;
        }
        const rt::MovieClip* holder = parent();
        if (m_info->head == Head::Grandparent) holder = holder ? holder->parent() : nullptr;
        const std::string head = nameOf(holder);
        if (head == "oKepala1") changeBuluMataTwin(this, 1);
        else if (head == "oKepala2") changeBuluMataTwin(this, 2);
        break;
    }
    }
}

void Jenis::changeJenisItem(rt::MovieClip* clip, const std::string& member, const std::string& item) {
    if (!clip) return;
    const std::string m = upper(member), i = upper(item);
    if (auto* part = dynamic_cast<Jenis*>(clip)) {
        part->gender = m;
        part->itemGanti = i;
    }
    if (std::optional<int> frame = DataGame::getLook("FRAME" + m + i)) clip->gotoAndStop(*frame);
    else clip->stop();
}

void Jenis::changeBuluMataTwin(rt::MovieClip* clip, int n) {
    if (!clip) return;
    if (auto* part = dynamic_cast<Jenis*>(clip)) part->noBuluMata = std::to_string(n);
    clip->gotoAndStop(n);
}

// ---- re-binding ---------------------------------------------------------------------

int Jenis::rebind(rt::MovieClip* container, const std::string& member, const std::string& item) {
    if (!container) return 0;
    const std::string i = upper(item);
    std::vector<Jenis*> found;  // collected first: binding changes frames below the container
    for (int k = 0; k < container->numChildren(); ++k)
        if (auto* part = dynamic_cast<Jenis*>(container->getChildAt(k)); part && part->itemGanti == i)
            found.push_back(part);
    for (Jenis* part : found) changeJenisItem(part, member, i);
    return int(found.size());
}
