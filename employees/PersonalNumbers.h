// Personal numbers of a series: a prefix of 0 to 4 characters followed by
// a zero-padded number, 5 characters in all (A0012, 00150). The next free
// number of a series is proposed from the keys of the employee file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// The prefix as typed: upper-cased, cut to 4 characters, every blank
// removed.
std::string SeriesPrefix(std::string_view typed);

// The number proposed for the series among the personal numbers of the
// file (of every record that is not deleted, in any order): the first
// number after the series' lowest one that no record has, in 5 - c digits
// behind the prefix; 1 in those digits when the series has no number yet
// (00001, K0001). Nothing when the series is full (no free number after its
// last one).
//
// The file is not assumed to be in key order: records appended by another
// station and deleted records (key "00000") that no sort has dropped yet
// stand anywhere, and a walk over a file taken to be sorted would propose
// a number that exists.
std::optional<std::string> ProposePersonalNumber(std::string_view prefix, const std::vector<std::string>& keys);

}  // namespace zido
