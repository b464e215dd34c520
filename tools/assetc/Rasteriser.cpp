// SVG to pixels through rsvg-convert, with colour variants and a result cache.
#include "Rasteriser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "values/ImageCodec.h"

// Makes one trimmed image per drawing in three stages. First the SVG text is recoloured and
// measured, and a hash of the final text and pixel size names its cache file. Drawings without a
// cached PNG then go to child processes, a limited number at a time. Last, cached and new PNGs
// alike are read, trimmed and given their origin. A drawing that fails adds a message and drops
// out while the others go on.
extern char** environ;

namespace assetc {

namespace fs = std::filesystem;

namespace {

// The flag tells only whether the file opened; an empty file gives empty text, which viewBox later
// refuses.
std::string readText(const std::string& path, bool& ok) {
    std::ifstream f(path, std::ios::binary);
    ok = bool(f);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The second argument lets hashes be chained: run feeds the hash of the size in as the start for
// the SVG text. Any change here renames every cache entry.
uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
    return h;
}

std::string hex64(uint64_t v) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

}  // namespace

// The palettes are held by reference, so the caller's map must outlive this object.
Rasteriser::Rasteriser(std::string artDir, std::string cacheDir, int scale, const std::map<std::string, Palette>& palettes)
    : m_artDir(std::move(artDir)), m_cacheDir(std::move(cacheDir)), m_scale(scale), m_palettes(palettes) {}

// Collects all swaps first and scans the text once, so a colour just written is not looked up
// again: with A to B and B to C, an A ends as B. A variant name the palette lacks changes nothing.
std::string Rasteriser::applyVariants(const std::string& svg, const std::vector<std::pair<const Palette*, std::string>>& variants) {
    std::map<uint32_t, uint32_t> swap;
    for (auto& [pal, name] : variants) {
        auto it = pal->variants.find(name);
        if (it == pal->variants.end()) continue;
        // A variant needs a colour for each key, at the same index. When two variants share a key,
        // emplace keeps the first.
        for (size_t i = 0; i < pal->keys.size(); ++i) swap.emplace(pal->keys[i], it->second[i]);
    }
    if (swap.empty()) return svg;
    std::string out;
    out.reserve(svg.size());
    for (size_t i = 0; i < svg.size(); ++i) {
        if (svg[i] == '#' && i + 7 <= svg.size()) {
            bool hex = true;
            for (size_t j = i + 1; j < i + 7; ++j) hex = hex && std::isxdigit(static_cast<unsigned char>(svg[j]));
            // A seventh hex digit means this is not a plain six-digit colour, so #RRGGBBAA is
            // copied unchanged.
            bool longer = i + 7 < svg.size() && std::isxdigit(static_cast<unsigned char>(svg[i + 7]));
            if (hex && !longer) {
                // Comparing numbers makes the match ignore case: #ff8000 and #FF8000 are the same
                // key.
                uint32_t c = uint32_t(std::strtoul(svg.substr(i + 1, 6).c_str(), nullptr, 16));
                auto it = swap.find(c);
                if (it != swap.end()) {
                    char b[8];
                    std::snprintf(b, sizeof b, "#%06X", it->second);
                    out += b;
                    // Six here and one from the loop step past all seven characters.
                    i += 6;
                    continue;
                }
            }
        }
        out += svg[i];
    }
    return out;
}

// Searches only the text up to the first '>' after the root tag's start, so the viewBox of a
// nested element is not taken for the root's. The box may be partly filled when this returns
// false.
bool Rasteriser::viewBox(const std::string& svg, double box[4]) {
    size_t tag = svg.find("<svg");
    if (tag == std::string::npos) return false;
    size_t end = svg.find('>', tag);
    std::string head = svg.substr(tag, end == std::string::npos ? std::string::npos : end - tag);
    size_t at = head.find("viewBox");
    if (at == std::string::npos) return false;
    size_t q = head.find_first_of("\"'", at);
    if (q == std::string::npos) return false;
    size_t q2 = head.find(head[q], q + 1);
    if (q2 == std::string::npos) return false;
    std::string v = head.substr(q + 1, q2 - q - 1);
    for (char& c : v)
        if (c == ',') c = ' ';
    std::stringstream ss(v);
    for (int i = 0; i < 4; ++i)
        if (!(ss >> box[i])) return false;
    // Width and height must be positive because the output size is derived from them.
    return box[2] > 0 && box[3] > 0 && std::isfinite(box[0]) && std::isfinite(box[1]);
}

// Text without a complete root tag comes back unchanged.
std::string Rasteriser::withBox(const std::string& svg, const double box[4]) {
    size_t tag = svg.find("<svg");
    size_t end = tag == std::string::npos ? std::string::npos : svg.find('>', tag);
    if (end == std::string::npos) return svg;
    std::string head = svg.substr(tag, end - tag);
    // Drop the root's own size and box, then give the new ones.
    for (const char* attr : {"viewBox", "width", "height"}) {
        for (size_t at = 0; (at = head.find(attr, at)) != std::string::npos;) {
            const size_t n = std::strlen(attr);
            // The space before and the '=' after pick out whole attribute names; otherwise the end
            // of stroke-width would match width.
            const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(head[at - 1]));
            size_t eq = head.find_first_not_of(" \t\r\n", at + n);
            if (!starts || eq == std::string::npos || head[eq] != '=') { at += n; continue; }
            size_t q = head.find_first_of("\"'", eq);
            size_t q2 = q == std::string::npos ? q : head.find(head[q], q + 1);
            if (q2 == std::string::npos) break;
            // Takes the preceding space along with the attribute. The following text moves up to
            // at - 1, so the search can go on from the same position.
            head.erase(at - 1, q2 + 1 - (at - 1));
        }
    }
    char b[256];
    // Seventeen significant digits let each double be read back exactly, which keeps the pixels
    // per unit as computed.
    std::snprintf(b, sizeof b, " width=\"%.17g\" height=\"%.17g\" viewBox=\"%.17g %.17g %.17g %.17g\"", box[2], box[3], box[0], box[1],
                  box[2], box[3]);
    return svg.substr(0, tag) + head + b + svg.substr(end);
}

