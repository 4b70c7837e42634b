#include "ui/pozri/Razitko.h"

#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/printhelpers.h"
#include "services/common/reports.h"
#include "ui/base/FormPrint.h"
#include "ui/pozri/Pozri_internal.h"

namespace zido {

namespace {

// The station's density that prints condensed.
constexpr int kCondensedDensity = 3;
// The line step before the first line sets it: a signature on the first
// line stands this far down.
constexpr int kFirstLineStep = 16;
// Font size and line step of the two pitches, in window units.
constexpr int kNormSize = 10, kNormStep = 12;
constexpr int kCondSize = 7, kCondStep = 9;
constexpr int kLineLeft = 20;
// The marker's column becomes the signature's left edge, 8 units a column.
constexpr int kColumnWidth = 8;
// The marker and what follows it on the line give way to the signature.
constexpr std::size_t kSignatureCut = 100;
// A signature file of this size or less is no picture.
constexpr std::int64_t kNoSignatureBytes = 2;
// The stamp print's offsets on the paper, in printer dots.
constexpr int kStampOffset = 1;

print::PrintJob FormJob(std::string title) {
    const PrintScale& scale = SetPrintScale();
    return print::PrintJob(std::move(title),
                           print::PageSetup{scale.dpiX, scale.dpiY, print::Orientation::Portrait});
}

}  // namespace

// ---------------------------------------------------------------------------
// Pages of windows.

FormPages::FormPages(std::string title) : job_(FormJob(std::move(title))) {}

print::PrintJob& FormPages::AddPage(const forms::Form& window, int ox, int oy) {
    // A job begins with its first page; every further window takes a new one.
    if (count_ > 0) job_.NewPage();
    DrawFormImage(job_, window, ox, oy, Real48(1.0L), Real48(1.0L));
    ++count_;
    return job_;
}

std::optional<PrintOutcome> FormPages::Print() const {
    if (count_ == 0) return std::nullopt;
    return PrintOut(job_, job_.Title());
}

// ---------------------------------------------------------------------------
// The stamp window.

TfRazitko::TfRazitko() : Form("fRazitko"), pages_("fRazitko") {
    SetCaption("Razitko");
    SetClientSize(800, 1000);
    // The template of the lines' font; it is not printed itself.
    L = &Add<forms::Label>("L");
    forms::Font font = L->GetFont();
    font.name = "Georgia";
    font.size = kNormSize;
    L->SetFont(font);
    L->SetCaption("L");
    L->Hide();
    imPodpis = &Add<forms::Image>("imPodpis");
    imPodpis->Hide();
}

TfRazitko::~TfRazitko() = default;

void TfRazitko::FreeLines() {
    for (forms::Label* label : labels_) Remove(*label);
    labels_.clear();
}

void TfRazitko::StampBegin() {
    FreeLines();
    imPodpis->Hide();
    imPodpis->ClearPicture();
    pitch_ = StrToIntLoose(ParGet(kRegistryFile, kDensityKey)) == kCondensedDensity ? StampPitch::kCond
                                                                                     : StampPitch::kNorm;
    step_ = kFirstLineStep;
    top_ = 0;
    pages_ = FormPages(Name());
}

bool TfRazitko::PlaceSignature(int column) {
    if (FileSizeRetry(kSignatureFile) <= kNoSignatureBytes) return false;
    // A picture that cannot be read leaves the line as text, marker and all,
    // so that nothing of the line is lost.
    image::ImageResult picture = LoadPicture(kSignatureFile);
    if (!picture.ok()) {
        ShowMessage(picture.error);
        return false;
    }
    imPodpis->SetPicture(std::string(kSignatureFile));
    imPodpis->Show();
    top_ += step_;
    imPodpis->SetBounds(column * kColumnWidth, top_, picture.image.width, picture.image.height);
    return true;
}

void TfRazitko::StampLine(std::string_view text) {
    if (!text.empty() && text.front() == kReportFormFeed) {
        StampPage();
        return;
    }
    std::string line(text);
    if (!line.empty() && line.front() == kReportCondensed) {
        pitch_ = StampPitch::kCond;
        line.erase(0, 1);
    }
    if (!line.empty() && line.front() == kReportNormalPitch) {
        pitch_ = StampPitch::kNorm;
        line.erase(0, 1);
    }
    // A full page is printed before anything of the next line is placed, so
    // that a signature on the first line of a page lands on that page.
    if (static_cast<int>(labels_.size()) >= kStampPageLines) StampPage();
    if (const std::size_t p = line.find(kStampMarker); p != std::string::npos) {
        if (PlaceSignature(static_cast<int>(p) + 1)) line.erase(p, kSignatureCut);
    }

    const bool cond = pitch_ == StampPitch::kCond;
    forms::Font font = L->GetFont();
    font.size = cond ? kCondSize : kNormSize;
    L->SetFont(font);
    step_ = cond ? kCondStep : kNormStep;
    auto& label = Add<forms::Label>("l" + FormatMask("@@@@", Real48(static_cast<long double>(labels_.size() + 1))));
    label.SetFont(font);
    label.SetCaption(line);
    label.SetBounds(kLineLeft, top_ + step_, label.Width(), label.Height());
    top_ += step_;
    labels_.push_back(&label);
}

void TfRazitko::StampPage() {
    if (labels_.empty()) return;
    pages_.AddPage(*this, kStampOffset, kStampOffset);
    FreeLines();
    imPodpis->Hide();
    top_ = 0;
}

std::optional<PrintOutcome> TfRazitko::StampEnd() { return pages_.Print(); }

const print::PrintJob& TfRazitko::Printed() const { return pages_.Job(); }

TfRazitko& fRazitko() {
    static TfRazitko window;
    return window;
}

}  // namespace zido
