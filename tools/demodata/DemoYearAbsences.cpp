// The absences of the demo's first year, typed into the gross-wage window
// before its automatic lines are made, so that the monthly wages and the
// hours of the hourly wage leave out the days of absence: holiday (wage
// types 13 and 23, old and new leave) in the summer and before Christmas, overtime
// with its supplement (type 3) and a sick leave across the end of October
// (type 32, its slip entered in the register of sick-leave slips).
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "tools/demodata/DemoYear.h"

namespace zido {

namespace {

using namespace forms;

void Keys(ScriptFrontEnd& script, std::initializer_list<int> keys) {
    for (int key : keys) script.Key(key).Wait(20);
}

// A new line: the personal number and the wage type, whose dialog the
// leaving of the type opens.
void NewLine(ScriptFrontEnd& script, const std::string& personalNo, const std::string& type) {
    script.Key(FunctionKey(4)).Wait(20).Type(personalNo);
    Keys(script, {kVkDown});
    script.Type(type);
    Keys(script, {kVkDown});
    script.Wait(100);
}

// Holiday of the new leave (type 23), or of the old leave carried over
// from the year before (type 13): the days (the hours follow them, the rate
// is the average per hour of the quarter, the same for both leaves); the
// dialog confirmed, the line stored with the job order offered.
void Holiday(ScriptFrontEnd& script, const std::string& personalNo, const std::string& days,
             const std::string& type = "23") {
    NewLine(script, personalNo, type);
    script.Type(days);
    Keys(script, {kVkDown, FunctionKey(2), FunctionKey(2), FunctionKey(2)});
}

// Overtime on weekdays (component 1): the hours; the wage of the hours
// from the basic wage and the supplement of 25 % of the average (the
// computation "from the basic wage and the holiday average", 3).
void Overtime(ScriptFrontEnd& script, const std::string& personalNo, const std::string& hours) {
    NewLine(script, personalNo, "03");
    Keys(script, {kVkDown});
    script.Type(hours);
    // A field reached with a value gets it selected once its error timer
    // has run: the typed value replaces it.
    script.Key(kVkDown).Wait(100).Type("25");
    script.Key(kVkDown).Wait(100).Type("3");
    // Leaving the method confirms the dialog (the average is its own only
    // for a typed average); the line stored with the job order offered.
    Keys(script, {kVkDown, FunctionKey(2), FunctionKey(2)});
}

// A sick leave (wage type 32): its slip in the register of sick-leave
// slips, a new one numbered by the register, of the kind "NEMOC" from and to
// the days of the month, written with F2; No to the one question the slip
// asks (whether an incapacity to the month's last day has ended, or whether
// to make the attachment to the benefit claim of a slip that reaches the
// office's days); the slip's results in the line, the line stored.
void SickLeave(ScriptFrontEnd& script, const std::string& personalNo, const std::string& from, const std::string& to) {
    NewLine(script, personalNo, "32");
    script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab).Wait(20).Type(from);
    script.Key(kVkTab).Wait(20).Type(to);
    Keys(script, {FunctionKey(2), 'N', FunctionKey(2)});
}

}  // namespace

bool DemoSlipsRegistered(int month, bool firstYear) { return !firstYear || month >= 10; }

void QueueDemoAbsences(ScriptFrontEnd& script, int month, std::size_t from) {
    // Each line of the month as a step of its own, in the order typed.
    std::vector<std::function<void()>> lines;
    const auto holiday = [&](const char* personalNo, const char* days, const char* type = "23") {
        lines.push_back([&script, personalNo, days, type] { Holiday(script, personalNo, days, type); });
    };
    const auto overtime = [&](const char* personalNo, const char* hours) {
        lines.push_back([&script, personalNo, hours] { Overtime(script, personalNo, hours); });
    };
    const auto sickLeave = [&](const char* personalNo, const char* fromDay, const char* toDay) {
        lines.push_back([&script, personalNo, fromDay, toDay] { SickLeave(script, personalNo, fromDay, toDay); });
    };
    switch (month) {
        case 3: overtime("00008", "10"); break;
        case 6: overtime("00002", "6"); break;
        case 7:
            // The old leave first.
            holiday("00001", "3", "13");
            holiday("00001", "2");
            holiday("00008", "10");
            break;
        case 8:
            holiday("00002", "10");
            holiday("00010", "5");
            break;
        case 9: overtime("00008", "8"); break;
        case 10: sickLeave("00010", "29", "31"); break;
        case 11:
            overtime("00002", "5");
            sickLeave("00010", "1", "12");
            break;
        case 12:
            holiday("00001", "3");
            holiday("00002", "2");
            holiday("00008", "2");
            holiday("00010", "3");
            break;
        default: break;
    }
    for (std::size_t i = from; i < lines.size(); ++i) lines[i]();
}

}  // namespace zido
