// The symbol library's text format: statements, attributes, keyframes, palettes, and the
// checks that name the file, the line and the symbol of every problem.
//
// Sections: tokens and values, drawing references, statements, checks.
#include "LibraryParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace assetc {

namespace {

// ---- tokens and values --------------------------------------------------------------

bool isHexColour(const std::string& t, size_t at = 0) {
    // The length test comes first, so t[at] and the six digits after it can be read without
    // running past the end.
    if (t.size() < at + 7 || t[at] != '#') return false;
    for (size_t i = at + 1; i < at + 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    // The colour must also end the string: "#12345678" begins like a colour but is nine characters
    // long where seven are wanted, so it is refused.
    return t.size() == at + 7;
}

// Splits a line into tokens; a double-quoted stretch stays in one token without its quotes.
// A '#' at the start of a token begins a comment unless the token is a colour (#RRGGBB).
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= n) break;
        std::string tok;
        bool quoted = false;
        // tok loses its quotes, so the raw position is kept to see how the token began. A token
        // written "# one" in quotes starts with a quote character and is therefore not taken for a
        // comment.
        size_t start = i;
        while (i < n && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            // Quotes may open and close in the middle of a token, so text="Go on" becomes the
            // single token text=Go on.
            if (line[i] == '"') { quoted = !quoted; ++i; continue; }
            // Inside quotes a backslash takes the next character as it is, which lets a value hold
            // a quote or a backslash. There are no letter escapes: \n yields a plain n.
            if (quoted && line[i] == '\\' && i + 1 < n) { tok += line[i + 1]; i += 2; continue; }
            tok += line[i++];
        }
        if (quoted) { why = "a quoted value is not closed"; return false; }
        if (line[start] == '#' && !isHexColour(tok)) break;  // the rest is a comment
        // An empty pair of quotes still yields a token, the empty string.
        out.push_back(tok);
    }
    return true;
}

// strtod has to stop at the end of the string, so "12px" fails, and the finite test turns away
// "inf", "nan" and overflows such as "1e999". out is overwritten even when the result is false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

// Takes digits only, so a sign is refused. Nine digits reach at most 999999999, which fits a
// 32-bit int, so atoi cannot overflow. On failure out keeps its old value, and the action
// statement relies on that when a target turns out to be a label.
bool parseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atoi(s.c_str());
    return true;
}

bool parseColour(const std::string& s, uint32_t& out) {
    if (!isHexColour(s)) return false;
    // Skips the '#' and reads six hex digits, leaving the top byte zero: "#336699" gives 0x336699.
    out = uint32_t(std::strtoul(s.c_str() + 1, nullptr, 16));
    return true;
}

bool isName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Frame labels may hold single spaces ("denger ipod", "idle st3"), written in double quotes.
bool isLabel(const std::string& s) {
    // The empty test has to come first, because front() and back() need at least one character.
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

}  // namespace

// ---- drawing references -------------------------------------------------------------

std::string DrawingRef::name() const {
    // Relies on the variants being sorted by parseDrawingRef, so that one drawing has one name:
    // face[skin=2,hair=5] and face[hair=5,skin=2] both come out as face[hair=5,skin=2].
    if (variants.empty()) return file;
    std::string s = file + "[";
    for (size_t i = 0; i < variants.size(); ++i) s += (i ? "," : "") + variants[i].first + "=" + variants[i].second;
    return s + "]";
}

