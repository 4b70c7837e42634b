#include "ui/dialogs/ClaimPage.h"

#include <array>

#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/dialogs/Tabule.h"

namespace zido {

void ShowPrintCalibrationHelp(int, std::string&) {
    std::array<std::string, kBoardLines> lines{};
    lines[0] = "Pokud zjistíte, že formulář je na papíře umístěn ve špatné výšce nebo"_cp;
    lines[1] = "příliš vlevo nebo vpravo, upravte příslušné parametry."_cp;
    lines[3] = "Takto nastavené parametry se budou pamatovat i pro pozdější použití, takže"_cp;
    lines[4] = "pokud nezměníte tiskárnu, stačí nastavení provést pouze jedenkrát."_cp;
    ShowBoard(3, 7, " Návod na použití "_cp, lines);
}

void EditClaimPrintCalibration(std::string_view word, const DialogHelp& help, std::string_view wordFile) {
    const ClaimCalibration c = ReadClaimCalibration(word, wordFile);
    // Esc leaves the calibration as it was, as every calibration form of
    // the scanned pages does: the next print must not move by values the
    // user gave up.
    if (!AskValues(10, 10, help,
                   {" Koeficient pro úravu šířky "_cp, FormatNum("###.####", Real48(c.fx)),
                    " Koeficient pro úpravu délky "_cp, FormatNum("###.####", Real48(c.fy)),
                    " Horní okraj (v bodech) "_cp, FormatNum("########", Real48(static_cast<long double>(c.top))),
                    " Levý okraj (v bodech) "_cp, FormatNum("########", Real48(static_cast<long double>(c.left)))},
                   " Údaje pro úpravu velikosti "_cp))
        return;
    ParSet(wordFile, CalibrationWidthKey(word), DialogResults(1));
    ParSet(wordFile, CalibrationHeightKey(word), DialogResults(2));
    ParSet(wordFile, CalibrationTopKey(word), DialogResults(3));
    ParSet(wordFile, CalibrationLeftKey(word), DialogResults(4));
}

std::optional<XmlOutput> ClaimXmlFileDialog(int maxAttachments) {
    return AskXmlOutput({.keyPrefix = "pril",
                         .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU PRO HLÁŠENÍ ELEKTRONICKOU CESTOU"_cpv,
                         .shownName = "pril",
                         .blankName = "pril",
                         .namePrompt = "Název souboru: "_cpv,
                         .help = ShowPrintCalibrationHelp,
                         .maxAttachments = maxAttachments,
                         .attachmentQuestion = kClaimAttachmentQuestion});
}

void OfferClaimSubmission(std::string_view path) {
    OfferSubmission("Vytvořen soubor "_cp + std::string(path), "Načíst na ČSSZ (kontrola a možnost odeslání) "_cp);
}

}  // namespace zido
