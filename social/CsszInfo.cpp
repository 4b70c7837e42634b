#include "social/CsszInfo.h"

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

void OpenInfoPage(std::string_view key) {
    const std::string address = SubmissionValue(key);
    if (address.empty()) {
        ShowMessage("V souboru "_cp + ProgPath(std::string(kSubmissionKeyFile)) + " chybí adresa "_cp + std::string(key));
        return;
    }
    os::OpenInBrowser(address);
}

std::vector<std::string> HelpText() {
    return {
        "CO S VYTVOŘENÝM SOUBOREM XML ?"_cp,
        "---------------------------------------------------",
        "Vytvořený soubor XML můžete načíst zpět do formuláře pomocí programu Filler602,"_cp,
        "tam si jej nechat překontrolovat, případně opravit nebo doplnit chybějící údaje,"_cp,
        "digitálně podepsat a odeslat přes Portál PVS."_cp,
        "Můžete však také využít jiného komerčního komunikačního programu."_cp,
        "",
        "Stručný návod:"_cp,
        " 1) Nainstalovat program Filler602.",
        " 2) Stáhnout si potřebný formulář - pozor, formuláře jsou zazipovány, po stažení"_cp,
        "    ze stránek cssz je musíte extrahovat."_cp,
        " Body 1 a 2 se provedou jen 1x, později pouze v případě potřeby upgrade.   "_cp,
        " 3) Spuštění programu Filler602, otevření formuláře, načtení XML dat vytvořených"_cp,
        "    v ORBENĚ."_cp,
        "    Spuštění programu může probíhat tak, že program spustíte pomocí ikonky, která"_cp,
        "    Vám vznikla na ploše při instalaci programu Filler602, potom zvolíte"_cp,
        "    v horní liště přes ikonka žluté složky - vyhledejte a načtete prázdný tiskopis,"_cp,
        "    v záložce Data druhá barevná ikonka (sloupec se žlutou složkou) - Import dat do formuláře"_cp,
        "    v záložce Data poslední ikonka (list se zelenou fajkou) - Zkontrolovat ( provést opravy, případně se vrátit do mezd"_cp,
        "                        ve Orbeně, opravit potřebné údaje, vytvořit nová data XML a postup zopakovat)"_cp,
        "    v záložce Data předposlední ikonka (sloupec s tříbarevným znakem)- Poslat přes Portál veřejné správy"_cp,
        "    Pozámka : toto je jen stručný návod, můžete mimo něj využít celou škálu"_cp,
        "    dalších funkcí, které Vám program program Filler602 nabízí."_cp,
        "",
        "    Spuštění programu Filler602 může probíhat také tak, že na počítači vyhledáte"_cp,
        "    formulář, poťukáte na něj a on se Vám otevře v programu Filler602."_cp,
        "",
        " Podrobné informace naleznete zde :"_cp,
        " " + SubmissionValue(kCsszInfoPageKey),
        "",
        " Program Filler602 a tiskopisy můžete stáhnout zde :"_cp,
        " " + SubmissionValue(kCsszFormsPageKey),
        " ",
        " ",
    };
}

}  // namespace

Tfmz_cssz_info::Tfmz_cssz_info()
    : Form("fmz_cssz_info"),
      Memo1(Add<forms::Memo>("Memo1")),
      Button1(Add<forms::Button>("Button1")),
      Button2(Add<forms::Button>("Button2")) {
    SetCaption("Informace k využití XML ve vztahu k ČSSZ "_cp);
    SetBounds(62, 129, 922, 762);
    SetKeyPreview(true);
    Memo1.SetBounds(-2, 0, 860, 693);
    Memo1.SetFont(forms::Font{.name = "MS Sans Serif", .size = 12});
    Button1.SetCaption("Spustit");
    Button1.SetBounds(406, 564, 75, 25);
    Button2.SetCaption("Spustit");
    Button2.SetBounds(406, 626, 75, 25);
    Button1.OnClick([] { OpenInfoPage(kCsszInfoPageKey); });
    Button2.OnClick([] { OpenInfoPage(kCsszFormsPageKey); });
    // Set once: what is typed into the text stays there for the run and is
    // never stored.
    Memo1.SetLines(HelpText());
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        SetModalResult(forms::ModalResult::kCancel);
    });
}

Tfmz_cssz_info& fmz_cssz_info() {
    static Tfmz_cssz_info window;
    return window;
}

}  // namespace zido
