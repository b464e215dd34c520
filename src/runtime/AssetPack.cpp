// Reading library.pack: pages first, then drawings and fonts on them, then symbols.
// A pack that does not parse or names a page that does not decode fails as a whole.
#include "runtime/AssetPack.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/AtlasPages.h"
#include "runtime/Font.h"
#include "runtime/ImageCodec.h"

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

SymbolDef readSymbol(const json& j) {
    SymbolDef s;
    s.name = j.at("name").get<std::string>();
    s.totalFrames = std::max(1, j.at("frames").get<int>());
    s.className = j.value("class", std::string());
    s.file = j.value("file", std::string());
    s.line = j.value("line", 0);
    for (auto& [label, frame] : j.at("labels").items()) s.labels[label] = frame.get<int>();
    for (const json& a : j.at("actions")) {
        FrameAction fa;
        fa.kind = actionKind(a.at("do").get<std::string>());
        fa.label = a.value("label", std::string());
        fa.frame = a.value("target", 0);
        s.actions.emplace(a.at("frame").get<int>(), fa);
    }
    for (const json& c : j.at("children")) {
        ChildDef d;
        std::string kind = c.at("kind").get<std::string>();
        d.kind = kind == "drawing" ? ChildKind::Drawing : kind == "text" ? ChildKind::Text : ChildKind::Symbol;
        d.instanceName = c.value("name", std::string());
        d.ref = c.value("ref", std::string());
        d.firstFrame = c.at("span").at(0).get<int>();
        d.lastFrame = c.at("span").at(1).get<int>();
        d.visible = !c.value("hidden", false);
        d.line = c.value("line", 0);
        for (const json& k : c.at("keys")) {
            Keyframe kf;
            kf.frame = k.at(0).get<int>();
            kf.transform = {k.at(1).get<double>(), k.at(2).get<double>(), k.at(3).get<double>(),
                            k.at(4).get<double>(), k.at(5).get<double>(), k.at(6).get<double>()};
            kf.tween = k.at(7).get<int>() != 0;
            d.keyframes.push_back(kf);
        }
        if (d.keyframes.empty()) d.keyframes.push_back(Keyframe{d.firstFrame, {}, false});
        if (d.kind == ChildKind::Text) {
            const json& t = c.at("text");
            d.text.font = t.value("font", std::string("sans"));
            d.text.size = t.value("size", 20.0);
            d.text.color = t.value("color", 0xFF000000u);
            d.text.align = t.value("align", std::string("left"));
            d.text.width = t.value("width", 100.0);
            d.text.height = t.value("height", 24.0);
            d.text.text = t.value("text", std::string());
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
    json j = json::parse(packText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(error, where + ": not an asset pack (the text does not parse)");
    if (j.value("format", 0) != 1) return fail(error, where + ": asset pack format " + std::to_string(j.value("format", 0)) + " is not known");
    try {
        double scale = std::max(1, j.value("atlasScale", 1));
        std::vector<std::shared_ptr<const Image>> pages;
        for (const json& p : j.at("pages")) {
            std::string file = p.at("file").get<std::string>();
            if (file.find('/') != std::string::npos || file.find("..") != std::string::npos)
                return fail(error, where + ": page name '" + file + "' is not a plain file name");
            std::optional<std::vector<uint8_t>> bytes = readPage(file);
            if (!bytes) return fail(error, where + ": atlas page " + file + " cannot be read");
            int w = p.value("width", 0), h = p.value("height", 0);
            if (bytes->empty() ? w <= 0 || h <= 0
                               : !pngSize(bytes->data(), bytes->size(), w, h) || w != p.value("width", w) || h != p.value("height", h))
                return fail(error, where + ": atlas page " + file + " is not a readable PNG of the size the pack names");
            // Decoded when first drawn, premultiplied (see Drawing.h), freed again when idle.
            pages.push_back(AtlasPages::add(w, h, std::move(*bytes), file));
        }
        auto pageAt = [&](int i) -> std::shared_ptr<const Image> {
            if (i < 0) return nullptr;
            if (size_t(i) >= pages.size()) throw std::out_of_range("page " + std::to_string(i) + " does not exist");
            return pages[size_t(i)];
        };
        std::vector<Drawing> drawings;
        for (const json& d : j.at("drawings")) {
            Drawing dr;
            dr.name = d.at("name").get<std::string>();
            dr.page = pageAt(d.at("page").get<int>());
            const json& src = d.at("src");
            dr.srcX = src.at(0).get<int>();
            dr.srcY = src.at(1).get<int>();
            dr.srcWidth = src.at(2).get<int>();
            dr.srcHeight = src.at(3).get<int>();
            const json& at = d.at("at");
            dr.placement = {at.at(0).get<double>(), at.at(1).get<double>(), at.at(2).get<double>(), at.at(3).get<double>()};
            if (dr.page && (dr.srcX < 1 || dr.srcY < 1 || dr.srcX + dr.srcWidth + 1 > dr.page->width ||
                            dr.srcY + dr.srcHeight + 1 > dr.page->height))
                return fail(error, where + ": drawing " + dr.name + " lies outside its atlas page");
            drawings.push_back(std::move(dr));
        }
        std::map<std::string, std::shared_ptr<Font>> fonts;
        for (const json& f : j.at("fonts")) {
            std::string name = f.at("font").get<std::string>();
            auto& font = fonts[name];
            if (!font) { font = std::make_shared<Font>(); font->name = name; }
            FontStrike st;
            st.size = f.at("size").get<double>();
            st.ascent = f.at("ascent").get<double>();
            st.descent = f.at("descent").get<double>();
            st.pixelScale = scale;
            for (const json& g : f.at("glyphs")) {
                Glyph gl;
                int page = g.at(1).get<int>();
                gl.srcX = g.at(2).get<int>();
                gl.srcY = g.at(3).get<int>();
                gl.width = g.at(4).get<int>();
                gl.height = g.at(5).get<int>();
                gl.page = gl.width > 0 && gl.height > 0 ? pageAt(page) : nullptr;
                gl.offsetX = g.at(6).get<double>();
                gl.offsetY = g.at(7).get<double>();
                gl.advance = g.at(8).get<double>();
                if (gl.page && (gl.srcX < 1 || gl.srcY < 1 || gl.srcX + gl.width + 1 > gl.page->width || gl.srcY + gl.height + 1 > gl.page->height))
                    return fail(error, where + ": a glyph of font " + name + " lies outside its atlas page");
                st.glyphs[g.at(0).get<uint32_t>()] = gl;
            }
            for (const json& k : f.at("kerning"))
                st.kerning[uint64_t(k.at(0).get<double>()) << 32 | uint64_t(k.at(1).get<double>())] = k.at(2).get<double>();
            font->strikes.push_back(std::move(st));
        }
        std::vector<SymbolDef> symbols;
        for (const json& s : j.at("symbols")) symbols.push_back(readSymbol(s));

        // Everything read: now the library changes.
        for (auto& d : drawings) library.addDrawing(std::move(d));
        for (auto& [name, font] : fonts) {
            std::sort(font->strikes.begin(), font->strikes.end(), [](const FontStrike& a, const FontStrike& b) { return a.size < b.size; });
            library.addFont(name, font);
        }
        for (auto& s : symbols) library.addSymbol(std::move(s));
    } catch (const std::exception& e) {
        return fail(error, where + ": the asset pack is damaged (" + std::string(e.what()) + ")");
    }
    return true;
}

bool AssetPack::load(const std::string& file, Library& library, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(error, file + ": the asset pack cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    auto reader = [&dir](const std::string& page) -> std::optional<std::vector<uint8_t>> {
        std::ifstream p(dir / page, std::ios::binary);
        if (!p) return std::nullopt;
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(p)), std::istreambuf_iterator<char>());
    };
    return loadFromMemory(ss.str(), reader, library, error, file);
}

std::string AssetPack::defaultPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    return (exe.parent_path() / "assets" / "library.pack").string();
}

}  // namespace rt
