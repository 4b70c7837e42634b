#include "platform/print/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <variant>

#include "platform/os/files.h"
#include "platform/print/cairo_text.h"

namespace zido::print {

namespace {

// Where cairo's stream goes: the temporary file, with the first failure kept.
struct Sink {
    os::File file;
    std::int64_t offset = 0;
    int error = 0;
};

cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<Sink*>(closure);
    if (sink->error) return CAIRO_STATUS_WRITE_ERROR;
    sink->error = sink->file.WriteAt(sink->offset, data, length);
    if (sink->error) return CAIRO_STATUS_WRITE_ERROR;
    sink->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

void UseColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void Draw(cairo_t* cr, const TextItem& t) {
    detail::UseFont(cr, t.font);
    UseColour(cr, t.font.colour);
    cairo_font_extents_t fe{};
    cairo_font_extents(cr, &fe);
    const std::string text = detail::PrintableUtf8(t.text);
    cairo_move_to(cr, t.x, t.y + fe.ascent);
    if (t.font.underline) {
        cairo_text_extents_t te{};
        cairo_text_extents(cr, text.c_str(), &te);
        const double below = t.y + fe.ascent + fe.descent / 2;
        cairo_save(cr);
        cairo_set_line_width(cr, std::max(1.0, t.font.height / 14.0));
        cairo_move_to(cr, t.x, below);
        cairo_line_to(cr, t.x + te.x_advance, below);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_move_to(cr, t.x, t.y + fe.ascent);
    }
    cairo_show_text(cr, text.c_str());
}

void Draw(cairo_t* cr, const LineItem& l) {
    UseColour(cr, l.colour);
    cairo_set_line_width(cr, std::max(1, l.width));
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
    cairo_stroke(cr);
}

void Draw(cairo_t* cr, const RectangleItem& r) {
    UseColour(cr, r.colour);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (r.fill == RectangleFill::kSolid) {
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, std::max(1, r.width));
    cairo_stroke(cr);
}

void Draw(cairo_t* cr, const ImageItem& item) {
    const image::RgbImage& img = *item.picture;
    const int w = item.right - item.left, h = item.bottom - item.top;
    if (w == 0 || h == 0 || img.Empty()) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            row[x] = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_translate(cr, item.left, item.top);
    cairo_scale(cr, static_cast<double>(w) / img.width, static_cast<double>(h) / img.height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

int ErrorOfStatus(cairo_status_t status) {
    switch (status) {
        case CAIRO_STATUS_SUCCESS: return os::kErrNone;
        case CAIRO_STATUS_NO_MEMORY: return os::kErrNotEnoughMemory;
        default: return os::kErrWriteFault;
    }
}

void DrawPage(cairo_t* cr, const Page& page) {
    for (const PageItem& item : page.items) std::visit([cr](const auto& i) { Draw(cr, i); }, item);
}

}  // namespace

int WritePdf(const PrintJob& job, const std::string& hostPath) {
    Sink sink;
    const std::string temp = os::TempPathBeside(hostPath);
    if (int rc = sink.file.Open(temp, os::OpenMode::Create)) return rc;

    const double points_x = 72.0 / job.DpiX(), points_y = 72.0 / job.DpiY();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        WriteChunk, &sink, job.PageWidth() * points_x, job.PageHeight() * points_y);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, detail::PrintableUtf8(job.Title()).c_str());
    cairo_t* cr = cairo_create(surface);
    for (const Page& page : job.Pages()) {
        cairo_save(cr);
        cairo_scale(cr, points_x, points_y);
        DrawPage(cr, page);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);

    int rc = sink.error ? sink.error : ErrorOfStatus(status);
    sink.file.Close();
    if (rc == 0) rc = os::ReplaceFile(temp, hostPath);
    if (rc != 0) os::RemoveFile(temp);
    return rc;
}


image::RgbImage RenderPicture(const Page& page, int width, int height) {
    image::RgbImage picture;
    if (width <= 0 || height <= 0 || static_cast<std::int64_t>(width) * height > image::kMaxPixels) return picture;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return picture;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    DrawPage(cr, page);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* out = picture.pixels.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<std::uint8_t>(row[x] >> 16);
            *out++ = static_cast<std::uint8_t>(row[x] >> 8);
            *out++ = static_cast<std::uint8_t>(row[x]);
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

}  // namespace zido::print
