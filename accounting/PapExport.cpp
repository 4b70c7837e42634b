// The export of entries for the auxiliary analytic statement.
#include "accounting/PapExport.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "accounting/EntryBrowse.h"
#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/DirDial.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/ReplaceQuestion.h"

namespace zido {

namespace {

constexpr std::string_view kNoPartner = "0000000000000";
constexpr std::string_view kZeroAmount = "000000000000000000 ";
constexpr std::string_view kExportFolderKey = "PAP_Gordic";

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// "00000" + the IČO without blanks, right-aligned and filled with "0".
std::string PartnerOfIco(std::string_view ico) { return "00000" + PadText(WithoutBlanks(ico), 'P', '0', 8); }

// The records of a file of the data folder, read whole under its read lock;
// empty (after a message) when it cannot be read.
template <class Record>
std::vector<Record> ReadDataRecords(std::string_view name) {
    std::vector<Record> records;
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) <= 0) return records;
    ScopedDataLock lock(path, "R");
    if (const int rc = ReadWholeRecords(path, records)) {
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + std::string(name));
        records.clear();
    }
    return records;
}

std::string Side(std::string_view account) {
    return account == "701000" ? std::string(kNoAccount) : std::string(account);
}

}  // namespace

std::string PapDocumentNumber(std::string_view prescription) {
    if (prescription.size() != 6) return "000000";
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (digit(prescription[0]) && digit(prescription[1])) return std::string(prescription);
    const int index = AccountingAgendaIndex(prescription.substr(0, 2));
    return FormatNumZero("@@", index) + std::string(prescription.substr(2, 4));
}

std::string PapAmountField(std::int64_t raw) {
    // Whole digits of the fixed-point amount: a 6-byte real would round
    // amounts past 2^39 hundredths.
    const std::int64_t hundredths = RoundCurr2(Curr::FromRaw(raw)).raw / 100;
    if (hundredths == 0) return std::string(19, ' ');
    const std::uint64_t size = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    return PadText(std::to_string(size), 'P', '0', 18) + (hundredths < 0 ? "-" : " ");
}

std::string PapEntryLine(const tAccountingEntry& entry, bool debit, std::string_view partner) {
    const std::string account = debit ? entry.debitAccount.str() : entry.creditAccount.str();
    const std::string_view a(account);
    const std::string synthetic(a.substr(0, std::min<std::size_t>(3, a.size())));
    std::string analytic(a.size() > 3 ? a.substr(3, 3) : std::string_view());
    if (!a.empty() && a[0] > '4') analytic = "300";
    if (synthetic == "343") analytic = debit ? "025" : "035";
    const std::string date = entry.date.str();
    std::string line = "E/@" + date.substr(0, std::min<std::size_t>(2, date.size()));
    line += PapDocumentNumber(entry.prescriptionNo.view()) + "000" + synthetic + "0" + analytic + "00" + "000000" + "0000";
    line += synthetic == "343" ? (debit ? "201" : "240") : "000";
    line += "00000000";
    line += "0000";
    line += partner;
    line += debit ? PapAmountField(entry.amount) + std::string(kZeroAmount)
                  : std::string(kZeroAmount) + PapAmountField(entry.amount);
    return FitText(line, kPapLineWidth);
}

std::string PapHeader(std::string_view ico, std::string_view period, std::string_view kind, std::string_view year) {
    // "DEMO" stands where the receiving system reads a name of the data set.
    const std::string first = "5/@" + std::string(ico) + "00" + std::string(period) + "000" + "DEMO";
    const std::string second = "6/@" + std::string(ico) + std::string(period) + std::string(kind) + " 2 " + std::string(year);
    return FitText(first, kPapHeaderWidth) + "\r\n" + FitText(second, kPapHeaderWidth) + "\r\n";
}

std::string PapProposedPeriod(std::string_view accountingMonth) {
    const int month = StrToIntLoose(accountingMonth);
    return FormatNumZero("@@", month <= 1 ? 12 : month - 1);
}

std::string PapReferences::Supplier(std::string_view pairing) {
    const std::string p = FitText(pairing, 10);
    const std::string code = p.substr(2, 4);
    if (code != supplierCode_) {
        supplierCode_ = code;
        received_ = ReadDataRecords<tReceivedInvoice>("DFD" + code + ".dta");
    }
    const int n = StrToIntLoose(p.substr(6, 4));
    if (n < 1 || n > static_cast<int>(received_.size())) return std::string(kNoPartner);
    return PartnerOfIco(received_[static_cast<std::size_t>(n - 1)].ico.view());
}

