// Writing and reading library.pack, field by field in one order (see LibraryFile.h).
// decode() checks what encode() never writes wrong: ranges, kinds, lengths and the end.
#include "runtime/LibraryFile.h"

#include "runtime/ByteReader.h"
#include "runtime/ByteWriter.h"

namespace rt {

namespace {

// Upper limit given to the reader before a kind byte is cast to its enum. An enumerator added
// after this one needs the constant moved along, or encode() writes a kind that decode() refuses.
constexpr uint8_t LastActionKind = uint8_t(FrameAction::Kind::ParentGotoAndStop);
constexpr uint8_t LastChildKind = uint8_t(ChildKind::Text);
constexpr int MaxLine = 1 << 30;
// The last Unicode code point. It is a long long to match the 0LL lower bound in the calls that
// read glyph and kerning codes.
constexpr long long MaxCode = 0x10FFFF;

// Fields carry no tags, so readChild() must take them in exactly this order and width. The kind
// goes first because it decides whether a text style follows the keyframes.
void writeChild(ByteWriter& w, const ChildDef& c) {
    w.byte(uint8_t(c.kind));
    w.text(c.instanceName);
    w.text(c.ref);
    w.integer(c.firstFrame);
    w.integer(c.lastFrame);
    // Stored inverted, as a hidden flag: a visible child writes 0, which readChild() reads as
    // false and negates back to true.
    w.byte(c.visible ? 0 : 1);
    w.integer(c.line);
    w.varint(c.keyframes.size());
    for (const Keyframe& k : c.keyframes) {
        w.integer(k.frame);
        const Transform& t = k.transform;
        // The list fixes the order on disk: position, scales, rotation, alpha. readChild() names
        // the same six one at a time.
        for (double v : {t.x, t.y, t.scaleX, t.scaleY, t.rotation, t.alpha}) w.number(v);
        w.byte(k.tween ? 1 : 0);
    }
    if (c.kind == ChildKind::Text) {
        const TextStyle& s = c.text;
        w.text(s.font);
        w.number(s.size);
        w.integer(s.color);
        w.text(s.align);
        w.number(s.width);
        w.number(s.height);
        w.text(s.text);
    }
}

// Mirror of readSymbol(). Each list is preceded by its count, since nothing else marks where it
// ends.
void writeSymbol(ByteWriter& w, const SymbolDef& s) {
    w.text(s.name);
    w.integer(s.totalFrames);
    w.text(s.className);
    w.text(s.file);
    w.integer(s.line);
    w.varint(s.labels.size());
    for (const auto& [label, frame] : s.labels) {
        w.text(label);
        w.integer(frame);
    }
    w.varint(s.actions.size());
    for (const auto& [frame, a] : s.actions) {
        w.integer(frame);
        w.byte(uint8_t(a.kind));
        w.text(a.label);
        w.integer(a.frame);
    }
    w.varint(s.children.size());
    for (const ChildDef& c : s.children) writeChild(w, c);
}

// Frames count from 1, so a stored 0 is out of range here. Fields where 0 has a meaning, such as
// an action's target, call integer() directly.
int frameOf(ByteReader& r, const char* what) { return r.integer(1, LibraryFile::MaxFrame, what); }
double coordinate(ByteReader& r, const char* what) {
    return r.number(-LibraryFile::MaxCoordinate, LibraryFile::MaxCoordinate, what);
}

ChildDef readChild(ByteReader& r) {
    ChildDef d;
    d.kind = ChildKind(r.byte(LastChildKind, "child kind"));
    d.instanceName = r.text("instance name");
    d.ref = r.text("child ref");
    d.firstFrame = frameOf(r, "span start");
    d.lastFrame = frameOf(r, "span end");
    d.visible = !r.flag("hidden");
    d.line = r.integer(0, MaxLine, "child line");
    const size_t keys = r.count("keyframes");
    // Room for at least one, because a child stored without keyframes is given one below.
    d.keyframes.reserve(keys ? keys : 1);
    for (size_t i = 0; i < keys; ++i) {
        Keyframe k;
        k.frame = frameOf(r, "keyframe frame");
        Transform& t = k.transform;
        t.x = coordinate(r, "x");
        t.y = coordinate(r, "y");
        t.scaleX = coordinate(r, "scale x");
        t.scaleY = coordinate(r, "scale y");
        t.rotation = coordinate(r, "rotation");
        t.alpha = r.number(0, 1, "alpha");
        k.tween = r.flag("tween");
        d.keyframes.push_back(k);
    }
    // A decoded child always has a keyframe. One stored with none and a span starting at 12 gets
    // an untweened keyframe at 12 with the default transform.
    if (d.keyframes.empty()) d.keyframes.push_back(Keyframe{d.firstFrame, {}, false});
    if (d.kind == ChildKind::Text) {
        TextStyle& s = d.text;
        s.font = r.text("text font");
        s.size = r.number(0, 1000, "text size");
        // A colour uses all 32 bits, and 0xFFFFFFFF does not fit in an int, so it is read with
        // long long bounds and then narrowed.
        s.color = uint32_t(r.integer(0LL, 0xFFFFFFFFLL, "text color"));
        s.align = r.text("text align");
        s.width = r.number(0, LibraryFile::MaxCoordinate, "text width");
        s.height = r.number(0, LibraryFile::MaxCoordinate, "text height");
        s.text = r.text("text");
    }
    return d;
}

SymbolDef readSymbol(ByteReader& r) {
    SymbolDef s;
    s.name = r.text("symbol name");
    s.totalFrames = frameOf(r, "frames");
    s.className = r.text("class");
    s.file = r.text("symbol file");
    s.line = r.integer(0, MaxLine, "symbol line");
    // The count is read once, in the loop's initialiser. Reading it in the condition would consume
    // bytes of the entries on each pass.
    for (size_t i = 0, n = r.count("labels"); i < n; ++i) {
        // The label needs its own statement: in an assignment the right side is evaluated first,
        // so reading the text inside the brackets would take the frame before the label. A
        // repeated label keeps the last frame read.
        std::string label = r.text("label");
        s.labels[std::move(label)] = frameOf(r, "label frame");
    }
    for (size_t i = 0, n = r.count("actions"); i < n; ++i) {
        const int frame = frameOf(r, "action frame");
        FrameAction a;
        a.kind = FrameAction::Kind(r.byte(LastActionKind, "action"));
        a.label = r.text("action label");
        // Unlike other frames this may be 0, for actions that go by label or do not jump;
        // MovieClip::runFrameScript() treats a target of 0 as no jump.
        a.frame = r.integer(0, LibraryFile::MaxFrame, "action target");
        s.actions.emplace(frame, std::move(a));
    }
    const size_t children = r.count("children");
    s.children.reserve(children);
    for (size_t i = 0; i < children; ++i) s.children.push_back(readChild(r));
    return s;
}

}  // namespace

// Writes the fields as they stand, without checking them against the bounds; those are applied in
// decode(). A change to the order or to a field here needs the same change there and a new
// Version.
std::vector<uint8_t> LibraryFile::encode() const {
    ByteWriter w;
    // Four bare characters with no length before them and no terminator, so isLibraryFile() can
    // compare the first bytes directly.
    w.raw(Magic, sizeof Magic);
    w.varint(Version);
    w.integer(atlasScale);
    w.varint(pages.size());
    for (const Page& p : pages) {
        w.text(p.file);
        w.integer(p.width);
        w.integer(p.height);
    }
    w.varint(drawings.size());
    for (const DrawingEntry& d : drawings) {
        w.text(d.name);
        for (int v : {d.page, d.srcX, d.srcY, d.srcWidth, d.srcHeight}) w.integer(v);
        for (double v : {d.placement.x, d.placement.y, d.placement.width, d.placement.height}) w.number(v);
    }
    w.varint(strikes.size());
    for (const Strike& s : strikes) {
        w.text(s.font);
        for (double v : {s.size, s.ascent, s.descent}) w.number(v);
        w.varint(s.glyphs.size());
        for (const GlyphEntry& g : s.glyphs) {
            w.integer(g.codePoint);
            for (int v : {g.page, g.srcX, g.srcY, g.width, g.height}) w.integer(v);
            for (double v : {g.offsetX, g.offsetY, g.advance}) w.number(v);
        }
        w.varint(s.kerning.size());
        for (const Kerning& k : s.kerning) {
            w.integer(k.first);
            w.integer(k.second);
            w.number(k.adjust);
        }
    }
    w.varint(symbols.size());
    for (const SymbolDef& s : symbols) writeSymbol(w, s);
    return w.take();
}

// Looks at the magic alone, so a pack of another version passes too; versionOf() tells them apart.
bool LibraryFile::isLibraryFile(const uint8_t* data, size_t size) {
    return ByteReader(data, size).startsWith(Magic, sizeof Magic);
}

int LibraryFile::versionOf(const uint8_t* data, size_t size) {
    if (!isLibraryFile(data, size)) return -1;
    ByteReader r(data, size);
    // Data can end right after the magic; the reader's fault then becomes -1 rather than reaching
    // the caller.
    try {
        r.skip(sizeof Magic, "library header");
        const uint64_t version = r.varint("format version");
        // The limit keeps the conversion to int exact: 1048576 is still returned, 1048577 gives
        // -1.
        return version > uint64_t(1 << 20) ? -1 : int(version);
    } catch (const ByteReader::Fault&) {
        return -1;
    }
}

// Reads strictly forward, and the first bad value throws, so a caller gets a complete LibraryFile
// or none.
LibraryFile LibraryFile::decode(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    if (!r.startsWith(Magic, sizeof Magic)) r.fault("library header", "is missing");
    r.skip(sizeof Magic, "library header");
    // Only the current version is accepted. With Version at 2, a pack marked 1 or 3 stops here,
    // before a field is read under the wrong layout.
    if (r.varint("format version") != uint64_t(Version)) r.fault("format version", "is not " + std::to_string(Version));
    LibraryFile f;
    f.atlasScale = r.integer(1, 8, "atlas scale");
    f.pages.resize(r.count("pages"));
    for (Page& p : f.pages) {
        p.file = r.text("page file");
        p.width = r.integer(0, MaxPixel, "page width");
        p.height = r.integer(0, MaxPixel, "page height");
    }
    f.drawings.resize(r.count("drawings"));
    for (DrawingEntry& d : f.drawings) {
        d.name = r.text("drawing name");
        // The range starts at -1, which marks a drawing without pixels.
        d.page = r.integer(-1, MaxPixel, "drawing page");
        d.srcX = r.integer(0, MaxPixel, "src x");
        d.srcY = r.integer(0, MaxPixel, "src y");
        d.srcWidth = r.integer(0, MaxPixel, "src width");
        d.srcHeight = r.integer(0, MaxPixel, "src height");
        d.placement.x = coordinate(r, "at x");
        d.placement.y = coordinate(r, "at y");
        d.placement.width = r.number(0, MaxCoordinate, "at width");
        d.placement.height = r.number(0, MaxCoordinate, "at height");
    }
    f.strikes.resize(r.count("fonts"));
    for (Strike& s : f.strikes) {
        s.font = r.text("font name");
        s.size = r.number(0, 1000, "font size");
        s.ascent = coordinate(r, "ascent");
        s.descent = coordinate(r, "descent");
        s.glyphs.resize(r.count("glyphs"));
        for (GlyphEntry& g : s.glyphs) {
            g.codePoint = uint32_t(r.integer(0LL, MaxCode, "glyph code"));
            g.page = r.integer(-1, MaxPixel, "glyph page");
            g.srcX = r.integer(0, MaxPixel, "glyph x");
            g.srcY = r.integer(0, MaxPixel, "glyph y");
            g.width = r.integer(0, MaxPixel, "glyph width");
            g.height = r.integer(0, MaxPixel, "glyph height");
            g.offsetX = coordinate(r, "glyph offset x");
            g.offsetY = coordinate(r, "glyph offset y");
            g.advance = coordinate(r, "glyph advance");
        }
        s.kerning.resize(r.count("kerning"));
        for (Kerning& k : s.kerning) {
            k.first = uint32_t(r.integer(0LL, MaxCode, "kerning code"));
            k.second = uint32_t(r.integer(0LL, MaxCode, "kerning code"));
            k.adjust = coordinate(r, "kerning");
        }
    }
    const size_t symbols = r.count("symbols");
    f.symbols.reserve(symbols);
    for (size_t i = 0; i < symbols; ++i) f.symbols.push_back(readSymbol(r));
    // Leftover bytes mean the counts and the contents disagree, so the pack is refused even though
    // each value passed its own check.
    if (!r.atEnd()) r.fault("the last symbol", "is followed by more bytes");
    return f;
}

}  // namespace rt