bool parseDrawingRef(const std::string& text, DrawingRef& out, std::string& why) {
    out = {};
    size_t open = text.find('[');
    // Without a bracket, open is npos and substr returns the whole text.
    out.file = text.substr(0, open);
    // validate joins this path to the art folder. A leading slash would replace that folder in the
    // join and ".." could climb out of it, so both are refused here.
    if (out.file.empty() || out.file.find("..") != std::string::npos || out.file.front() == '/') {
        why = "'" + text + "' is not a drawing path below the art folder";
        return false;
    }
    for (char c : out.file)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) {
            why = "drawing path '" + out.file + "' has a character other than letters, digits, _ - . /";
            return false;
        }
    if (open == std::string::npos) return true;
    if (text.back() != ']') { why = "drawing reference '" + text + "' lacks its closing ]"; return false; }
    // Drops both brackets: for "a[b=1]" the size is 6 and open is 1, so three characters from
    // position 2 give "b=1".
    std::string inner = text.substr(open + 1, text.size() - open - 2);
    std::stringstream ss(inner);
    std::string item;
    // Empty brackets yield no items, so "a[]" is accepted and its name is plain "a".
    while (std::getline(ss, item, ',')) {
        size_t eq = item.find('=');
        // Both sides of the '=' must have at least one character. Only the first '=' splits, so a
        // later one would belong to the variant.
        if (eq == std::string::npos || eq == 0 || eq + 1 == item.size()) {
            why = "variant '" + item + "' is not PALETTE=VARIANT";
            return false;
        }
        out.variants.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    // Sorting makes the name independent of the written order, and it also puts equal palettes
    // side by side, which the duplicate check below needs.
    std::sort(out.variants.begin(), out.variants.end());
    for (size_t i = 1; i < out.variants.size(); ++i)
        if (out.variants[i].first == out.variants[i - 1].first) {
            why = "palette '" + out.variants[i].first + "' is named twice in '" + text + "'";
            return false;
        }
    return true;
}

// ---- statements ---------------------------------------------------------------------

void LibraryParser::error(const std::string& file, int line, const std::string& symbol, const std::string& what) {
    // Builds "FILE:LINE: symbol NAME: what", leaving out the symbol part when no symbol is open.
    std::string s = file + ":" + std::to_string(line) + ":";
    if (!symbol.empty()) s += " symbol " + symbol + ":";
    m_errors.push_back(s + " " + what);
}

namespace {

// Applies one transform attribute; false when the key is not a transform key.
bool applyTransform(const std::string& key, double v, rt::Transform& t) {
    // Attributes are applied in the order written, and "scale" sets both axes. So "scale=2 sx=3"
    // ends with 3 across and 2 down, while "sx=3 scale=2" ends with 2 for both.
    if (key == "x") t.x = v;
    else if (key == "y") t.y = v;
    else if (key == "sx") t.scaleX = v;
    else if (key == "sy") t.scaleY = v;
    else if (key == "scale") t.scaleX = t.scaleY = v;
    else if (key == "rot") t.rotation = v;
    else if (key == "alpha") t.alpha = v;
    else return false;
    return true;
}

}  // namespace

// Moves the open child into its symbol. It runs when the next child line starts or the symbol
// closes, because key lines may still add to the child until then. With no child open it does
// nothing.
void LibraryParser::finishChild() {
    if (!m_childOpen || !m_symbol) { m_childOpen = false; return; }
    m_childOpen = false;
    // Key lines may come in any frame order, so the keyframes are sorted once all are known. The
    // key statement refuses a repeated frame, so no two compare equal.
    std::sort(m_child.keyframes.begin(), m_child.keyframes.end(),
              [](const rt::Keyframe& a, const rt::Keyframe& b) { return a.frame < b.frame; });
    if (!m_childPerFrame) {
        m_symbol->children.push_back(m_child);
        return;
    }
    // "$f" stands for the frame number: one child per frame of the span, each on its frame alone.
    for (int f = m_child.firstFrame; f <= m_child.lastFrame; ++f) {
        // Each frame works on its own copy, leaving m_child whole for the next one. With
        // frames=2-4, "walk/step$f" becomes walk/step2, walk/step3 and walk/step4, each shown on
        // the frame of its number.
        rt::ChildDef c = m_child;
        std::string ref = c.ref;
        // Replaces every "$f" in the reference. The loop ends because the digits put in cannot
        // form another "$f".
        for (size_t at; (at = ref.find("$f")) != std::string::npos;) ref.replace(at, 2, std::to_string(f));
        DrawingRef dr;
        std::string why;
        // The reference can be parsed only now, since '$' is not allowed in a drawing path. A bad
        // one is reported with the child's own line, as parsing has moved on, and the other frames
        // are still tried.
        if (!parseDrawingRef(ref, dr, why)) { error(m_file, c.line, m_symbol->name, why); continue; }
        c.ref = dr.name();
        // try_emplace keeps an existing entry, so messages point at the first use of a drawing.
        m_drawings.try_emplace(c.ref, DrawingUse{dr, m_file, c.line, m_symbol->name});
        c.firstFrame = c.lastFrame = f;
        // The copy gets one keyframe holding the transform that the whole child has on frame f.
        // This needs the sorted keyframes of m_child, hence the sort above.
        c.keyframes = {rt::Keyframe{f, m_child.transformAt(f), false}};
        m_symbol->children.push_back(std::move(c));
    }
}

