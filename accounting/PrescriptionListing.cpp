// The listing of accounting prescriptions.
#include "accounting/PrescriptionListing.h"

#include <algorithm>

#include "closing/ClosingFiles.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kListingWidth = 112;
constexpr std::string_view kListingSumMask = "## ### ### ###.##-";

std::string ListingPrefix(std::string_view file) {
    if (file.starts_with('=')) file.remove_prefix(1);
    return std::string(file.substr(0, std::min<std::size_t>(2, file.size())));
}

// Leading zeros of a code shown as blanks.
std::string ZerosBlanked(std::string_view code) {
    std::string out(code);
    for (char& c : out) {
        if (c != '0') break;
        c = ' ';
    }
    return out;
}

std::string Sum(std::int64_t raw) { return FormatCurrMask(kListingSumMask, Curr::FromRaw(raw)); }

std::string CutTo(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

class ListingWriter {
public:
    ListingWriter(const ListingChoice& c, bool shortForm, bool paging, std::string agenda, std::string first,
                  std::string last)
        : c_(c), short_(shortForm), paging_(paging && !shortForm), agenda_(std::move(agenda)), first_(std::move(first)),
          last_(std::move(last)), pageLength_(Settings().PageLines > 0 ? Settings().PageLines : 64), today_(TodayText()) {}

    void Add(const tAccountingEntry& e) {
        if (agenda_ != "  " && e.agenda.view() != agenda_) return;
        const std::string number = e.prescriptionNo.str();
        if (first_ != "000000" && number < first_) return;
        if (last_ != "000000" && number > last_) return;
        if (!any_) {
            any_ = true;
            Head();
            Current(e);
        } else if (number != number_ || e.agenda.view() != groupAgenda_) {
            GroupFoot();
            if (paging_) Head();
            Current(e);
        }
        if (!short_) Line(EntryLine(e));
        overall_ += e.amount;
        ++count_;
        lastLine_ = e.lineNo.str();
        if (e.debitAccount.view() != kNoAccount) debit_ += e.amount;
        if (e.creditAccount.view() != kNoAccount) credit_ += e.amount;
    }

    void Finish() {
        if (any_) {
            GroupFoot();
            Line(std::string(110, '='));
            Line("");
            Line("CELKEM VÝBĚR:  MÁ DATI:"_cp + Sum(debitTotal_) + " DAL:" + Sum(creditTotal_) + "   Celk. počet řádků: "_cp +
                 IntToStrWidth(lineTotal_, 5) + "   " + std::string(13, '+'));
            Line("");
            Line(std::string(110, '='));
        } else {
            Line("*********** PRO ZADANÝ VÝBĚR NENALEZENY ZÁZNAMY ***************"_cp);
        }
    }

private:
    void Current(const tAccountingEntry& e) {
        number_ = e.prescriptionNo.str();
        groupAgenda_ = e.agenda.str();
        lastLine_ = e.lineNo.str();
    }

    void Line(std::string_view text) {
        if (!started_ || lineCount_ > pageLength_) Head();
        ReportLine(text);
        ++lineCount_;
    }

    void Head() {
        started_ = true;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ++page_;
        ReportLine(CutTo(FitText(Settings().MONPAR, std::min<std::size_t>(24, Settings().MONPAR.size())) + Spaces(5) +
                             "ÚČETNÍ PŘEDPISY   "_cp + (short_ ? "    [SEZNAM]     " : "    [VÝBĚR]      "_cp) + Spaces(6) +
                             "OBDOBÍ: "_cp + FitText(c_.period, 2) + FitText(c_.year, 2) + "  DATUM: " + today_ +
                             "  L:" + IntToStrWidth(page_, 4),
                         kListingWidth));
        ReportLine("");
        ReportLine(short_ ? "ČÍS.ÚP ČŘ  PŘ AG"_cp
                          : "ČÍS.ÚP ČŘ TEXT                             UČ-MD  ST-MD    UČ-DAL ST-DA           ČÁSTKA   "_cp +
                                "DATUM  PÁR. ÚDAJ AG"_cp);
        ReportLine(std::string(110, '='));
        if (!(first_ == "000000" && last_ == "000000" && agenda_ == "  "))
            ReportLine("VÝBĚR:  OD ČÍS. ÚP: "_cp + (first_ == "000000" ? "OD ZAČÁTKU"_cp : first_) + "      DO ČÍS. ÚP: "_cp +
                       (last_ == "000000" ? "DO KONCE" : last_) + "      AGENDA: " + (agenda_ == "  " ? "VŠECHNO"_cp : agenda_));
        ReportLine("");
        lineCount_ = 8;
    }

    static std::string EntryLine(const tAccountingEntry& e) {
        std::string line = ZerosBlanked(e.prescriptionNo.view());
        const auto piece = [&](std::string_view text, std::size_t limit) {
            line += text;
            if (line.size() > limit) line.resize(limit);
        };
        piece(" ", 11);
        piece(e.lineNo.view(), 13);
        piece(" ", 14);
        piece(e.text.view(), 44);
        piece("   ", 47);
        piece(ZerosBlanked(e.debitAccount.view()), 57);
        piece(" ", 58);
        piece(ZerosBlanked(e.debitCentre.view()), 68);
        piece("    ", 72);
        piece(ZerosBlanked(e.creditAccount.view()), 82);
        piece(" ", 83);
        piece(ZerosBlanked(e.creditCentre.view()), 93);
        piece(Sum(e.amount), 112);
        piece(" ", 113);
        piece(ZerosBlanked(e.date.view()), 123);
        piece(" ", 124);
        piece(ZerosBlanked(e.pairingData.view()), 134);
        piece(" ", 135);
        piece(e.agenda.view(), 137);
        return CutTo(line, kListingWidth);
    }

    void GroupFoot() {
        const std::string differs = IsNonZero(Curr::FromRaw(debit_ - credit_).ToLongDouble()) ? " *****" : "";
        const std::string sums = "MÁ DÁTI:"_cp + Sum(debit_) + " DAL:" + Sum(credit_) + " CELK.:" + Sum(overall_) + differs;
        if (short_) {
            Line(CutTo(number_ + " " + lastLine_ + " " + IntToStrWidth(count_, 3) + " " + groupAgenda_ + "   " + sums,
                       kListingWidth));
        } else {
            Line(std::string(110, '-'));
            Line(Spaces(15) + sums);
            Line("");
            Line("          Vyhotovil:                       Přezkoušel:                      Schválil:"_cp);
            Line("");
        }
        debitTotal_ += debit_;
        creditTotal_ += credit_;
        lineTotal_ += count_;
        debit_ = credit_ = overall_ = 0;
        count_ = 0;
    }

    const ListingChoice& c_;
    bool short_, paging_;
    std::string agenda_, first_, last_;
    int pageLength_;
    std::string today_;
    bool any_ = false, started_ = false;
    int page_ = 0, lineCount_ = 0;
    std::string number_, groupAgenda_, lastLine_;
    std::int64_t debit_ = 0, credit_ = 0, overall_ = 0, debitTotal_ = 0, creditTotal_ = 0;
    int count_ = 0, lineTotal_ = 0;
};

void WriteBudgetControlBlock() {
    static constexpr std::string_view kBudgetLines[] = {
        "",
        "U finanční operace proběhla finanční kontrola ve smyslu Zákona č. 320/2001 Sb. ve znění pozdějších"_cpv,
        "předpisů a nebyly shledány důvody pro její pozastavení. (správce rozpočtu)"_cpv,
        "",
        "",
        "",
        "Dne:                                          Podpis: ",
        "",
        "Vykazované dodávky - práce a služby byly řdně provedeny nebo převzaty. Věcná správnost"_cpv,
        "účetního dokladu přezkoumána a uznána. (příkazce operace)"_cpv,
        "S provedením úhrady souhlasí: "_cpv,
        "",
        "Dne:                                          Podpis: ",
        "",
        "",
        "",
        "Formální a účetní správnost dokladu je v souladu se Zákonem č. 563/191 Sb. v platném znění."_cpv,
        "Doklad byl řádně přezkoušen. (hlavní účetní)"_cpv,
        "",
        "Dne:                                          Podpis: ",
        "",
        "",
    };
    for (std::string_view line : kBudgetLines) ReportLine(line);
}

}  // namespace

