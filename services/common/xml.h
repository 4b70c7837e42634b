// Helpers shared by the writers of the statutory XML files: a local time
// stamp with its UTC offset, a random identifier, a simple element, the
// escaping of text content and the Base64 form of an attached file.
//
// Texts stay in code page 1250; the files that use them declare
// "windows-1250".
#pragma once

#include <string>
#include <string_view>

#include "platform/os/clock.h"

namespace zido {

// The time now on the program's clock as 'YYYY-MM-DDTHH:MM:SS+HH:MM': the
// machine's civil time with the offset from UTC it really has then.
std::string XmlNowStamp();
// The stamp of a civil time with its offset ('-HH:MM' west of UTC).
std::string XmlStamp(const os::DateTime& time);
// The offset part of a stamp, "+01:00", "+00:00", "-05:30".
std::string XmlUtcOffset(int minutes);

// A random identifier in the version-4 form: 36 characters, lower-case hex
// digits and hyphens, '4' at position 15 and '8' at position 20.
std::string NewUuid();

// '<name>' + value without leading and trailing blanks and control
// characters + '</name>'. The value is not escaped.
std::string XmlElement(std::string_view name, std::string_view value);

// The text with '"', '<', '>', '&' and the typographic single quotes (bytes
// 91 and 92) written as entities; the plain apostrophe is copied.
std::string XmlEscape(std::string_view text);

// Writes the standard Base64 form of the input file (no line breaks) into
// the output file; both are program paths. The output appears whole or not
// at all: it is written beside under a temporary name and put in the
// output's place when complete. Returns the Windows error code of the first
// failure (a missing input gives 2), 0 when the output was written.
int Base64EncodeFile(std::string_view input, std::string_view output);

}  // namespace zido
