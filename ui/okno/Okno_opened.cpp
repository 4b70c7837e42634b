#include "ui/okno/OpenedTexts.h"

#include <map>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "services/records/SoubFields.h"
#include "ui/dialogs/DiscardChanges.h"
#include "ui/okno/Okno.h"

namespace zido {

namespace {

// One entry per dialog: a dialog is one object for the whole run, set up
// anew for every use.
std::map<const TfOkno*, std::vector<std::string>>& Kept() {
    static std::map<const TfOkno*, std::vector<std::string>> kept;
    return kept;
}

std::vector<std::string> TextsOf(const TfOkno& dialog) {
    std::vector<std::string> texts;
    for (int i = 1; i <= dialog.GetFieldCount(); ++i) {
        const forms::Edit* edit = dialog.FieldEdit(i);
        const tEntryField& f = dialog.Field(i);
        tSoubField r;
        r.Type = f.Type;
        r.Mask = f.Mask;
        r.Width = f.Width;
        texts.push_back(ComparableFieldText(r, edit ? edit->Text() : std::string()));
    }
    return texts;
}

}  // namespace

void KeepOpenedTexts(const TfOkno& dialog) { Kept()[&dialog] = TextsOf(dialog); }

bool OpenedTextsChanged(const TfOkno& dialog) { return FieldTextsChanged(Kept()[&dialog], TextsOf(dialog)); }

}  // namespace zido