std::string PapReferences::Customer(std::string_view pairing) {
    if (!seriesRead_) {
        series_ = ScanIssuedSeries();
        seriesRead_ = true;
    }
    const std::string p = FitText(pairing, 10);
    const std::string six = PadText(WithoutBlanks(ZerosToBlanks(p.substr(0, 6))), 'P', ' ', 6);
    const auto row = std::find_if(series_.begin(), series_.end(), [&](const tInvoiceSeriesEntry& e) {
        return FitText(e.last.view(), 10).substr(0, 6) == six;
    });
    if (row == series_.end()) return std::string(kNoPartner);
    const std::string file = "OF" + row->year.str() + row->series.str() + ".dta";
    if (UpperCz(file) != UpperCz(customerFile_)) {
        customerFile_ = file;
        issued_ = ReadDataRecords<tIssuedInvoice>(file);
    }
    const int n = StrToIntLoose(p.substr(6, 4));
    if (n < 1 || n > static_cast<int>(issued_.size())) return std::string(kNoPartner);
    if (!partnersRead_) {
        partners_ = ReadDataRecords<tPartner>("org.dta");
        partnersRead_ = true;
    }
    const int customer = issued_[static_cast<std::size_t>(n - 1)].customerNo;
    if (customer < 1 || customer > static_cast<int>(partners_.size())) return std::string(kNoPartner);
    return PartnerOfIco(partners_[static_cast<std::size_t>(customer - 1)].ico.view());
}

std::string PapEntryLines(const std::vector<tAccountingEntry>& entries, PapReferences& references) {
    std::string text;
    const auto partnerOf = [&](const tAccountingEntry& e, std::string_view account) {
        const std::string_view synthetic = account.substr(0, std::min<std::size_t>(3, account.size()));
        if (synthetic == "321" || synthetic == "314") return references.Supplier(e.pairingData.view());
        if (synthetic == "311") return references.Customer(e.pairingData.view());
        return std::string(kNoPartner);
    };
    for (tAccountingEntry e : entries) {
        if (e.agenda.view() == "SA") continue;
        e.debitAccount = Side(e.debitAccount.view());
        e.creditAccount = Side(e.creditAccount.view());
        if (e.debitAccount.view() != kNoAccount)
            text += PapEntryLine(e, true, partnerOf(e, e.debitAccount.view())) + "\r\n";
        if (e.creditAccount.view() != kNoAccount)
            text += PapEntryLine(e, false, partnerOf(e, e.creditAccount.view())) + "\r\n";
    }
    return text;
}

bool ExportEntriesForPap(const std::vector<tAccountingEntry>& marked) {
    // The organisation's number goes into both header lines.
    const std::string ico = WithoutBlanks(LoadCompanyRecord().ico.view());
    if (ico.size() != 8 || HasNonDigit(ico)) {
        ShowMessage("IČO firmy v údajích o firmě není vyplněno osmi číslicemi (\""_cp + ico +
                    "\"); export pro PAP nelze provést."_cp);
        return false;
    }
    // The year of the accounting, else the payroll's processed year.
    std::string year = CutBlanks(Settings().AccountingYear);
    if (year.size() == 2 && !HasNonDigit(year)) {
        year = "20" + year;
    } else {
        std::optional<tProcessingStage> stage;
        if (!ReadStageLocked(stage)) return false;
        year = stage ? CutBlanks(stage->year.view()) : std::string();
        if (year.size() != 4 || HasNonDigit(year)) {
            ShowMessage("Účetní rok není určen (UCPARAM.DTA \"UcRok\") ani zpracovávané období mezd; "_cp +
                        "export pro PAP nelze provést."_cp);
            return false;
        }
    }
    std::string kind = "00";
    if (AskYesNo(10, 10, "Počáteční stavy"_cp)) kind = "01";
    std::string period = PapProposedPeriod(JobGetIn(DataPath(""), "UCDAT").substr(0, 2));
    std::string answer = period;
    if (AskText(10, 10, "Účetní období"_cp, answer)) {
        const std::string typed = CutBlanks(answer);
        if (typed.empty() || typed.size() > 2 || HasNonDigit(typed)) {
            ShowMessage("Účetní období \""_cp + typed + "\" není číslo měsíce; export pro PAP nebyl proveden."_cp);
            return false;
        }
        period = FormatNumZero("@@", StrToIntLoose(typed));
    }
    const std::string keys = DataPath("par\\dphint.par");
    std::string folder = ParGet(keys, kExportFolderKey);
    if (ChooseFolder("Urči složku pro export"_cp, folder)) {
        folder = WithoutBlanks(fDirDialog().Path());
        ParSet(keys, kExportFolderKey, folder);
        ParFlush();
    }
    if (CutBlanks(folder).empty()) {
        ShowMessage("Není určena složka pro export pro PAP."_cp);
        return false;
    }
    if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
    const std::string file = folder + (kind == "01" ? std::string("PS.txt") : period + ".txt");
    if (!MayReplaceFiles({file})) return false;

    PapReferences references;
    std::string text = PapHeader(ico, period, kind, year);
    if (marked.empty())
        ShowMessage("Nejsou žádné záznamy označeny"_cp);
    else
        text += PapEntryLines(marked, references);
    if (const int rc = WriteWholeFile(file, text)) {
        ShowMessage(OutputWriteFailure(rc, file, "; export pro PAP nebyl proveden."_cp));
        return false;
    }
    ShowMessage("Hotovo");
    return true;
}

}  // namespace zido
