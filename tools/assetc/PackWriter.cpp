// The pack's JSON layout (see FORMAT.md, "The asset pack") and the page files.
#include "PackWriter.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace assetc {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* actionName(rt::FrameAction::Kind k) {
    switch (k) {
    case rt::FrameAction::Kind::Stop: return "stop";
    case rt::FrameAction::Kind::Play: return "play";
    case rt::FrameAction::Kind::GotoAndPlay: return "gotoAndPlay";
    case rt::FrameAction::Kind::GotoAndStop: return "gotoAndStop";
    case rt::FrameAction::Kind::ParentGotoAndStop: return "parent.gotoAndStop";
    }
    return "stop";
}

json symbolJson(const rt::SymbolDef& s) {
    json j;
    j["name"] = s.name;
    j["frames"] = s.totalFrames;
    if (!s.className.empty()) j["class"] = s.className;
    j["file"] = s.file;
    j["line"] = s.line;
    j["labels"] = json::object();
    for (auto& [l, f] : s.labels) j["labels"][l] = f;
    j["actions"] = json::array();
    for (auto& [f, a] : s.actions) {
        json aj = {{"frame", f}, {"do", actionName(a.kind)}};
        if (!a.label.empty()) aj["label"] = a.label;
        else if (a.frame) aj["target"] = a.frame;
        j["actions"].push_back(aj);
    }
    j["children"] = json::array();
    for (const rt::ChildDef& c : s.children) {
        json cj;
        cj["kind"] = c.kind == rt::ChildKind::Symbol ? "symbol" : c.kind == rt::ChildKind::Drawing ? "drawing" : "text";
        if (!c.instanceName.empty()) cj["name"] = c.instanceName;
        if (c.kind != rt::ChildKind::Text) cj["ref"] = c.ref;
        cj["span"] = {c.firstFrame, c.lastFrame};
        if (!c.visible) cj["hidden"] = true;
        cj["line"] = c.line;
        cj["keys"] = json::array();
        for (const rt::Keyframe& k : c.keyframes) {
            const rt::Transform& t = k.transform;
            cj["keys"].push_back({k.frame, t.x, t.y, t.scaleX, t.scaleY, t.rotation, t.alpha, k.tween ? 1 : 0});
        }
        if (c.kind == rt::ChildKind::Text)
            cj["text"] = {{"font", c.text.font}, {"size", c.text.size}, {"color", c.text.color}, {"align", c.text.align},
                          {"width", c.text.width}, {"height", c.text.height}, {"text", c.text.text}};
        j["children"].push_back(cj);
    }
    return j;
}

}  // namespace

bool writePack(const std::string& outDir, const PackContents& pack, std::string& error) {
    fs::create_directories(outDir);
    json j;
    j["format"] = 1;
    j["atlasScale"] = pack.atlasScale;
    j["pages"] = json::array();
    for (size_t i = 0; i < pack.pages.size(); ++i) {
        std::string name = "library-" + std::to_string(i) + ".png";
        std::string tmp = (fs::path(outDir) / (name + ".part")).string();
        {
            std::ofstream f(tmp, std::ios::binary);
            if (i < pack.pageFiles.size()) f.write(reinterpret_cast<const char*>(pack.pageFiles[i].data()), std::streamsize(pack.pageFiles[i].size()));
            if (!f || i >= pack.pageFiles.size() || pack.pageFiles[i].empty()) { error = "cannot write " + tmp; return false; }
        }
        fs::rename(tmp, fs::path(outDir) / name);
        j["pages"].push_back({{"file", name}, {"width", pack.pages[i].width}, {"height", pack.pages[i].height}});
    }
    j["drawings"] = json::array();
    for (auto& [name, r] : pack.drawings) {
        const Piece& p = pack.drawingPieces.at(name);
        double s = pack.atlasScale;
        j["drawings"].push_back({{"name", name}, {"page", p.page}, {"src", {p.x, p.y, r.image.width, r.image.height}},
                                 {"at", {r.originX, r.originY, r.image.width / s, r.image.height / s}}});
    }
    j["fonts"] = json::array();
    for (size_t i = 0; i < pack.strikes.size(); ++i) {
        auto& [font, st] = pack.strikes[i];
        json sj = {{"font", font}, {"size", st.size}, {"ascent", st.ascent}, {"descent", st.descent}, {"kerning", st.kerning}};
        sj["glyphs"] = json::array();
        for (size_t g = 0; g < st.glyphs.size(); ++g) {
            const BakedGlyph& bg = st.glyphs[g];
            const Piece& p = pack.glyphPieces[i][g];
            sj["glyphs"].push_back({bg.codePoint, p.page, p.x, p.y, bg.image.width, bg.image.height, bg.offsetX, bg.offsetY, bg.advance});
        }
        j["fonts"].push_back(sj);
    }
    j["symbols"] = json::array();
    for (const rt::SymbolDef& s : pack.symbols) j["symbols"].push_back(symbolJson(s));
    std::string tmp = (fs::path(outDir) / "library.pack.part").string();
    {
        std::ofstream f(tmp, std::ios::binary);
        f << j.dump();
        if (!f) { error = "cannot write " + tmp; return false; }
    }
    fs::rename(tmp, fs::path(outDir) / "library.pack");
    // Pages of an earlier, larger pack would be stale: remove them.
    for (size_t i = pack.pages.size();; ++i) {
        fs::path old = fs::path(outDir) / ("library-" + std::to_string(i) + ".png");
        if (!fs::exists(old)) break;
        fs::remove(old);
    }
    return true;
}

}  // namespace assetc
