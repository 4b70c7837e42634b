#include "reports/OFTX.h"

#include <cstring>
#include <vector>

#include "registers/Org.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/dates.h"
#include "ui/dialogs/Help.h"

namespace zido {

namespace {

constexpr std::string_view kTextsHelpFile = "\\of\\of";
constexpr std::string_view kTextsHelpTopic = "Text poznámky"_cpv;
// The data folder asks for the order at every closing under this key.
constexpr std::string_view kTextsSortKey = "OFtx";
constexpr int kTextsWidth = 73;

std::string TextNumberKey(std::uint16_t number) { return FormatNum("###", Real48(static_cast<long double>(number))); }

std::uint16_t TextNumberOf(const char* record) {
    std::uint16_t n = 0;
    std::memcpy(&n, record, sizeof n);
    return n;
}

const PStr<73>* TextLines(const tSupplementaryText& r) { return &r.line1; }

}  // namespace

void TfOFTX::OpenList(std::string_view file) {
    file_ = file;
    TfCodeList::OpenList();
}

void TfOFTX::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

void TfOFTX::CloseList() {
    const bool wanted = changed_ || !JobGetIn(DataPath(""), kTextsSortKey).empty();
    // Another station that holds the file keeps it as it is; a closing
    // later puts it in order.
    if (wanted && RowCount > 1 && WhoHoldsFile(FilePath()).empty()) SortFile();
    TfCodeList::Finish();
}

std::array<std::string, 10> TfOFTX::ChosenLines() {
    std::array<std::string, 10> lines;
    if (CurrentRow < 1 || CurrentRow > RowCount) return lines;
    ReadRecord(CurrentRow);
    static_assert(offsetof(tSupplementaryText, line10) - offsetof(tSupplementaryText, line1) == 9 * sizeof(PStr<73>));
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = TextLines(rec_)[i].str();
    return lines;
}

void TfOFTX::RecordKey(int row, std::string& key) {
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    key = TextNumberKey(rec_.number);
}

void TfOFTX::SearchText(int row, std::string& text) {
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    text = TextNumberKey(rec_.number) + UpperCz(StripDiacritics(rec_.line1.view()));
}

void TfOFTX::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field != 1) return;
    FieldInvalid[1] = 0;
    if (EditExisting || RowCount < 1) return;
    // Every text of the file, appended ones included, not only an ordered
    // part: a new text is added at the end.
    const long typed = StrToIntLoose(CutBlanks(text));
    const std::vector<char> kept(RecordBuffer().begin(), RecordBuffer().end());
    bool found = false;
    {
        auto scan = Table().ReadInSequence();
        for (int row = 1; row <= RowCount && !found; ++row) {
            ReadRecordRaw(row);
            found = TextNumberOf(RecordBuffer().data()) == typed;
        }
    }
    std::copy(kept.begin(), kept.end(), RecordBuffer().begin());
    if (!found) return;
    ShowMessage(kTextNumberTaken);
    // The field empty (its blanks) and marked, so that the edit window
    // cannot be confirmed with it.
    text.clear();
    FieldInvalid[1] = 1;
}

void TfOFTX::NewRecord(int code) {
    const int before = RowCount;
    TfCodeList::NewRecord(code);
    if (RowCount > before) changed_ = true;
}

void TfOFTX::DeleteRecord(int arg) {
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    cancelling_ = true;
    TfCodeList::DeleteRecord(arg);
    cancelling_ = false;
    changed_ = true;
}

void TfOFTX::PrepareDelete() {
    if (!cancelling_) {
        // A new text starts from the blank text.
        TfCodeList::PrepareDelete();
        return;
    }
    rec_.line1 = FitText(kCancelledText, kTextsWidth);
}

void TfOFTX::KeyF5(int) {
    TfOrg& partners = fOrg();
    partners.OpenList();
    partners.ShowModal();
    LoadTemplate();
    const int row = partners.GetCurrentRow();
    if (row >= 1 && row <= partners.GetRowCount()) {
        partners.ReadRecord(row);
        const tPartner& p = partners.Partner();
        rec_.number = 0;
        rec_.line1 = FitText(p.adr1.str() + " " + p.adr2.str(), kTextsWidth);
        rec_.line2 = FitText(p.adr3.str() + " " + p.postalCode.str() + " " + p.adr4.str(), kTextsWidth);
    }
    partners.Finish();
    if (row < 1) return;
    AppendRecord(RowCount + 1);
    changed_ = true;
    GoToRow(RowCount, 2);
    Redraw();
}

void TfOFTX::KeyF6(int) {
    const int pageLength = Settings().PageLines > 0 ? Settings().PageLines : 64;
    OpenReport(kTextsReport, kTextsWidth);
    ReportLine(std::string(1, kReportFormFeed));
    int page = 0, lines = 0;
    const auto header = [&] {
        ++page;
        ReportLine("Opis poznámek"_cp + std::string(30, ' ') + "Datum : " + TodayText() + "    List : " +
                   FormatNum("###", Real48(static_cast<long double>(page))));
        ReportLine(std::string(kTextsWidth, '='));
        lines = 2;
    };
    const auto line = [&](const std::string& text) {
        ReportLine(text);
        if (++lines > pageLength) {
            ReportLine(std::string(1, kReportFormFeed));
            header();
        }
    };
    header();
    const int current = CurrentRow;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (UpperCz(rec_.line1.view().substr(0, 7)) == "ZRUSENO") continue;
        line(TextNumberKey(rec_.number));
        for (std::size_t i = 0; i < 10; ++i) {
            const std::string text = TextLines(rec_)[i].str();
            if (text != kBlankTextLine) line(text);
        }
    }
    CloseReport();
    if (current >= 1 && current <= RowCount) ReadRecord(current);
    ShowReport(kTextsReport);
}

void TfOFTX::Help(int) { ShowHelpTopic(kTextsHelpFile, kTextsHelpTopic); }

SortLess TfOFTX::SortOrder() const {
    return [](const char* a, const char* b) { return TextNumberKey(TextNumberOf(a)) < TextNumberKey(TextNumberOf(b)); };
}

bool TfOFTX::LeftOutBySort(std::span<const char> record) const {
    const std::size_t at = offsetof(tSupplementaryText, line1);
    if (record.size() < at + 1 + kCancelledText.size()) return false;
    const std::size_t n = static_cast<unsigned char>(record[at]);
    return n >= kCancelledText.size() && std::string_view(record.data() + at + 1, kCancelledText.size()) == kCancelledText;
}

TfOFTX& fOFTX() {
    static TfOFTX window;
    return window;
}

std::array<std::string, 10> ChooseSupplementaryText(std::string_view file, std::string_view caption) {
    std::array<std::string, 10> lines;
    TfOFTX& texts = fOFTX();
    texts.OpenList(file);
    texts.SetCaption(std::string(caption));
    texts.ShowModal();
    if (texts.GetKeyCode() == 13) lines = texts.ChosenLines();
    texts.CloseList();
    return lines;
}

}  // namespace zido
