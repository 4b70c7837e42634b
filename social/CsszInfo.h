// The information window on what to do with an XML file written for the
// social-security administration: open it in the form-filling program,
// check it, sign it and send it. Its two buttons open the administration's
// pages, whose addresses are kept in the program folder's key file of the
// public addresses ("mz8\PODANI.PAR", keys Info_CSSZ and Formulare_CSSZ).
#pragma once

#include <string_view>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"

namespace zido {

inline constexpr std::string_view kCsszInfoPageKey = "Info_CSSZ";
inline constexpr std::string_view kCsszFormsPageKey = "Formulare_CSSZ";

class Tfmz_cssz_info : public forms::Form {
public:
    Tfmz_cssz_info();

    forms::Memo& Memo1;
    forms::Button& Button1;  // opens the page of basic information
    forms::Button& Button2;  // opens the download page
};

Tfmz_cssz_info& fmz_cssz_info();

}  // namespace zido