bool readPng(const std::string& path, rt::Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return rt::decodePng(bytes.data(), bytes.size(), out);
}

bool writePng(const std::string& path, const rt::Image& image) { return rt::writePngFile(path, image); }

// The offsets give the new corner in the old image, which run needs to place the art. Content in
// columns 5 to 8 of a 10 pixel row keeps columns 4 to 9, with offset 4; content touching an edge
// gets no margin there.
void trimToContent(rt::Image& image, int& offsetX, int& offsetY) {
    int l = image.width, t = image.height, r = -1, b = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] >> 24) {
                l = std::min(l, x); r = std::max(r, x); t = std::min(t, y); b = std::max(b, y);
            }
    // No visible pixel was found: r still has its starting value.
    if (r < 0) { image = rt::Image(); offsetX = offsetY = 0; return; }
    l = std::max(0, l - 1); t = std::max(0, t - 1);
    r = std::min(image.width - 1, r + 1); b = std::min(image.height - 1, b + 1);
    rt::Image out(r - l + 1, b - t + 1);
    for (int y = t; y <= b; ++y)
        std::memcpy(&out.pixels[size_t(y - t) * size_t(out.width)], &image.pixels[size_t(y) * size_t(image.width) + size_t(l)],
                    size_t(out.width) * 4);
    image = std::move(out);
    offsetX = l;
    offsetY = t;
}

