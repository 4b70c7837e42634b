// The look-ups over the resident code-list windows.
#include "registers/Lookups.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/forms/form.h"
#include "platform/os/end_request.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/text.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

bool BeginsWithBlank(std::string_view text) { return !text.empty() && text.front() == ' '; }

// Shows a list at the row of a search result (the row found, or the row
// next to which the value would stand) and returns the row chosen with
// Enter; 0 when the user left with Esc or the close box.
int ShowAt(TfRol& list, int searchResult) {
    const int row = std::min(std::abs(searchResult), list.GetRowCount());
    if (row >= 1) list.GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
    if (list.ShowModal() != forms::ModalResult::kOk) return 0;
    return std::max(list.GetCurrentRow(), 0);
}

// Shows the list at the row of the search until the user leaves with Esc
// or chooses a row that `take` accepts (take reads the row and moves its
// key into the value looked up).
void PickUntilTaken(TfRol& list, const std::function<int()>& search, const std::function<bool(int row)>& take) {
    for (;;) {
        const int row = ShowAt(list, search());
        if (row < 1 || take(row)) return;
    }
}

// Whether any activity of the list can be chosen (its code does not begin
// with a blank).
bool HasChoosableActivity(TfCis36& list) {
    for (int row = list.GetRowCount(); row >= 1; --row) {
        list.ReadRecord(row);
        if (!BeginsWithBlank(list.Record().job.view())) return true;
    }
    return false;
}

}  // namespace

bool PickAccount(std::string& account) {
    TfCis10& list = fCis10();
    list.OpenList();
    // An account typed that the chart holds and that can be chosen is taken
    // as typed: the chart is shown only for another one.
    if (const int row = list.FindKey(account); row >= 1) {
        list.ReadRecord(row);
        if (!BeginsWithBlank(list.Record().name.view())) {
            list.Finish();
            return false;
        }
    }
    PickUntilTaken(list, [&] { return list.FindKey(account); }, [&](int row) {
        list.ReadRecord(row);
        account = list.Record().account.str();
        return !BeginsWithBlank(list.Record().name.view());
    });
    list.Finish();
    return false;
}

bool PickCentre(std::string& centre) {
    TfCis30& list = fCis30();
    list.OpenList();
    // The same for a usable centre typed (FindCentre counts a heading as
    // missing).
    if (const int row = list.FindCentre(centre); row >= 1) {
        list.ReadRecord(row);
        if (!BeginsWithBlank(list.Record().name.view())) {
            list.Finish();
            return false;
        }
    }
    PickUntilTaken(list, [&] { return list.FindCentre(centre); }, [&](int row) {
        list.ReadRecord(row);
        centre = list.Record().centre.str();
        return !BeginsWithBlank(list.Record().name.view()) && !IsHeadingCentre(list.Record());
    });
    list.Finish();
    return false;
}

bool PickActivity(std::string& code) {
    TfCis36& list = fCis36();
    list.OpenList();
    for (;;) {
        const int row = ShowAt(list, list.FindJob(code));
        if (row >= 1) {
            list.ReadRecord(row);
            code = list.Record().job.str();
            if (!BeginsWithBlank(code)) break;
        } else if (!HasChoosableActivity(list)) {
            // Nothing can be chosen: showing the list again would never end.
            break;
        }
    }
    list.Finish();
    return false;
}

bool CheckAccount(std::string& account) {
    if (account == kNoAccount) return false;
    TfCis10& list = fCis10();
    list.OpenList();
    bool gaveUp = false;
    for (int found = list.FindKey(account); found < 1; found = list.FindKey(account)) {
        const int row = ShowAt(list, found);
        if (row < 1) {
            gaveUp = true;
            break;
        }
        list.ReadRecord(row);
        account = list.Record().account.str();
    }
    list.Finish();
    return gaveUp;
}

bool InsistOnAccount(std::string& account, std::string_view notFound) {
    TfCis10& list = fCis10();
    list.OpenList();
    bool taken = list.FindKey(RemoveBlanks(account)) >= 1;
    if (!taken) ShowMessage(notFound);
    // Nothing to choose, or a program that is ending, would keep the chart
    // coming back for ever.
    while (!taken && list.GetRowCount() > 0 && !os::EndRequested()) {
        const int row = ShowAt(list, list.FindKey(RemoveBlanks(account)));
        if (row < 1) continue;
        list.ReadRecord(row);
        account = list.Record().account.str();
        taken = true;
    }
    list.Finish();
    return taken;
}

bool CheckCentre(std::string_view account, std::string& centre) {
    const bool needsCentre = !account.empty() && (account.front() == '5' || account.front() == '6');
    if (!needsCentre && centre == kNoCentre) return false;
    TfCis30& list = fCis30();
    list.OpenList();
    bool unusable = false;
    while (list.FindCentre(centre) < 1) {
        const int row = ShowAt(list, list.FoundRow());
        if (row < 1) {
            unusable = true;
            break;
        }
        list.ReadRecord(row);
        centre = list.Record().centre.str();
        unusable = BeginsWithBlank(list.Record().name.view()) || IsHeadingCentre(list.Record());
    }
    list.Finish();
    return unusable;
}

void InstallLookups() {
    RegisterLookup(TfCis10::kCodeList, [] { fCis10().Finish(); });
    RegisterLookup(TfCis30::kCodeList, [] { fCis30().Finish(); });
    RegisterLookup(TfCis36::kCodeList, [] { fCis36().Finish(); });
}

}  // namespace zido
