#include "platform/print/cairo_text.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "services/codepage.h"

namespace zido::print {

namespace detail {

namespace {

// Cairo and fontconfig keep the fonts they found for the whole run. They
// are given back at the end, so that what is left over at exit is only
// what the program itself forgot (the leak checks of the tests see it).
void ReleaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

void UseFont(cairo_t* cr, const PrintFont& font) {
    static const bool release_at_exit = std::atexit(ReleaseFontCaches) == 0;
    (void)release_at_exit;
    cairo_select_font_face(cr, PrintableUtf8(font.face).c_str(),
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double height = font.height > 0 ? font.height : 1;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, height, height);
    cairo_set_font_matrix(cr, &m);
    if (font.width <= 0) return;
    cairo_text_extents_t x{};
    cairo_text_extents(cr, "x", &x);
    if (x.x_advance <= 0) return;
    cairo_matrix_init_scale(&m, height * font.width / x.x_advance, height);
    cairo_set_font_matrix(cr, &m);
}

std::string PrintableUtf8(std::string_view cp1250) {
    std::string text(cp1250);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    // The frames and rules of reports print as lines.
    return Cp1250ToUtf8Drawn(text);
}

}  // namespace detail

namespace {

// A context for measuring only: metrics are taken unhinted, as the PDF
// surface takes them.
struct Scratch {
    Scratch() {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cr = cairo_create(surface);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

int Dots(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

FontMetrics PrintJob::Metrics(const PrintFont& font) const {
    Scratch s;
    detail::UseFont(s.cr, font);
    cairo_font_extents_t fe{};
    cairo_font_extents(s.cr, &fe);
    cairo_text_extents_t x{};
    cairo_text_extents(s.cr, "x", &x);
    FontMetrics m;
    m.ascent = Dots(fe.ascent);
    m.descent = Dots(fe.descent);
    m.lineHeight = Dots(fe.height);
    m.averageWidth = Dots(x.x_advance);
    return m;
}

int PrintJob::TextWidth(std::string_view text, const PrintFont& font) const {
    Scratch s;
    detail::UseFont(s.cr, font);
    cairo_text_extents_t te{};
    cairo_text_extents(s.cr, detail::PrintableUtf8(text).c_str(), &te);
    return Dots(te.x_advance);
}

}  // namespace zido::print