bool Rasteriser::run(const std::map<std::string, DrawingUse>& drawings, std::map<std::string, Raster>& out,
                     std::vector<std::string>& errors, int jobs) {
    fs::create_directories(m_cacheDir);
    // The use pointer refers into the caller's map, which must stay unchanged during the run.
    struct Job {
        std::string name, svgPath, pngPath;
        const DrawingUse* use;
        double box[4];
        int w, h;
        pid_t pid = 0;
    };
    std::vector<Job> todo;
    std::vector<Job> ready;
    auto where = [](const DrawingUse& u) { return u.file + ":" + std::to_string(u.line) + ": symbol " + u.symbol + ": "; };
    for (auto& [name, use] : drawings) {
        bool ok = false;
        std::string src = readText((fs::path(m_artDir) / (use.ref.file + ".svg")).string(), ok);
        if (!ok) { errors.push_back(where(use) + "cannot read drawing '" + use.ref.file + "'"); continue; }
        std::vector<std::pair<const Palette*, std::string>> vars;
        for (auto& [pal, v] : use.ref.variants) {
            auto it = m_palettes.find(pal);
            if (it != m_palettes.end()) vars.emplace_back(&it->second, v);
        }
        std::string svg = applyVariants(src, vars);
        Job j;
        j.name = name;
        j.use = &use;
        if (!viewBox(svg, j.box)) { errors.push_back(where(use) + "drawing '" + use.ref.file + "' has no usable viewBox"); continue; }
        if (use.artScale != 1) {
            // Whole pixels at exactly artScale per unit: the box grows to the next whole pixel,
            // so the art keeps its place and size and is drawn texel to pixel at that scale.
            const double k = use.artScale * m_scale;
            // At k = 0.5 a box 33 units wide needs 16.5 pixels, so it gets 17 and the box becomes
            // 34 units. The small subtraction stops a rounding error from adding a pixel: 100 *
            // 0.07 comes out just above 7 and would give 8.
            j.w = std::max(1, int(std::ceil(j.box[2] * k - 1e-6)));
            j.h = std::max(1, int(std::ceil(j.box[3] * k - 1e-6)));
            j.box[2] = j.w / k;
            j.box[3] = j.h / k;
            svg = withBox(svg, j.box);
        } else {
            // At scale 1 the size is rounded to the nearest pixel and the SVG keeps its own box. A
            // very thin drawing still gets one pixel.
            j.w = std::max(1, int(std::lround(j.box[2] * m_scale)));
            j.h = std::max(1, int(std::lround(j.box[3] * m_scale)));
        }
        // The size is part of the key because the text alone does not show the atlas scale when
        // artScale is 1.
        std::string key = hex64(fnv1a(svg, fnv1a(std::to_string(j.w) + "x" + std::to_string(j.h) + "@" + std::to_string(m_scale))));
        j.svgPath = (fs::path(m_cacheDir) / (key + ".svg")).string();
        j.pngPath = (fs::path(m_cacheDir) / (key + ".png")).string();
        if (fs::exists(j.pngPath)) { ready.push_back(j); continue; }
        std::ofstream(j.svgPath, std::ios::binary) << svg;
        todo.push_back(j);
    }
    // Run rsvg-convert with an argument vector, at most `jobs` at a time.
    size_t next = 0;
    std::map<pid_t, Job> running;
    auto reap = [&](bool block) {
        int status = 0;
        // Takes whichever child ends first; the pid then leads back to its job.
        pid_t pid = waitpid(-1, &status, block ? 0 : WNOHANG);
        if (pid <= 0) return false;
        auto it = running.find(pid);
        if (it == running.end()) return true;
        Job j = it->second;
        running.erase(it);
        std::string tmp = j.pngPath + ".part";
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(tmp)) {
            // The PNG gets its final name only after a successful exit, so an interrupted
            // conversion leaves nothing that the cache lookup would accept.
            fs::rename(tmp, j.pngPath);
            ready.push_back(j);
        } else {
            errors.push_back(where(*j.use) + "rsvg-convert failed on drawing '" + j.use->ref.file + "'");
        }
        fs::remove(j.svgPath);
        return true;
    };
    // Fills the free slots, then waits for one child to end before filling again. It needs jobs of
    // at least 1, or nothing would start.
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && int(running.size()) < jobs) {
            Job& j = todo[next++];
            std::string w = std::to_string(j.w), h = std::to_string(j.h), tmp = j.pngPath + ".part";
            std::vector<std::string> args = {"rsvg-convert", "--format", "png", "--width", w, "--height", h, "--output", tmp, j.svgPath};
            std::vector<char*> argv;
            // These pointers refer into args, which must stay alive and unchanged until the spawn
            // call returns.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ) != 0) {
                errors.push_back(where(*j.use) + "cannot start rsvg-convert (is librsvg2-bin installed?)");
                continue;
            }
            running.emplace(pid, j);
        }
        if (!running.empty()) reap(true);
    }
    for (const Job& j : ready) {
        Raster r;
        if (!readPng(j.pngPath, r.image)) { errors.push_back(where(*j.use) + "cannot read the rasterised '" + j.name + "'"); continue; }
        int ox = 0, oy = 0;
        trimToContent(r.image, ox, oy);
        const double k = j.use->artScale * m_scale;
        // Trimmed pixels are turned back into drawing units: with box x at -20, 6 columns cut and
        // k = 2, the origin is -17.
        r.originX = j.box[0] + double(ox) / k;
        r.originY = j.box[1] + double(oy) / k;
        r.name = j.use->ref.name();
        r.artScale = j.use->artScale;
        out[j.name] = std::move(r);
    }
    // Messages already in the list on entry also make this false. Drawings that succeeded are in
    // the output either way.
    return errors.empty();
}

}  // namespace assetc