void LibraryParser::finishSymbol() {
    // The child goes first, because finishChild stores it through m_symbol, which is reset below.
    finishChild();
    if (!m_symbol) return;
    // Targets are checked when the symbol closes, not on the action's line, since a label may be
    // written below the action that jumps to it.
    for (const PendingAction& p : m_actions) {
        const rt::FrameAction& a = p.action;
        if (a.kind == rt::FrameAction::Kind::ParentGotoAndStop) continue;  // the parent is known only at run time
        if (!a.label.empty() && !m_symbol->labels.count(a.label))
            error(m_file, p.line, m_symbol->name, "action targets label '" + a.label + "', which the symbol does not have");
        // Stop and play take no target, so the frame range is checked for the two goto kinds
        // alone.
        if (a.label.empty() && (a.kind == rt::FrameAction::Kind::GotoAndPlay || a.kind == rt::FrameAction::Kind::GotoAndStop) &&
            (a.frame < 1 || a.frame > m_symbol->totalFrames))
            error(m_file, p.line, m_symbol->name,
                  "action targets frame " + std::to_string(a.frame) + " outside frames 1-" + std::to_string(m_symbol->totalFrames));
    }
    m_actions.clear();
    m_symbol = nullptr;
}

// May be called for several files in turn: symbols, palettes, drawings and errors add up, while
// the open symbol, palette and child start afresh with each file. A faulty line is reported and
// skipped, so one run can list many problems.
void LibraryParser::parse(const std::string& fileName, const std::string& text) {
    m_file = fileName;
    m_symbol = nullptr;
    m_palette = nullptr;
    m_childOpen = false;
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::vector<std::string> t;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline removes only the '\n', so the '\r' of a Windows line ending is dropped here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string why;
        if (!tokenize(raw, t, why)) { error(fileName, lineNo, m_symbol ? m_symbol->name : "", why); continue; }
        if (t.empty()) continue;
        const std::string& kw = t[0];
        // A copy of the name, because finishSymbol resets m_symbol partway through a symbol or
        // palette line. fail reads this variable when called, so the assignment further down makes
        // messages about attributes name the new symbol.
        std::string sym = m_symbol ? m_symbol->name : "";
        auto fail = [&](const std::string& what) { error(fileName, lineNo, sym, what); };

        if (kw == "symbol") {
            // Must run before the new symbol is appended: growing the vector may move its
            // elements, and m_symbol points at one of them. Only this branch appends, so the new
            // pointer holds until the next symbol line.
            finishSymbol();
            m_palette = nullptr;
            // After a bad name no symbol is open, so the statements that belong to it are reported
            // as being outside a symbol.
            if (t.size() < 2 || !isName(t[1])) { fail("symbol needs a name of letters, digits, _ or -"); continue; }
            m_symbols.emplace_back();
            m_symbol = &m_symbols.back();
            m_symbol->name = t[1];
            m_symbol->file = fileName;
            m_symbol->line = lineNo;
            sym = t[1];
            for (size_t i = 2; i < t.size(); ++i) {
                size_t eq = t[i].find('=');
                // A token without '=' becomes a key with an empty value. A bare "frames" therefore
                // fails parseInt and is reported below.
                std::string k = t[i].substr(0, eq), v = eq == std::string::npos ? "" : t[i].substr(eq + 1);
                if (k == "frames" && parseInt(v, m_symbol->totalFrames) && m_symbol->totalFrames >= 1) continue;
                if (k == "class" && isName(v)) { m_symbol->className = v; continue; }
                fail("unknown or bad attribute '" + t[i] + "' (frames=N with N >= 1, class=NAME)");
            }
            continue;
        }
        if (kw == "palette") {
            finishSymbol();
            if (t.size() != 2 || !isName(t[1])) { fail("palette needs one name"); m_palette = nullptr; continue; }
            // Tested with count, since operator[] would create the palette. The map spans all
            // files parsed so far, so a repeat in another file is caught too, and the first
            // definition stands.
            if (m_palettes.count(t[1])) {
                const Palette& p = m_palettes[t[1]];
                fail("palette '" + t[1] + "' is already defined at " + p.file + ":" + std::to_string(p.line));
                m_palette = nullptr;
                continue;
            }
            // The pointer stays valid while other palettes are added, because a std::map does not
            // move its elements.
            m_palette = &m_palettes[t[1]];
            m_palette->name = t[1];
            m_palette->file = fileName;
            m_palette->line = lineNo;
            continue;
        }
        // While a palette is open, each line other than a symbol or palette line belongs to it.
        // The test therefore stands before the symbol's statements: "key" here lists colours,
        // whereas in a symbol it adds a keyframe.
        if (m_palette) {
            std::vector<uint32_t> colours;
            bool ok = t.size() >= 2;
            for (size_t i = 1; i < t.size(); ++i) {
                uint32_t c;
                if (!parseColour(t[i], c)) { ok = false; break; }
                colours.push_back(c);
            }
            std::string where = "palette " + m_palette->name + ": ";
            if (!ok) { fail(where + "a line is a name followed by colours written #RRGGBB"); continue; }
            if (kw == "key") {
                if (!m_palette->keys.empty()) { fail(where + "has a second key line"); continue; }
                m_palette->keys = colours;
                continue;
            }
            // The key line has to come first, as its length is what each variant is measured
            // against.
            if (m_palette->keys.empty()) { fail(where + "variant '" + kw + "' comes before the key line"); continue; }
            // Colours pair up by position, the first replacing the first key colour and so on, so
            // the counts must match.
            if (colours.size() != m_palette->keys.size()) {
                fail(where + "variant '" + kw + "' has " + std::to_string(colours.size()) + " colours, the key has " +
                     std::to_string(m_palette->keys.size()));
                continue;
            }
            // emplace does not overwrite, so the first definition of a variant is kept and the
            // second is only reported.
            if (!m_palette->variants.emplace(kw, colours).second) fail(where + "variant '" + kw + "' is defined twice");
            continue;
        }
        // From here on a symbol is open, so the statements below use m_symbol without testing it.
        if (!m_symbol) { fail("'" + kw + "' outside a symbol"); continue; }
        const int frames = m_symbol->totalFrames;

        if (kw == "label") {
            int f = 0;
            if (t.size() != 3 || !isLabel(t[1]) || !parseInt(t[2], f)) { fail("label needs a NAME and a FRAME"); continue; }
            if (f < 1 || f > frames) { fail("label '" + t[1] + "' on frame " + t[2] + " outside frames 1-" + std::to_string(frames)); continue; }
            if (!m_symbol->labels.emplace(t[1], f).second) fail("label '" + t[1] + "' repeats");
            continue;
        }
        if (kw == "action") {
            int f = 0;
            if (t.size() < 3 || t.size() > 4 || !parseInt(t[1], f)) { fail("action needs a FRAME, what to do and maybe a target"); continue; }
            if (f < 1 || f > frames) { fail("action on frame " + t[1] + " outside frames 1-" + std::to_string(frames)); continue; }
            rt::FrameAction a;
            using K = rt::FrameAction::Kind;
            const std::string& what = t[2];
            bool needsTarget = true;
            if (what == "stop") { a.kind = K::Stop; needsTarget = false; }
            else if (what == "play") { a.kind = K::Play; needsTarget = false; }
            else if (what == "gotoAndPlay") a.kind = K::GotoAndPlay;
            else if (what == "gotoAndStop") a.kind = K::GotoAndStop;
            else if (what == "parent.gotoAndStop") a.kind = K::ParentGotoAndStop;
            else { fail("unknown action '" + what + "' (stop, play, gotoAndPlay, gotoAndStop, parent.gotoAndStop)"); continue; }
            // A target makes four tokens and no target makes three, so one comparison catches both
            // a missing and a superfluous target.
            if (needsTarget != (t.size() == 4)) { fail(needsTarget ? "action " + what + " needs a target" : "action " + what + " takes no target"); continue; }
            // Digits are read as a frame before a label is considered, so "12" means frame 12 even
            // if a label has that name.
            if (needsTarget && !parseInt(t[3], a.frame)) {
                if (!isLabel(t[3])) { fail("action target '" + t[3] + "' is neither a frame nor a label"); continue; }
                a.label = t[3];
            }
            m_symbol->actions.emplace(f, a);
            // A second copy, with its line number, waits for the target check in finishSymbol.
            m_actions.push_back({a, f, lineNo});
            continue;
        }
        if (kw == "draw" || kw == "place" || kw == "text") {
            // The previous child is stored before this line is examined. If this line then fails,
            // no child is open, and key lines below it are reported instead of changing the
            // previous child.
            finishChild();
            rt::ChildDef c;
            c.kind = kw == "draw" ? rt::ChildKind::Drawing : kw == "place" ? rt::ChildKind::Symbol : rt::ChildKind::Text;
            c.line = lineNo;
            c.firstFrame = 1;
            c.lastFrame = frames;
            rt::Keyframe k0;
            bool bad = false, hasWidth = false, hasHeight = false;
            size_t i = 1;
            if (c.kind != rt::ChildKind::Text) {
                // An '=' before any '[' marks an attribute where the reference should be. For
                // "x=10" find gives 1 against npos, the largest value, so it is refused;
                // "hair[c=1]" gives 6 against 4 and passes.
                if (t.size() < 2 || t[1].find('=') < t[1].find('[')) { fail(kw + " needs what to show"); continue; }
                c.ref = t[1];
                i = 2;
            }
            // The instance name is optional and is recognised by having no '='. The flags "hidden"
            // and "tween" have none either, so they are excluded and cannot serve as names.
            if (i < t.size() && t[i].find('=') == std::string::npos && t[i] != "hidden" && t[i] != "tween") {
                if (!isName(t[i])) { fail("instance name '" + t[i] + "' has a character other than letters, digits, _ or -"); continue; }
                c.instanceName = t[i++];
            }
            if (c.kind == rt::ChildKind::Text && c.instanceName.empty()) { fail("text needs an instance name"); continue; }
            for (; i < t.size() && !bad; ++i) {
                const std::string& a = t[i];
                if (a == "hidden") { c.visible = false; continue; }
                if (a == "tween") { k0.tween = true; continue; }
                size_t eq = a.find('=');
                if (eq == std::string::npos) { fail("unexpected '" + a + "'"); bad = true; break; }
                // Splits at the first '=' only, so a text value may itself contain one.
                std::string k = a.substr(0, eq), v = a.substr(eq + 1);
                double num = 0;
                if (k == "frames") {
                    size_t dash = v.find('-');
                    int A = 0, B = 0;
                    // A single number means a span of one frame: frames=5 gives A = B = 5. The
                    // comma expression makes the result true whatever the number, since the
                    // assignment alone would count as false for 0.
                    bool ok = dash == std::string::npos ? parseInt(v, A) && (B = A, true)
                                                        : parseInt(v.substr(0, dash), A) && parseInt(v.substr(dash + 1), B);
                    if (!ok || A > B) { fail("frames='" + v + "' is not A-B with A <= B"); bad = true; break; }
                    c.firstFrame = A;
                    c.lastFrame = B;
                } else if (c.kind == rt::ChildKind::Text && (k == "width" || k == "height" || k == "size")) {
                    if (!parseNumber(v, num) || num <= 0) { fail(k + "='" + v + "' is not a positive number"); bad = true; break; }
                    if (k == "width") { c.text.width = num; hasWidth = true; }
                    else if (k == "height") { c.text.height = num; hasHeight = true; }
                    else c.text.size = num;
                } else if (c.kind == rt::ChildKind::Text && k == "color") {
                    uint32_t col;
                    if (!parseColour(v, col)) { fail("color='" + v + "' is not #RRGGBB"); bad = true; break; }
                    // Adds a full alpha byte, so "#336699" is stored as 0xFF336699.
                    c.text.color = 0xFF000000u | col;
                } else if (c.kind == rt::ChildKind::Text && k == "align") {
                    if (v != "left" && v != "center" && v != "right") { fail("align='" + v + "' is not left, center or right"); bad = true; break; }
                    c.text.align = v;
                } else if (c.kind == rt::ChildKind::Text && k == "font") {
                    if (!isName(v)) { fail("font='" + v + "' is not a name"); bad = true; break; }
                    c.text.font = v;
                } else if (c.kind == rt::ChildKind::Text && k == "text") {
                    c.text.text = v;
                } else if (parseNumber(v, num) && applyTransform(k, num, k0.transform)) {
                } else {
                    // Reached for an unknown key and also for a transform key whose value is not a
                    // number. Text-only keys such as width end here too when used on a draw or
                    // place line.
                    fail("unknown or bad attribute '" + a + "'");
                    bad = true;
                }
            }
            if (bad) continue;
            if (c.kind == rt::ChildKind::Text && (!hasWidth || !hasHeight)) { fail("text needs width= and height="); continue; }
            // Checked after the loop because frames= may stand anywhere among the attributes.
            if (c.firstFrame < 1 || c.lastFrame > frames) {
                fail("span " + std::to_string(c.firstFrame) + "-" + std::to_string(c.lastFrame) + " lies outside frames 1-" + std::to_string(frames));
                continue;
            }
            m_childPerFrame = false;
            if (c.kind == rt::ChildKind::Drawing) {
                if (c.ref.find("$f") != std::string::npos) {
                    // The check of the reference is left to finishChild, which puts in the frame
                    // numbers first.
                    m_childPerFrame = true;
                } else {
                    DrawingRef dr;
                    std::string why2;
                    if (!parseDrawingRef(c.ref, dr, why2)) { fail(why2); continue; }
                    c.ref = dr.name();
                    // Records the drawing for validate, which looks for its file and its palettes
                    // once everything is parsed.
                    m_drawings.try_emplace(c.ref, DrawingUse{dr, fileName, lineNo, sym});
                }
            } else if (c.ref.find("$f") != std::string::npos) {
                fail("$f stands for the frame number only in drawing references");
                continue;
            }
            if (c.kind == rt::ChildKind::Text) m_textSizes.emplace(c.text.font, c.text.size);
            // The line's own attributes form the keyframe at the start of the span. Every open
            // child therefore has at least one keyframe, which the key statement relies on when it
            // calls front().
            k0.frame = c.firstFrame;
            c.keyframes.push_back(k0);
            m_child = std::move(c);
            m_childOpen = true;
            continue;
        }
        if (kw == "key") {
            if (!m_childOpen) { fail("key without a child line above it"); continue; }
            int f = 0;
            if (t.size() < 2 || !parseInt(t[1], f)) { fail("key needs a FRAME"); continue; }
            if (f < m_child.firstFrame || f > m_child.lastFrame) {
                fail("keyframe " + t[1] + " lies outside the child's span " + std::to_string(m_child.firstFrame) + "-" +
                     std::to_string(m_child.lastFrame));
                continue;
            }
            bool dup = false;
            // The keyframe made by the child line counts as well: after frames=5-20, a "key 5" is
            // refused as a repeat.
            for (auto& k : m_child.keyframes) dup = dup || k.frame == f;
            if (dup) { fail("keyframe " + t[1] + " is given twice"); continue; }
            // A keyframe starts from the values of the keyframe before it.
            rt::Keyframe k;
            k.frame = f;
            // The front keyframe sits on the first frame of the span, so it comes before any
            // other. The rest are still in written order, so the loop looks for the latest one
            // below f: with 1, 20 and 10 read, key 15 starts from 10.
            const rt::Keyframe* before = &m_child.keyframes.front();
            for (auto& e : m_child.keyframes)
                if (e.frame < f && e.frame >= before->frame) before = &e;
            k.transform = before->transform;
            bool bad = false;
            for (size_t i = 2; i < t.size(); ++i) {
                // Only the transform is carried over. Tween has to be written again on each
                // keyframe that wants it.
                if (t[i] == "tween") { k.tween = true; continue; }
                size_t eq = t[i].find('=');
                double num = 0;
                if (eq == std::string::npos || !parseNumber(t[i].substr(eq + 1), num) || !applyTransform(t[i].substr(0, eq), num, k.transform)) {
                    fail("unknown or bad keyframe attribute '" + t[i] + "' (x= y= sx= sy= scale= rot= alpha= tween)");
                    bad = true;
                    break;
                }
            }
            // A keyframe with a bad attribute is dropped whole, so half-applied values do not
            // reach the child.
            if (!bad) m_child.keyframes.push_back(k);
            continue;
        }
        fail("unknown statement '" + kw + "'");
    }
    // The end of the text closes the last symbol as a new symbol line would. Without this its open
    // child would be lost and its actions would go unchecked.
    finishSymbol();
    m_palette = nullptr;
}

