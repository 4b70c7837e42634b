// The correction of the job order in a month archive of gross-wage lines
// ("Oprava čísla zakázky v archivech HM", TfMzOprHM): the lines of
// "mzhm<YYYY>.0<MM>" shown read-only but for the job order, which is
// completed by the archive's period when short and checked against the
// job-order list "zakran.dta" before it is taken.
#pragma once

#include <string>
#include <string_view>

#include "gross/WageLine.h"
#include "ui/soub/Soub.h"

namespace zido {

class TfMzOprHM : public TfSoub {
public:
    TfMzOprHM();

    // Sets the window up over the archive (a name without a path is a file
    // of the data folder); the caller shows it and finishes it.
    void OpenList(std::string_view fileName);

    // The archive's period from its name: characters 5-8 and 11-12.
    const std::string& Year() const { return year_; }
    const std::string& Month() const { return month_; }

    void FormatRow() override;
    void SearchText(int row, std::string& text) override;
    // Leaving the job order (also by Enter): completed, checked, asked.
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;

private:
    tWageLine rec_{}, shown_{};
    std::string year_, month_;
};

TfMzOprHM& fMzOprHM();

// Gives the main menu its correction of job orders in the archives.
void InstallJobOrderCorrection();

}  // namespace zido
