#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/real48.h"

#include <gtest/gtest.h>

using namespace zido;

namespace {

TEST(CpLiteral, TranscodesUtf8SourceToCp1250Bytes) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {"Zrušit záznam?"_cp, "Zru\x9Ait z\xE1znam?"},
        {"Údaj je chybný"_cp, "\xDA" "daj je chybn\xFD"},
        {"ŽLUŤOUČKÝ kůň úpěl ďábelské ódy"_cp,
         "\x8ELU\x8DOU\xC8K\xDD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy"},
        {"€ „x“ – §"_cp, "\x80 \x84x\x93 \x96 \xA7"},
        {""_cp, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    static_assert("čas"_cpv.size() == 3);
    static_assert(u'ř'_cpc == '\xF8');
    EXPECT_EQ(Cp1250ByteOf(U'ě'), 0xEC);
    EXPECT_EQ(Cp1250ByteOf(U'ß'), 0xDF);
    EXPECT_EQ(Cp1250ByteOf(U'ñ'), -1);  // not in the code page
}

TEST(CpLiteral, EveryByteHasItsOwnCharacter) {
    for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ(Cp1250ByteOf(kCp1250High[b - 0x80]), b) << std::hex << b;
}

#pragma pack(push, 1)
struct tSample {
    PStr<5> name;
    Real48 amount;
    std::int16_t key;
    char flag;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSample, 6 + 6 + 2 + 1);

TEST(PStr, CutsAtCapacityAndZeroesTheRest) {
    tSample s{};
    s.name = "Novák"_cp;
    EXPECT_EQ(s.name.str(), "Nov\xE1k");
    s.name = "Dvořáková"_cp;
    EXPECT_EQ(s.name.size(), 5u);
    EXPECT_EQ(s.name.str(), "Dvo\xF8\xE1");
    s.name = "Al";
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&s.name);
    EXPECT_EQ(raw[0], 2);
    EXPECT_EQ(raw[3], 0);
    EXPECT_EQ(raw[5], 0);
}

TEST(PStr, DamagedLengthByteReadsAtMostCapacity) {
    PStr<4> p;
    std::memset(reinterpret_cast<unsigned char*>(&p), 'x', sizeof p);  // length byte 'x' = 120 > 4
    EXPECT_EQ(p.str(), "xxxx");
}

}  // namespace
