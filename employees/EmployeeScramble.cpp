// The scrambled fields of the employee record.
#include "employees/EmployeeScramble.h"

#include "services/common/scramble.h"

namespace zido {

namespace {

template <class F>
void EachScrambledField(tEmployee& e, F f) {
    f(e.name);
    f(e.birthDate);
    f(e.street);
    f(e.birthName);
    f(e.formerSurname);
    f(e.spouseName);
    f(e.spouseBirthNo);
    f(e.child1Name);
    f(e.child1BirthNo);
    f(e.child2Name);
    f(e.child2BirthNo);
    f(e.child3Name);
    f(e.child3BirthNo);
    f(e.child4Name);
    f(e.child4BirthNo);
}

}  // namespace

void ScrambleEmployee(tEmployee& e) {
    const std::string& key = ScrambleKey();
    EachScrambledField(e, [&key](auto& field) { field = ScrambleText(field.view(), key); });
}

void UnscrambleEmployee(tEmployee& e) {
    const std::string& key = ScrambleKey();
    EachScrambledField(e, [&key](auto& field) { field = UnscrambleText(field.view(), key); });
}

bool StoredEmployeeIsDeleted(const tEmployee& stored) {
    if (!ScrambleSwitch()) return IsDeletedEmployee(stored);
    return UnscrambleText(stored.name.view(), ScrambleKey()) == kDeletedEmployeeName;
}

}  // namespace zido