// ---- checks -------------------------------------------------------------------------

void LibraryParser::validate(const std::string& artDir) {
    // Holds pointers into m_symbols, which stay valid because nothing here changes that vector. Of
    // several symbols with one name the first is kept, and each later one is reported with the
    // place of the first.
    std::map<std::string, const rt::SymbolDef*> byName;
    for (const rt::SymbolDef& s : m_symbols) {
        auto [it, fresh] = byName.emplace(s.name, &s);
        if (!fresh)
            error(s.file, s.line, s.name, "is already defined at " + it->second->file + ":" + std::to_string(it->second->line));
    }
    // Runs after all names are collected, so a symbol may place one that is defined further down
    // or in another file.
    for (const rt::SymbolDef& s : m_symbols)
        for (const rt::ChildDef& c : s.children)
            if (c.kind == rt::ChildKind::Symbol && !byName.count(c.ref))
                error(s.file, c.line, s.name, "places symbol '" + c.ref + "', which does not exist");
    // There is one entry per normalised name, so a missing drawing is reported at its first use
    // and not at each. The same file used with two variant choices has two entries and gives two
    // messages.
    for (auto& [name, use] : m_drawings) {
        std::filesystem::path svg = std::filesystem::path(artDir) / (use.ref.file + ".svg");
        if (!std::filesystem::is_regular_file(svg))
            error(use.file, use.line, use.symbol, "draws '" + use.ref.file + "', but " + svg.string() + " does not exist");
        for (auto& [pal, variant] : use.ref.variants) {
            // find leaves the map unchanged, whereas operator[] would add the missing palette.
            auto p = m_palettes.find(pal);
            if (p == m_palettes.end()) error(use.file, use.line, use.symbol, "names palette '" + pal + "', which does not exist");
            else if (!p->second.variants.count(variant))
                error(use.file, use.line, use.symbol, "names variant '" + variant + "' of palette '" + pal + "', which does not exist");
        }
    }
}

}  // namespace assetc
