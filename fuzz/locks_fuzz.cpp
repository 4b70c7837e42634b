// The lock table on a fuzzed "FOT.tab" (and user-name table "JMENA.tab"):
// locks, a look-up of the holder, unlocks and the clearing of leftovers.
// Entries of other user codes belong to no working station here, so they
// are cleared when they stand in the way; a wait that would last (a full
// table) is cut short by the wait window below.
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "services/common/Error.h"
#include "services/common/locks.h"

namespace {

struct WaitTooLong : std::runtime_error {
    WaitTooLong() : std::runtime_error("wait") {}
};

// Answers every wait by ignoring the protection (which ends the action when
// another station holds the file), and gives up a lock that keeps waiting
// all the same.
class CancellingWait : public zido::WaitWindow {
public:
    zido::WaitEnd Wait(std::string_view, int) override {
        if (++waits_ > 20) throw WaitTooLong();
        return zido::WaitEnd::Cancelled;
    }
    void Pause(std::string_view, int) override {}
    void Reset() { waits_ = 0; }

private:
    int waits_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    static CancellingWait wait;
    Modules().Register(handover::kWaitWindow, []() -> WaitWindow& { return wait; });
    wait.Reset();
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    const std::string name(in.Text(20));
    const std::uint8_t how = in.Byte();
    folder.Write("JMENA.tab", in.Text());
    folder.Write("data/FOT.tab", in.Rest());

    const std::string path = folder.Data() + (name.empty() ? std::string("PR.DTA") : name);
    try {
        WhoHoldsFile(path);
        if (how & 1) ClearStaleLocks(folder.Data());
        LockDataFile(path, how & 2 ? "W" : "R");
        LockDataFile(folder.Data() + "MZ.DTA", how & 4 ? "W" : "");
        WhoHoldsFile(path);
        UnlockDataFile(path);
        UserNameOf(in.Text(4));
    } catch (const WaitTooLong&) {
    } catch (const ActionFailed&) {
    }
    ReleaseAllLocks();
    if (HeldLockCount() != 0) std::abort();
    return 0;
}
