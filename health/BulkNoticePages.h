// The pages of the employer's bulk notice to a health insurer: one sheet of
// four employee lines over the insurer's paper form. The general page (its
// picture by the insurer: VZP, the interior ministry's, any other) and the
// interior ministry's page read the sheet from "mzhro.wrk" and write the
// insurer's text file; the branch insurer's page reads and stores
// "mzhrozp.wrk". Every box is named after its key (a slot's with its slot
// number, "prijm2"); the pages print over their pictures on their own
// calibration.
#pragma once

#include <string>
#include <string_view>

#include "services/common/printing.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

inline constexpr std::string_view kBulkNoticeFile = "mzhro.wrk";
inline constexpr std::string_view kBranchBulkNoticeFile = "mzhrozp.wrk";

// The official code of the insurer of the last notice of this run (0 before
// the first): the general pages take their picture from it.
double& NoticeInsurerCode();

struct BulkNoticePageForm;

class TfBulkNoticePage : public TfFormPage {
public:
    explicit TfBulkNoticePage(const BulkNoticePageForm& form);

    // The picture of the page (on the general pages by the insurer).
    void LoadBackground();
    // The sheet from the key file, and today as the date of filling.
    void LoadValues();
    // The branch insurer's page: the boxes into its key file.
    void SaveValues();
    PrintOutcome PrintPage();
    // "Ulož data pro odeslání na ZP": the place asked, the values stored,
    // the insurer's text file written whole.
    void ExportForInsurer();
    // The page as the notice shows it: picture, values unless `empty`, modal.
    void ShowSheet(bool empty);
    std::string ValueFile() const;

private:
    void Activate();
    void LayOut();
    const BulkNoticePageForm& form_;
    PrintCalibration held_;
};

TfBulkNoticePage& fMZHrO();
TfBulkNoticePage& fMZHrzpmv();
TfBulkNoticePage& fMZHrOZP();

}  // namespace zido
