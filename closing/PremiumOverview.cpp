/*
 * Works out a month's social insurance premium figures from the payroll-sheet key totals, prints
 * them as a text overview and hands them on to the month's key file and the levy posting.
 * PremiumFiguresOf does the arithmetic and PremiumOverviewLines turns its result into report
 * lines; PrintPremiumOverview calls both and does the file work. That work has a fixed order: the
 * record of the month is updated under a data lock, then the key file is filled, and the levy
 * amount is posted last. The posted amount is read from the key file, not taken from the figures
 * printed.
 */
#include "closing/PremiumOverview.h"

#include "closing/ClosingFiles.h"
#include "payments/InsuranceOverview.h"
#include "payments/Levies.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Indexed by month - 1. Only the names with accented letters go through the code-page literal; the
// plain ASCII ones need no conversion.
constexpr std::string_view kMonthNames[12] = {
    "Leden", "Únor"_cpv, "Březen"_cpv, "Duben", "Květen"_cpv, "Červen"_cpv,
    "Červenec"_cpv, "Srpen", "Září"_cpv, "Říjen"_cpv, "Listopad", "Prosinec"};

const std::string kRule(72, '=');
const std::string kDashed = "|----------------------------------------------------------------------|";

// Shortens only: a text of fewer than n bytes comes back as it is, without padding.
std::string Cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }
// A figure with its zero shown.
std::string Z(long double x, std::string_view mask) { return FormatNumZero(mask, x); }

}  // namespace

// in.totals is dereferenced unchecked, so the caller must have set it. Count and paid days are
// passed in because the key totals do not give them.
tPremiumFigures PremiumFiguresOf(const tPremiumInputs& in, int count, int paidDays) {
    const tKeyTotals& t = *in.totals;
    tPremiumFigures f;
    f.base = t[301];
    f.count = count;
    f.paidDays = paidDays;
    f.sickness = t[230] + t[250];
    // From 2009 on the benefits no longer reduce the premium. With a premium of 10000 and benefit
    // keys adding up to 3000, the difference is 7000 for 2008 and 10000 for 2009. The single
    // benefit rows of the overview still show their key amounts in later years; only the total row
    // becomes 0.
    f.benefits = in.year > 2008 ? 0 : t[230] + t[250] + t[232] + t[233] + t[235] + t[236] + t[238] + t[234];
    f.difference = in.social - f.benefits;
    f.compensation = t[240];
    // f.compensation keeps the whole amount for the report and the month's record; only what
    // HalfCompensationDeducted returns for this year and rate is taken off here.
    f.toPay = f.difference -
              HalfCompensationDeducted(f.compensation, in.year, static_cast<long double>(in.company.sicknessRate));
    return f;
}

std::string PremiumKeyFileName(int month, int year) {
    // Lets a caller pass month - 1 for the month before: month 0 of 2013 becomes December 2012 and
    // gives "mzsp1212.dta". Only one year is stepped back, whatever the value below 1.
    if (month < 1) month = 12, --year;
    return "mzsp" + FormatNum("@@", month) + FormatNum("@@", year % 100) + ".dta";
}

std::string PreparedVariableSymbol(std::string_view symbol) {
    // A symbol of exactly eight zeros or of blanks counts as not filled in; ten dots then hold its
    // place in the report and the key file.
    if (symbol == "00000000" || RemoveBlanks(symbol).empty()) return std::string(10, '.');
    return FitText(symbol, 10);
}

// Works as PreparedVariableSymbol does, with eight dots, but a number that is filled in is
// returned unchanged and not fitted to a width.
std::string PreparedIco(std::string_view ico) {
    if (ico == "00000000" || RemoveBlanks(ico).empty()) return std::string(8, '.');
    return std::string(ico);
}

