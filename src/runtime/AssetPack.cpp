// Reading library.pack: pages first, then drawings and fonts on them, then symbols.
// A pack that does not parse or names a page that does not decode fails as a whole.
#include "runtime/AssetPack.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/RegularFile.h"
#include "runtime/AtlasPages.h"
#include "runtime/Font.h"
#include "values/ImageCodec.h"
#include "runtime/JsonGuard.h"
#include "runtime/MessageText.h"

namespace rt {

namespace {

using nlohmann::json;

FrameAction::Kind actionKind(const std::string& s) {
    if (s == "play") return FrameAction::Kind::Play;
    if (s == "gotoAndPlay") return FrameAction::Kind::GotoAndPlay;
    if (s == "gotoAndStop") return FrameAction::Kind::GotoAndStop;
    if (s == "parent.gotoAndStop") return FrameAction::Kind::ParentGotoAndStop;
    return FrameAction::Kind::Stop;
}

// Bounds of what a pack may say: generous beside the real pack, small enough that every
// value converts exactly and no later sum overflows.
constexpr int MaxFrame = 100000;
constexpr int MaxPixel = 65536;
constexpr double MaxCoordinate = 1e6;
constexpr size_t MaxPackBytes = size_t(256) << 20;  // the game's pack and each page are a few MB

using G = JsonGuard;

int frameOf(const json& v, const char* what) { return G::integer(v, 1, MaxFrame, what); }
double coordinate(const json& v, const char* what) { return G::number(v, -MaxCoordinate, MaxCoordinate, what); }

SymbolDef readSymbol(const json& j) {
    SymbolDef s;
    s.name = G::text(G::at(j, "name"), "symbol name");
    s.totalFrames = frameOf(G::at(j, "frames"), "frames");
    s.className = G::textOr(j, "class", std::string());
    s.file = G::textOr(j, "file", std::string());
    s.line = G::integerOr(j, "line", 0, 0, 1 << 30);
    const json& labels = G::at(j, "labels");
    if (!labels.is_object()) throw G::Fault("labels must be an object");
    for (auto& [label, frame] : labels.items()) s.labels[label] = frameOf(frame, "label frame");
    for (const json& a : G::array(G::at(j, "actions"), "actions")) {
        FrameAction fa;
        fa.kind = actionKind(G::text(G::at(a, "do"), "action"));
        fa.label = G::textOr(a, "label", std::string());
        fa.frame = G::integerOr(a, "target", 0, 0, MaxFrame);
        s.actions.emplace(frameOf(G::at(a, "frame"), "action frame"), fa);
    }
    for (const json& c : G::array(G::at(j, "children"), "children")) {
        ChildDef d;
        const std::string& kind = G::text(G::at(c, "kind"), "child kind");
        d.kind = kind == "drawing" ? ChildKind::Drawing : kind == "text" ? ChildKind::Text : ChildKind::Symbol;
        d.instanceName = G::textOr(c, "name", std::string());
        d.ref = G::textOr(c, "ref", std::string());
        const json& span = G::at(c, "span");
        d.firstFrame = frameOf(G::at(span, 0, "span"), "span start");
        d.lastFrame = frameOf(G::at(span, 1, "span"), "span end");
        d.visible = !G::booleanOr(c, "hidden", false);
        d.line = G::integerOr(c, "line", 0, 0, 1 << 30);
        for (const json& k : G::array(G::at(c, "keys"), "keys")) {
            Keyframe kf;
            kf.frame = frameOf(G::at(k, 0, "keyframe"), "keyframe frame");
            kf.transform = {coordinate(G::at(k, 1, "keyframe"), "x"), coordinate(G::at(k, 2, "keyframe"), "y"),
                            coordinate(G::at(k, 3, "keyframe"), "scale x"), coordinate(G::at(k, 4, "keyframe"), "scale y"),
                            coordinate(G::at(k, 5, "keyframe"), "rotation"), G::number(G::at(k, 6, "keyframe"), 0, 1, "alpha")};
            kf.tween = G::integer(G::at(k, 7, "keyframe"), 0, 1, "tween") != 0;
            d.keyframes.push_back(kf);
        }
        if (d.keyframes.empty()) d.keyframes.push_back(Keyframe{d.firstFrame, {}, false});
        if (d.kind == ChildKind::Text) {
            const json& t = G::at(c, "text");
            d.text.font = G::textOr(t, "font", std::string("sans"));
            d.text.size = G::numberOr(t, "size", 20.0, 0, 1000);
            d.text.color = uint32_t(t.contains("color") ? G::integer(t["color"], 0LL, 0xFFFFFFFFLL, "color") : 0xFF000000LL);
            d.text.align = G::textOr(t, "align", std::string("left"));
            d.text.width = G::numberOr(t, "width", 100.0, 0, MaxCoordinate);
            d.text.height = G::numberOr(t, "height", 24.0, 0, MaxCoordinate);
            d.text.text = G::textOr(t, "text", std::string());
        }
        s.children.push_back(std::move(d));
    }
    return s;
}

bool fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

}  // namespace

bool AssetPack::loadFromMemory(const std::string& packText, const PageReader& readPage, Library& library,
                               std::string* error, const std::string& where) {
    std::string why;
    std::optional<json> parsed = JsonGuard::parse(packText, &why);
    if (!parsed || !parsed->is_object()) return fail(error, where + ": not an asset pack (the text " + (parsed ? std::string("is no object") : why) + ")");
    const json& j = *parsed;
    // The format is read by type: a pack of another kind says so instead of throwing.
    const json* format = j.contains("format") ? &j["format"] : nullptr;
    if (!format || !format->is_number_integer() || format->get<long long>() != 1)
        return fail(error, where + ": asset pack format " + (format ? MessageText::shown(format->dump()) : std::string("(none)")) + " is not known");
    try {
        double scale = G::integerOr(j, "atlasScale", 1, 1, 8);
        std::vector<std::shared_ptr<const Image>> pages;
        for (const json& p : G::array(G::at(j, "pages"), "pages")) {
            const std::string& file = G::text(G::at(p, "file"), "page file");
            if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
                return fail(error, where + ": page name '" + MessageText::shown(file) + "' is not a plain file name");
            std::optional<std::vector<uint8_t>> bytes = readPage(file);
            if (!bytes) return fail(error, where + ": atlas page " + MessageText::shown(file) + " cannot be read");
            const int namedW = G::integerOr(p, "width", 0, 0, MaxPixel), namedH = G::integerOr(p, "height", 0, 0, MaxPixel);
            int w = namedW, h = namedH;
            if (bytes->empty() ? w <= 0 || h <= 0
                               : !pngSize(bytes->data(), bytes->size(), w, h) || w > MaxPixel || h > MaxPixel ||
                                     (namedW && w != namedW) || (namedH && h != namedH))
                return fail(error, where + ": atlas page " + MessageText::shown(file) + " is not a readable PNG of the size the pack names");
            // Decoded when first drawn, premultiplied (see Drawing.h), freed again when idle.
            pages.push_back(AtlasPages::add(w, h, std::move(*bytes), file));
        }
        auto pageAt = [&](int i) -> std::shared_ptr<const Image> {
            if (i < 0) return nullptr;
            if (size_t(i) >= pages.size()) throw std::out_of_range("page " + std::to_string(i) + " does not exist");
            return pages[size_t(i)];
        };
        std::vector<Drawing> drawings;
        for (const json& d : G::array(G::at(j, "drawings"), "drawings")) {
            Drawing dr;
            dr.name = G::text(G::at(d, "name"), "drawing name");
            dr.page = pageAt(G::integer(G::at(d, "page"), -1, MaxPixel, "drawing page"));
            const json& src = G::at(d, "src");
            dr.srcX = G::integer(G::at(src, 0, "src"), 0, MaxPixel, "src x");
            dr.srcY = G::integer(G::at(src, 1, "src"), 0, MaxPixel, "src y");
            dr.srcWidth = G::integer(G::at(src, 2, "src"), 0, MaxPixel, "src width");
            dr.srcHeight = G::integer(G::at(src, 3, "src"), 0, MaxPixel, "src height");
            const json& at = G::at(d, "at");
            dr.placement = {coordinate(G::at(at, 0, "at"), "at x"), coordinate(G::at(at, 1, "at"), "at y"),
                            G::number(G::at(at, 2, "at"), 0, MaxCoordinate, "at width"),
                            G::number(G::at(at, 3, "at"), 0, MaxCoordinate, "at height")};
            if (dr.page && (dr.srcX < 1 || dr.srcY < 1 || dr.srcX + dr.srcWidth + 1 > dr.page->width ||
                            dr.srcY + dr.srcHeight + 1 > dr.page->height))
                return fail(error, where + ": drawing " + MessageText::shown(dr.name) + " lies outside its atlas page");
            drawings.push_back(std::move(dr));
        }
        std::map<std::string, std::shared_ptr<Font>> fonts;
        for (const json& f : G::array(G::at(j, "fonts"), "fonts")) {
            const std::string& name = G::text(G::at(f, "font"), "font name");
            auto& font = fonts[name];
            if (!font) { font = std::make_shared<Font>(); font->name = name; }
            FontStrike st;
            st.size = G::number(G::at(f, "size"), 0, 1000, "font size");
            st.ascent = coordinate(G::at(f, "ascent"), "ascent");
            st.descent = coordinate(G::at(f, "descent"), "descent");
            st.pixelScale = scale;
            for (const json& g : G::array(G::at(f, "glyphs"), "glyphs")) {
                Glyph gl;
                int page = G::integer(G::at(g, 1, "glyph"), -1, MaxPixel, "glyph page");
                gl.srcX = G::integer(G::at(g, 2, "glyph"), 0, MaxPixel, "glyph x");
                gl.srcY = G::integer(G::at(g, 3, "glyph"), 0, MaxPixel, "glyph y");
                gl.width = G::integer(G::at(g, 4, "glyph"), 0, MaxPixel, "glyph width");
                gl.height = G::integer(G::at(g, 5, "glyph"), 0, MaxPixel, "glyph height");
                gl.page = gl.width > 0 && gl.height > 0 ? pageAt(page) : nullptr;
                gl.offsetX = coordinate(G::at(g, 6, "glyph"), "glyph offset x");
                gl.offsetY = coordinate(G::at(g, 7, "glyph"), "glyph offset y");
                gl.advance = coordinate(G::at(g, 8, "glyph"), "glyph advance");
                if (gl.page && (gl.srcX < 1 || gl.srcY < 1 || gl.srcX + gl.width + 1 > gl.page->width || gl.srcY + gl.height + 1 > gl.page->height))
                    return fail(error, where + ": a glyph of font " + MessageText::shown(name) + " lies outside its atlas page");
                st.glyphs[uint32_t(G::integer(G::at(g, 0, "glyph"), 0LL, 0x10FFFFLL, "glyph code"))] = gl;
            }
            for (const json& k : G::array(G::at(f, "kerning"), "kerning"))
                st.kerning[uint64_t(G::integer(G::at(k, 0, "kerning"), 0LL, 0x10FFFFLL, "kerning code")) << 32 |
                           uint64_t(G::integer(G::at(k, 1, "kerning"), 0LL, 0x10FFFFLL, "kerning code"))] =
                    coordinate(G::at(k, 2, "kerning"), "kerning");
            font->strikes.push_back(std::move(st));
        }
        std::vector<SymbolDef> symbols;
        for (const json& s : G::array(G::at(j, "symbols"), "symbols")) symbols.push_back(readSymbol(s));

        // Everything read: now the library changes.
        for (auto& d : drawings) library.addDrawing(std::move(d));
        for (auto& [name, font] : fonts) {
            std::sort(font->strikes.begin(), font->strikes.end(), [](const FontStrike& a, const FontStrike& b) { return a.size < b.size; });
            library.addFont(name, font);
        }
        for (auto& s : symbols) library.addSymbol(std::move(s));
    } catch (const std::exception& e) {
        return fail(error, where + ": the asset pack is damaged (" + MessageText::shown(e.what(), 120) + ")");
    }
    return true;
}

bool AssetPack::load(const std::string& file, Library& library, std::string* error) {
    const RegularFile::Result in = RegularFile::read(file, MaxPackBytes);
    if (in.status != RegularFile::Status::Read) return fail(error, file + ": the asset pack " + RegularFile::describe(in, MaxPackBytes));
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    std::string pageFault;
    auto reader = [&dir, &pageFault](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        RegularFile::Result p = RegularFile::read((dir / page).string(), MaxPackBytes);
        if (p.status != RegularFile::Status::Read) {
            pageFault = "atlas page " + MessageText::shown(page) + " " + RegularFile::describe(p, MaxPackBytes);
            return std::nullopt;
        }
        // Only a streaming front end has pages still to come; on disk an empty page is a
        // broken one, and the art on it would be missing without a word.
        if (p.bytes.empty()) {
            pageFault = "atlas page " + MessageText::shown(page) + " is empty";
            return std::nullopt;
        }
        return std::vector<uint8_t>(p.bytes.begin(), p.bytes.end());
    };
    if (loadFromMemory(in.bytes, reader, library, error, file)) return true;
    if (!pageFault.empty() && error) *error = file + ": " + pageFault;
    return false;
}

std::string AssetPack::defaultPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return (exe.parent_path() / "assets" / "library.pack").string();
}

}  // namespace rt