std::string ProposedListingAgenda(std::string_view file) {
    const std::string prefix = ListingPrefix(file);
    if (prefix == "UP") return "UC";
    if (prefix == "XX" || prefix == "op" || StrToIntLoose(prefix) > 0) return "  ";
    return prefix;
}

std::string NormalisedPrescription(std::string_view typed) {
    std::string n = FitText(UpperCz(typed).substr(0, 6), 6);
    for (int i = 0; i < 6 && n[5] == ' '; ++i) n = ("0" + n).substr(0, 6);
    return n;
}

std::string WritePrescriptionListing(std::span<const tAccountingEntry> entries, const ListingChoice& choice) {
    const std::string agenda = FitText(UpperCz(choice.agenda).substr(0, 2), 2);
    const std::string name = (agenda == "  " ? std::string("UC") : agenda) + "22";
    OpenReport(name, kListingWidth);
    ListingWriter writer(choice, UpperCz(CutBlanksRight(choice.shortForm)) != "N",
                         UpperCz(CutBlanksRight(choice.paging)) != "N", agenda, NormalisedPrescription(choice.first),
                         NormalisedPrescription(choice.last));
    for (const tAccountingEntry& e : entries) writer.Add(e);
    writer.Finish();
    if (ParGet("DF.par", "PREDKONTACEprisp") == "Ano") WriteBudgetControlBlock();
    CloseReport();
    return name;
}

