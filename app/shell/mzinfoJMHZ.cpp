// "Informace k JMHZ": the text of the unified monthly employer report.
#include "app/shell/mzinfoJMHZ.h"

#include "services/cp.h"

namespace zido {

namespace {

// The program's own procedure. The content of the report, its terms and
// its technical description are the ministry's: the links window opens
// them.
constexpr std::string_view kTextJmhz[] = {
    "INFORMACE K JMHZ - JEDNOTNÉ MĚSÍČNÍ HLÁŠENÍ ZAMĚSTNAVATELE"_cpv,
    ""_cpv,
    "K čemu hlášení slouží"_cpv,
    "  Jednotné měsíční hlášení zaměstnavatele (JMHZ) je jedno elektronické podání za měsíc,"_cpv,
    "  kterým zaměstnavatel předává údaje o sobě a o svých zaměstnancích úřadům. Obsah hlášení,"_cpv,
    "  termíny podání a technický popis souboru zveřejňuje Ministerstvo práce a sociálních věcí;"_cpv,
    "  stránku otevřete v okně \"ODKAZY NA UŽITEČNÉ INFORMACE\" tlačítkem"_cpv,
    "  \"JMHZ - informace k vyplnění a vše o něm\"."_cpv,
    ""_cpv,
    "Postup v programu"_cpv,
    "  1. Připravte podklady: doplňte u zaměstnanců údaje, které hlášení vyžaduje (údaje"_cpv,
    "     o pracovním vztahu, adresy, doklady cizinců a další dodatky k JMHZ)."_cpv,
    "  2. Zpracujte měsíc jako obvykle: hrubé mzdy, výpočet čistých mezd a kontrola výsledků."_cpv,
    "  3. Připravte položky hlášení za měsíc a zkontrolujte je."_cpv,
    "  4. Vytvořte soubor XML hlášení tlačítkem \"JMHZ - vytvoření\"."_cpv,
    "  5. Soubor odešlete elektronicky cestou, kterou pro podání stanoví úřad, a uschovejte si"_cpv,
    "     potvrzení o přijetí podání."_cpv,
    "  6. Najdete-li v odeslaném hlášení chybu, opravte údaje v programu a podejte opravné"_cpv,
    "     hlášení."_cpv,
    ""_cpv,
    "Zálohy"_cpv,
    "  Před vytvořením hlášení data zálohujte, aby bylo možné se k podkladům odeslaného"_cpv,
    "  hlášení kdykoli vrátit."_cpv,
    ""_cpv,
    "Tisk"_cpv,
    "  Tlačítkem \"Tisk\" vytisknete tento text přes prohlížeč tiskových sestav."_cpv,
};

}  // namespace

// The base is built before the members, so PrintButton() already returns a bound reference when
// Button1 is initialised. Button1 is therefore a second name for the base's print button, not
// another control, and the name "Button1" passed to the base is what scripts and lookups find it
// by. The report name is turned into a std::string explicitly because a string_view does not
// convert to one by itself.
TfmzinfoJMHZ::TfmzinfoJMHZ()
    : InfoTextWindow("fmzinfoJMHZ", "Informace k JMHZ", "Button1", std::string(kInfoJmhzReport), kTextJmhz),
      Button1(PrintButton()) {}

// The window is built by the first call, and every later call returns the same object, so text
// changed in its memo stays changed for the next caller. The function keeps ownership: callers
// must not delete the window. The constructor is public, so separate instances can still be made
// beside this one.
TfmzinfoJMHZ& fmzinfoJMHZ() {
    static TfmzinfoJMHZ window;
    return window;
}

}  // namespace zido
