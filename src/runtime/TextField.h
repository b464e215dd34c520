// A dynamic text field: a box that shows one line of text in a font baked into the pack.
#pragma once
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/SymbolDef.h"

namespace rt {

class TextField : public DisplayObject {
public:
    TextField() : DisplayObject(DisplayKind::Text) {}
    explicit TextField(TextStyle style) : DisplayObject(DisplayKind::Text), m_style(std::move(style)), m_text(m_style.text) {}

    const std::string& text() const { return m_text; }
    void setText(std::string text) {
        if (text != m_text) treeChanged();
        m_text = std::move(text);
    }
    const TextStyle& style() const { return m_style; }
    void setStyle(TextStyle style) {
        treeChanged();
        m_style = std::move(style);
    }

    Rect localBounds() const override { return {0, 0, m_style.width, m_style.height}; }
    // Text fields take the pointer over their whole box.
    bool hitsOwnDrawing(Point local) const override { return localBounds().contains(local); }

private:
    TextStyle m_style;
    std::string m_text;
};

}  // namespace rt