// Builds the whole page in memory, one string a line, beginning with the form feed. in.month must
// be 1 to 12, as it picks the month name without a check.
std::vector<std::string> PremiumOverviewLines(const tPremiumInputs& in, const tPremiumFigures& f) {
    const tKeyTotals& t = *in.totals;
    const tCompany& co = in.company;
    const std::string wide = "    ### ### ###-";
    // The nested cuts keep the heading columns in place. In the line of the variable symbol the
    // label takes 31 characters and the symbol 10, hence the cut at 41; the ICO label ends at 51
    // and its eight characters at 59. The postal code is held to five characters the same way, 23
    // blanks and a cut at 28.
    std::vector<std::string> out = {
        std::string(1, kReportFormFeed),
        Settings().MONPAR + Spaces(35) + "         Dne:" + TodayText() + Spaces(63),
        Spaces(10) + "PŘEHLED O VÝŠI POJISTNÉHO A VYPLACENÝCH DÁVKÁCH "_cp,
        "- není určen pro odevzdání na ČSSZ (vytvořte grafický,který je součástí systému Zido) "_cp,
        Spaces(10) + "za měsíc : "_cp + std::string(kMonthNames[in.month - 1]) + " " + std::to_string(in.year),
        "",
        Cut("  Název a sídlo organizace: "_cp + co.companyName.str(), 58),
        Cut(Spaces(28) + co.street.str(), 58),
        Cut(Cut(Spaces(23) + co.postCode.str(), 28) + " " + co.town.str(), 59),
        Cut(Cut(Cut("  Přiělený variabilní symbol : "_cp + PreparedVariableSymbol(co.socialVarSymbol.view()), 41) +
                    "    ICO : ",
                51) +
                PreparedIco(co.ico.view()),
            59),
        kRule,
        "| A: POJISTNÉ         úhrn vyměř.zákl.    Prům.počet   úhrn pojistného |"_cp,
        "|                     všech zaměstnanců   zaměstnanců  zaokr.na koruny |"_cp,
        "|                            1                 2               3       |",
        "|----------------------------------------------------------------------|",
        "| Pojistné odváděné                                                    |"_cp,
        "| za zaměstnance a                                                     |"_cp,
        "| zaměstnavatele        "_cp + Z(f.base, "### ### ###") + "         " + Z(f.count, "#####") + "   " +
            Z(in.social, "### ### ###") + "        |",
        kRule,
        kRule,
        "| B: VYPLACENÉ DÁVKY                                    Částka dávek   |"_cp,
        "|                                                     zaokr.na celé Kč |"_cp,
        "|          4                 5                 6               7       |",
        kDashed,
        "| a) Nemocenské       Počet proplac.dnů   "_cp + FormatMaskZero("#####-", f.paidDays) + Z(f.sickness, wide) +
            "       |",
        kDashed,
        "| b) Podpora OČR      Počet proplac.dnů         "_cp + Z(t[232], wide) + "       |",
        kDashed,
        "| c) Peněžitá pomoc                                                    |"_cp,
        "|    v mateřství      Počet nových příp.  ......"_cp + Z(t[233], wide) + "       |",
        kDashed,
        "| d) Vyr.přísp.v                                                       |"_cp,
        "|    těh.a mateř.     Počet případů             "_cp + Z(t[238], wide) + "       |",
        kDashed,
        "| e)                                                                   |",
        kDashed,
        "| f)                                                                   |",
        kRule,
        "|                       Ú H R N  D Á V E K          "_cp + Z(f.benefits, "### ### ###-") + "       |",
        kRule,
        kRule,
        "| C: ROZDÍL MEZI POJISTNÝM PO SLEVĚ A VYPLAC.DÁVKAMI"_cp + Z(f.difference, "### ### ###-") + "       |",
        kRule,
        "| Vyplacené náhrady za nemoc (karanténu)            "_cp + Z(f.compensation, "### ### ###-") + "       |",
        "| K ÚHRADĚ                                          "_cp + Z(f.toPay, "### ### ###.##-") + "    |",
        "Den platby rozdílu .............. z účtu "_cp + CutBlanksRight(co.accountNumber.str()) + "/" + co.bankCode.str(),
        "                                                          Směrový kód "_cp,
        "Razítko organizace a podpisy"_cp,
        "oprávněných zástupců:                    Sestavil: "_cp + co.accountant.str(),
        "                                         Telefon: " + co.phone.str(),
        "                                         Datum odeslání:"_cp,
    };
    return out;
}

