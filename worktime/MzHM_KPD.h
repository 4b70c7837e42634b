// The gross-wage window of the working-time account (TfMzHM_KPD): the
// gross-wage window over the account's month file "MZ<MM><YYYY>.dta", for
// the employees paid on the account (gross-wage method 6) and the wage
// types 1 to 12, 17 to 20 and 29. It opens the month as the gross wages do
// and holds the stage lock until it finishes, so that meanwhile another
// station's gross wages, net-wage run and this window wait.
//
// Mode 0 (the menu "KONTO PRACOVNÍ DOBY") asks the period and writes the
// stage "HM"; mode 1 (the net-wage run, which lists the lines) takes the
// stored period and writes nothing of the stage. The window has no
// provisional payslip (F5), no automat (F7) and no minimum-wage top-up
// (Ctrl+F7); F6 writes the meal vouchers of the one voucher key.
#pragma once

#include <string>
#include <string_view>

#include "gross/MzHM.h"
#include "services/common/Result.h"

namespace zido {

// "MZ" + month + year + ".dta": the account's lines of the period.
std::string WorkingTimeMonthFile(std::string_view month, std::string_view year);

class TfMzHM_KPD : public TfMzHM {
public:
    TfMzHM_KPD();

    // The keys the account does not have.
    void KeyF5(int) override {}
    void FieldF5(int) override {}
    void KeyF7(int) override {}
    void KeyCtrlF7(int) override {}
    void FieldF6(int) override {}
    // The meal vouchers of the voucher key (master.job "MZSTRAV") as the
    // employees' standing items, and their cancellation.
    void KeyF6(int arg) override;
    void KeyCtrlF6(int arg) override;

    // The net-wage run's sorted listing of the month (the window open in
    // mode 1): "MZ53KPD1" by personal number, not shown, and each
    // employee's month totals into "mzkpd.wrk" of the working folder in
    // ascending personal-number order, the file put in place whole. A
    // failure comes back with its message (empty when already told).
    Status WriteMonthTotals();
};

TfMzHM_KPD& fMzHM_KPD();

// Registers the window's opening for the main window's menu, and for the
// net-wage run the month totals of the account (the window opened in mode
// 1, its listing written, the window finished).
void InstallWorkingTimeGross();

}  // namespace zido
