#include "employees/MzOdp.h"

#include <algorithm>
#include <sstream>

#include "employees/MzPS.h"
#include "services/common/fileops.h"
#include "services/common/ProcessingStage.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

namespace {

struct Row {
    int year = 0;
    tTaxReliefAmounts amounts{};
};

// The rows of the table: "year" and nine amounts a line; ';' begins a note.
Result<std::vector<Row>> RowsOfText(std::string_view text) {
    std::vector<Row> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto semicolon = line.find(';'); semicolon != std::string::npos) line.erase(semicolon);
        std::istringstream fields(line);
        std::vector<long> v;
        for (long x; fields >> x;) v.push_back(x);
        if (v.empty() && CutBlanks(line).empty()) continue;
        const bool inRange = v.size() == 10 && std::all_of(v.begin() + 1, v.end(), [](long x) { return x >= 0 && x <= 65535; });
        if (!inRange || !fields.eof() || (!rows.empty() && v[0] <= rows.back().year))
            return Status::Failed("Chybný řádek "_cp + std::to_string(number) + " v " + std::string(kTaxReliefTable));
        Row r;
        r.year = static_cast<int>(v[0]);
        std::uint16_t* a[] = {&r.amounts.taxpayerCredit, &r.amounts.firstChildCredit, &r.amounts.spouseCredit,
                              &r.amounts.partialDisabilityCredit, &r.amounts.fullDisabilityCredit,
                              &r.amounts.ztpCredit, &r.amounts.studentCredit, &r.amounts.secondChildCredit,
                              &r.amounts.furtherChildCredit};
        for (std::size_t i = 0; i < 9; ++i) *a[i] = static_cast<std::uint16_t>(v[i + 1]);
        rows.push_back(r);
    }
    if (rows.empty()) return Status::Failed("Chybí částky slev v "_cp + std::string(kTaxReliefTable));
    return rows;
}

bool HasLeft(const tEmployee& e) {
    const std::string_view d = e.leaveDate.view();
    return d != "        " && d != "00000000";
}

bool SignedDeclaration(const tEmployee& e) { return e.taxMethod == 0 || e.taxMethod == 3; }

}  // namespace

Result<TaxReliefYear> TaxReliefOfText(std::string_view text, int year) {
    Result<std::vector<Row>> rows = RowsOfText(text);
    if (!rows) return rows.status();
    const std::vector<Row>& r = rows.value();
    TaxReliefYear out;
    const Row* used = &r.front();
    for (const Row& row : r)
        if (row.year <= year) used = &row;
    out.amounts = used->amounts;
    out.rowYear = used->year;
    if (year > r.back().year || year < r.front().year)
        out.note = "Částky slev pro rok "_cp + std::to_string(year) + " nejsou v tabulce, použity částky roku "_cp +
                   std::to_string(used->year);
    return out;
}

Result<TaxReliefYear> TaxReliefOfYear(int year) {
    std::string text;
    const std::string path = ProgPath(kTaxReliefTable);
    if (ReadWholeFile(path, text) != 0)
        return Status::Failed("Chybí částky slev v "_cp + std::string(kTaxReliefTable));
    return TaxReliefOfText(text, year);
}

EmployeeCredits CreditsOf(const tEmployee& e, const tTaxReliefAmounts& a, int year) {
    EmployeeCredits out;
    if (HasLeft(e)) {
        out.left = true;
        return out;
    }
    if (!SignedDeclaration(e)) return out;
    auto add = [&out](std::uint16_t key, long double amount) { out.items.push_back({key, amount}); };
    add(281, a.taxpayerCredit);
    if (e.taxMethod == 3 && year < kStudentCreditRepealed) add(287, a.studentCredit);
    const std::string capacity = UpperCz(e.reducedCapacity.view()).substr(0, 2);
    if (capacity == "CI") add(284, a.partialDisabilityCredit);
    if (capacity == "PI") add(285, a.fullDisabilityCredit);
    if (capacity == "ZT") add(286, a.ztpCredit);

    const long double a1 = a.firstChildCredit, a2 = a.secondChildCredit, a3 = a.furtherChildCredit;
    long double s = 0;
    const std::string_view children[] = {e.child1Name.view(), e.child2Name.view(), e.child3Name.view(),
                                         e.child4Name.view()};
    for (int i = 0; i < 4; ++i) {
        const std::string_view child = children[i];
        if (child.starts_with('#'))
            out.messages.push_back("Slevu na postižené u osč "_cp + e.personalNo.str() + "datprij " + e.name.str() +
                                   " si zapište ručně"_cp);
        if (!child.starts_with('*')) continue;
        if (i == 0) s += a1;
        else if (i == 1) s += s == a1 ? a2 : a1;
        else s += s >= 2 * a1 ? a3 : (s == a1 ? a2 : a1);
    }
    if (s != 0) add(332, s);
    return out;
}

int GenerateTaxCredits(tRecordTable& items, const std::vector<tEmployee>& employees, const tTaxReliefAmounts& amounts,
                       int year) {
    int written = 0;
    for (const tEmployee& e : employees) {
        const EmployeeCredits credits = CreditsOf(e, amounts, year);
        for (const std::string& m : credits.messages) ShowMessage(m);
        if (credits.left) {
            // Every item of his, also those appended since the last sort.
            items.Reopen();
            const std::string pno = UpperCz(e.personalNo.view());
            for (std::int32_t row = 1; row <= items.Count(); ++row) {
                tStandingItem item;
                if (!items.Read(row, RecordBytes(item)).ok()) continue;
                if (UpperCz(item.personalNo.view()) != pno || !CreditOfLeaver(item.key)) continue;
                if (!IsNonZero(item.amount)) continue;
                item.amount = Real48();
                if (items.Write(row, RecordBytes(item)).ok()) ++written;
            }
            continue;
        }
        for (const CreditItem& c : credits.items) {
            if (Status s = UpsertStandingItem(items, e, c.key, c.amount); !s.ok()) {
                ShowMessage(s.error());
                return written;
            }
            ++written;
        }
    }
    return written;
}

TfMzOdp::TfMzOdp() : TfSoub("fMzOdp") {}

TfMzOdp& fMzOdp() {
    static TfMzOdp window;
    return window;
}

void TfMzOdp::OpenList(int year) {
    year_ = year > 0 ? year : StrToIntLoose(ReadStageForDisplay().year.view());
    DeclareFields(kTaxReliefFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = "MZOdp.dta",
           .listCaption = "  ",
           .listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  Esc=konec"_cp,
           .editCaption = " Částky snižující daň od 1.1.2016"_cp,
           .editKeyLine = " F2=zápis na disk  Esc=ven "_cp,
           .list = {22, 10, 70, 20},
           .edit = {20, 8, 62, 20},
           .startRow = 99999});
    SetCaption("Odpočitatelné položky"_cp);
    rec_ = {};
    if (Result<TaxReliefYear> y = TaxReliefOfYear(year_); y) {
        rec_ = y.value().amounts;
        if (!y.value().note.empty()) ShowMessage(y.value().note);
    } else {
        ShowMessage(y.status().error());
    }
    UnpackRecord();
    // Each field offers its amount of the year as its help text.
    for (int f = 1; f <= 9; ++f) Fields[f].KeptValue = Fields[f].Value;
}

tTaxReliefAmounts TfMzOdp::ShownAmounts() {
    PackFields();
    return rec_;
}

void TfMzOdp::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
}

}  // namespace zido
