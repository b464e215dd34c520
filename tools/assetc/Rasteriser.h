// Turns the library's drawings into pixels: applies palette variants to the SVG text,
// runs rsvg-convert (argument vector, several at once), trims transparent borders and keeps
// a cache of earlier results so an unchanged drawing is not rasterised again.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "LibraryParser.h"
#include "values/Image.h"

namespace assetc {

struct Raster {
    rt::Image image;               // straight ARGB, trimmed; empty when the drawing shows nothing
    double originX = 0, originY = 0;  // stage position of the image's top-left corner, in the drawing's coordinates
    std::string name;              // the drawing's name in the pack
    double artScale = 1;           // image pixels per stage unit, over the atlas scale
};

class Rasteriser {
public:
    Rasteriser(std::string artDir, std::string cacheDir, int scale, const std::map<std::string, Palette>& palettes);
    // Rasterises every drawing; false (with messages) when any fails.
    bool run(const std::map<std::string, DrawingUse>& drawings, std::map<std::string, Raster>& out,
             std::vector<std::string>& errors, int jobs);

    // The SVG text with each key colour of the named variants replaced, in one pass.
    static std::string applyVariants(const std::string& svg, const std::vector<std::pair<const Palette*, std::string>>& variants);
    // The viewBox of the root element (x, y, width, height); false when absent or bad.
    static bool viewBox(const std::string& svg, double box[4]);
    // The SVG with its root element's viewBox, width and height set to the box, so that it
    // renders at exactly the pixels per unit the box and the output size give.
    static std::string withBox(const std::string& svg, const double box[4]);

private:
    std::string m_artDir, m_cacheDir;
    int m_scale;
    const std::map<std::string, Palette>& m_palettes;
};

// Smallest rectangle holding every pixel with alpha above zero, widened by one transparent
// pixel where the image has room, so filtering fades out at the art's own edge.
void trimToContent(rt::Image& image, int& offsetX, int& offsetY);

bool readPng(const std::string& path, rt::Image& out);
bool writePng(const std::string& path, const rt::Image& image);

}  // namespace assetc