// in.month must be 1 to 12 here too, as it also picks the record. `appended` is only ever raised,
// so one flag can be carried through several postings.
Status PrintPremiumOverview(const tPremiumInputs& in, bool& appended) {
    const tKeyTotals& t = *in.totals;
    const tCompany& co = in.company;
    // The paid days are looked up under a key made of month and year, so each month of each year
    // has its own entry.
    const int paidDays =
        StrToIntLoose(ParGet(DataPath("MZNEMOC.PAR"), "PLKDNEM" + FormatNum("@@", in.month) + FormatNum("@@@@", in.year)));
    const tPremiumFigures f = PremiumFiguresOf(in, StrToIntLoose(JobGet("MZ_PP_SP")), paidDays);

    const std::string path = DataPath(std::string(kPremiumMonthsFile));
    {
        // Held from the read to the rewrite: the file is replaced whole, and a change made by
        // another station in between would be lost. The block ends the lock before the key file is
        // touched.
        ScopedDataLock lock(path, "W");
        WriteProtocol("Open mzszp09.dta");
        std::vector<tPremiumMonth> months;
        // A failed read returns before the report is opened, so nothing is printed and the records
        // stay as they were.
        if (Status s = ReadRecords(path, months); !s) return s;
        // Fills up a shorter file with blank months, so that the index of any month below is
        // valid.
        while (months.size() < 12) {
            tPremiumMonth empty{};
            empty.text = std::string(30, ' ');
            months.push_back(empty);
        }
        OpenReport(kPremiumOverviewReport, kPremiumOverviewWidth);
        for (const std::string& line : PremiumOverviewLines(in, f)) ReportLine(line);
        CloseReport();
        // Taken only after the filling up, since push_back may move the records and leave a
        // reference dangling. The month alone picks the record (March is index 2), so the same
        // month of another year overwrites it. Other fields and months are written back as read.
        tPremiumMonth& r = months[in.month - 1];
        r.socialPremium = in.social;
        r.benefits = f.benefits;
        r.compensation = f.compensation;
        BeforeRecapWrite();
        if (Status s = ReplaceWhole(path, BytesOf(months)); !s) return s;
        WriteProtocol("Close mzszp09.dta");
    }

    const std::string keys = DataPath(PremiumKeyFileName(in.month, in.year));
    // For January this asks for month 0, which PremiumKeyFileName turns into December of the year
    // before. The file is only read here, for values carried over.
    const std::string previous = DataPath(PremiumKeyFileName(in.month - 1, in.year));
    const tFirmReportData& firm = in.firm;
    auto set = [&](std::string_view key, std::string_view value) { ParSet(keys, key, value); };
    set("emmrrrr", FormatNum("@@", in.month) + FormatNum("@@@@", in.year));
    set("ekod", firm.osszDistrict.str());
    set("eossz", firm.osszName.str());
    set("enazev", co.companyName.str());
    set("eico", PreparedIco(co.ico.view()));
    set("evs", PreparedVariableSymbol(co.socialVarSymbol.view()));
    set("eulice", firm.streetName.str());
    set("ecdomu", firm.houseNumber.str());
    set("eobec", firm.townName.str());
    set("epsc", firm.postCode.str());
    set("es", "CR");
    set("esazba", "    ");
    // These amounts are written for months up to December 2012 only; for later ones the keys are
    // left untouched. The base is split in two: with key 301 at 500000 and key 89 at 20000, "evz"
    // gets 480000 and "evzd" 20000, which together make up f.base.
    if (in.year < 2013) {
        set("evz", FormatNumZero("########", t[301] - t[89]));
        set("eodv", FormatNumZero("########", in.social));
        set("evzd", FormatNumZero("########", t[89]));
        set("eodvd", FormatNumZero("########", 0));
        set("enahr", FormatNumZero("########", f.compensation));
        set("e007", FormatNumZero("#####", f.paidDays));
        set("e230", FormatNumZero("########", f.sickness));
        set("e014", "    0");
        set("e232", FormatNumZero("########", t[232]));
        set("emd", Spaces(7));
        set("e233", FormatNumZero("########", t[233]));
        set("ematprisp", "    0");
        set("exx", FormatNumZero("########", t[238]));
    }
    set("ebanka", CutBlanksRight(co.accountNumber.str()) + "/" + co.bankCode.str());
    set("edenodv", co.payday.str());
    // A name entered in the month before is carried on, and the company's accountant steps in only
    // when it is blank. "ejm" is carried over as well, but without such a substitute.
    const std::string accountant = ParGet(previous, "eprijm");
    set("eprijm", RemoveBlanks(accountant).empty() ? co.accountant.str() : accountant);
    set("ejm", ParGet(previous, "ejm"));
    set("etel", co.phone.str());
    set("edatvypl", TodayText());
    set("epoczam", FormatNumZero("#####", f.count));
    set("email", co.mail.str());
    // Year and month as one number compare in calendar order: July 2009 gives 200907 and is left
    // out, August 2009 gives 200908 and is the first month to get the blanks.
    if (in.year * 100 + in.month > 200907) {
        set("eslevapz", Spaces(8));
        set("esleva", Spaces(8));
    }
    // The amount to remit is the graphical form's; none yet counts 0.
    BeforeRecapWrite();
    // "k_uhrade" is not among the keys set above, so f.toPay, which is only printed, may differ
    // from the amount posted.
    Result<bool> posted = PostLevyAmount("SOCP", StrToFloatLoose(ParGet(keys, "k_uhrade")), in.month);
    if (!posted) return posted.status();
    appended = appended || posted.value();
    BeforeRecapWrite();
    // The results of the single ParSet calls are not looked at; a failed write of the key file is
    // reported from here. By then the levy amount is posted and `appended` is up to date.
    if (!ParFlush()) return Status::Failed("Chyba při zápisu souboru "_cp + PremiumKeyFileName(in.month, in.year));
    return Status{};
}

}  // namespace zido