void PrintUnattachedEntries(std::string_view file) {
    const std::string path = file.starts_with('=') ? std::string(file.substr(1)) : DataPath(file);
    const std::optional<std::int64_t> size = FileSizeTold(path);
    if (!size) return;
    if (*size < 1) {
        BeepMessage("Zásobník účetních předpisů agendy "_cp + ListingPrefix(file) + " je prázdný -> není co tisknout"_cp);
        return;
    }
    std::vector<tAccountingEntry> entries;
    {
        ScopedDataLock lock(path, "R");
        if (Status s = ReadRecords(path, entries); !s) {
            ShowMessage(s.error());
            return;
        }
    }
    ListingChoice c;
    c.agenda = ProposedListingAgenda(file);
    const std::string year = JobGetIn(DataPath(""), "UCROK");
    c.year = year.empty() ? "??" : year.substr(0, 2);
    c.period = JobGetIn(DataPath(""), "UCDAT").substr(0, 2);
    const auto prompt = [](std::string_view text) {
        const std::string t(text);
        return t.size() >= 36 ? t : Spaces(static_cast<int>(36 - t.size())) + t;
    };
    AskValues(10, 10, NoHelp,
              {prompt("Od čísla účetního předpisu"_cp), c.first, prompt("Do čísla účetního předpisu"_cp), c.last,
               prompt("Agenda nebo mezera=všechno"_cp), c.agenda, prompt("Tisk pouze seznamu účetních předpisů"_cp),
               c.shortForm, prompt("Rok pro hlavičku sestavy"_cp), c.year, prompt("Období pro hlavičku sestavy"_cp),
               c.period, prompt("Stránkovat při změně čísla ÚP"_cp), c.paging},
              " Zadejte parametry pro tisk");
    // Confirmed or closed, the listing takes the values as the dialog
    // leaves them.
    c.first = DialogResults(1);
    c.last = DialogResults(2);
    c.agenda = DialogResults(3);
    c.shortForm = DialogResults(4);
    c.year = DialogResults(5);
    c.period = DialogResults(6);
    c.paging = DialogResults(7);
    ShowReport(WritePrescriptionListing(entries, c));
}

}  // namespace zido
