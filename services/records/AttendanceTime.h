// Times of the attendance side. A time of day (an arrival, a shift's start)
// is held as hours.minutes (H.MM): 6.30 is 6:30, 22.45 is 22:45, 0 means no
// time was entered; worked and overtime hours are kept the same way, and
// the hours a shift should yield are decimal hours (7.50 is 7 h 30 min).
// Every reading of an H.MM value goes through TimeToMinutes: the stored
// 6-byte real of 7.30 is 7.2999..., so its minutes must be rounded, never
// cut.
#pragma once

namespace zido {

// H.MM as minutes: the value times 100 rounded to a whole HHMM, then
// HH * 60 + MM (a negative value gives negative minutes).
int TimeToMinutes(long double hm);
// Minutes as H.MM: the whole hours plus the remaining minutes / 100.
long double MinutesToTime(int minutes);
// Minutes as decimal hours.
long double MinutesToHours(int minutes);
// The minutes from time a to time b; when b is earlier than a the span
// runs over midnight (a night shift from 22.00 to 6.00 is 480 minutes).
int SpanMinutes(long double from, long double to);

}  // namespace zido
