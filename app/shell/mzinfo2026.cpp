// "Informace pro rok 2026": the text of the payroll year and its printing.
#include "app/shell/mzinfo2026.h"

#include "services/common/reports.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"

namespace zido {

using namespace forms;

namespace {

// The text of the window. It names no rates or limits of the year: those
// are on the authorities' pages that the links window opens.
constexpr std::string_view kText2026[] = {
    "INFORMACE PRO ROK 2026"_cpv,
    ""_cpv,
    "K čemu toto okno slouží"_cpv,
    "  Okno shrnuje, co je třeba udělat při přechodu mezd na rok 2026 a jak program s novým rokem"_cpv,
    "  pracuje. Sazby pojistného, limity, minimální mzdu, slevy na dani a další částky platné"_cpv,
    "  pro rok 2026 zde neuvádíme: najdete je na stránkách úřadů, které otevírá okno"_cpv,
    "  \"ODKAZY NA UŽITEČNÉ INFORMACE\" hlavního menu. Parametry roku má program v sobě;"_cpv,
    "  před zpracováním prvního měsíce roku je porovnejte s údaji úřadů."_cpv,
    ""_cpv,
    "Přechod na nový rok"_cpv,
    "  1. Zpracujte a uzavřete prosinec roku 2025 a data zálohujte."_cpv,
    "  2. Zkontrolujte parametry mezd a údaje firmy pro rok 2026."_cpv,
    "  3. Zkontrolujte údaje zaměstnanců a jejich trvalé mzdové položky, zejména prohlášení"_cpv,
    "     poplatníka daně a uplatňované slevy a zvýhodnění."_cpv,
    "  4. Rok 2025 dokončete ročním zúčtováním záloh na daň, potvrzeními o zdanitelných příjmech"_cpv,
    "     a evidenčními listy důchodového pojištění."_cpv,
    "  5. Teprve potom pořizujte hrubé mzdy za leden 2026."_cpv,
    ""_cpv,
    "Jednotné měsíční hlášení zaměstnavatele (JMHZ)"_cpv,
    "  V roce 2026 se zavádí jednotné měsíční hlášení zaměstnavatele, které nahrazuje řadu"_cpv,
    "  dosavadních hlášení a přehledů. Postup v programu popisuje okno \"Informace k JMHZ\"."_cpv,
    ""_cpv,
    "Tisk"_cpv,
    "  Tlačítkem \"Tisk\" vytisknete tento text přes prohlížeč tiskových sestav."_cpv,
};

}  // namespace

// Opening, writing, closing and showing follow in that order, so the report is complete before it
// is displayed, and the same name must go to both the first and the last call. Empty strings are
// written as lines too, which keeps the blank lines between sections. Nothing is wrapped here: a
// line goes out as it stands, whatever kInfoReportWidth is.
void PrintInfoText(std::string_view report, const std::vector<std::string>& lines) {
    OpenReport(report, kInfoReportWidth);
    for (const std::string& line : lines) ReportLine(line);
    CloseReport();
    ShowReport(report);
}

InfoTextWindow::InfoTextWindow(std::string name, std::string caption, std::string print_button, std::string report,
                               std::span<const std::string_view> text)
    : Form(std::move(name)),
      Memo2(Add<Memo>("Memo2")),
      print_(Add<Button>(std::move(print_button))),
      report_(std::move(report)) {
    SetCaption(std::move(caption));
    SetBounds(80, 40, 800, 600);
    // The memo starts at 8 and is 56 shorter than the client area, so it ends 48 above the bottom
    // edge. The button starts 38 above that edge, leaving a gap of 10, and with its height of 25
    // it keeps 13 free below. Changing one of these numbers means checking the others.
    Memo2.SetBounds(8, 8, ClientWidth() - 16, ClientHeight() - 56);
    // The lines are copied into strings, so the window does not depend on the caller's array
    // afterwards.
    Memo2.SetLines(std::vector<std::string>(text.begin(), text.end()));
    print_.SetCaption("Tisk");
    print_.SetBounds(8, ClientHeight() - 38, 100, 25);
    // The handler holds this, so the window must stay at its address while the button can be
    // clicked; the function-local static below meets that.
    print_.OnClick([this] { Print(); });
    CloseOnEscape(*this);
}

// Prints what the memo holds at the moment of the click rather than the text given to the
// constructor.
void InfoTextWindow::Print() { PrintInfoText(report_, Memo2.Lines()); }

// The base class is constructed first and creates the button under the name passed here, so
// PrintButton() already has one to give when btisk is initialised.
Tfmzinfo2026::Tfmzinfo2026()
    : InfoTextWindow("fmzinfo2026", "Informace pro rok 2026", "btisk", std::string(kInfo2026Report),
                     kText2026),
      btisk(PrintButton()) {}

Tfmzinfo2026& fmzinfo2026() {
    static Tfmzinfo2026 window;
    return window;
}

}  // namespace zido
