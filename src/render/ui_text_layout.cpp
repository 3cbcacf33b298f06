#include "render/ui_text_layout.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "render/text_layout.hpp"

namespace render {

UiTextLayout layoutUiText(const engine::Text& text, const engine::RectTransform& rect, glm::vec2 screen,
                          const Font& font, const std::vector<TextRun>& runs) {
    UiTextLayout l;
    l.rect = rect.screenRect(screen);
    const engine::UiRect layout = rect.rect(screen);
    // Font sizes are canvas units: scale them as the rectangle is scaled.
    float pixelsPerUnit = 1.0f;
    if (layout.width > 0)
        pixelsPerUnit = l.rect.width / layout.width;
    else if (auto* canvas = rect.rootCanvas())
        pixelsPerUnit = canvas->scaleFactor(screen);
    l.pixelSize = static_cast<float>(text.fontSize) * pixelsPerUnit;
    if (text.enableAutoSizing) {
        const float smallest = static_cast<float>(text.fontSizeMin) * pixelsPerUnit;
        l.pixelSize = bestFitSize(font, runs, l.rect, smallest,
                                  static_cast<float>(std::max(text.fontSizeMin, text.fontSizeMax)) * pixelsPerUnit);
        // A word split over two lines ("Settin|gs" on a narrow phone) reads
        // worse than a label under its smallest size: below it, down to half
        // of it, as far as keeps the text whole.
        if (!textFits(font, runs, l.pixelSize, l.rect)) {
            const float under = bestFitSize(font, runs, l.rect, smallest * 0.5f, smallest);
            if (textFits(font, runs, under, l.rect)) l.pixelSize = under;
        }
    }
    l.style.overflow = text.overflowMode;
    // At least a pixel: on a small screen a thin outline would vanish, and with it the text over a bright picture.
    l.style.outlineWidth = text.outlineWidth > 0 ? std::max(text.outlineWidth * pixelsPerUnit, 1.0f) : 0.0f;
    l.style.outlineColor = text.outlineColor;  // the glyphs' alpha fades it
    l.style.shadowOffset = text.shadowOffset * pixelsPerUnit;
    l.style.shadowColor = text.shadowColor;
    return l;
}

}  // namespace render
