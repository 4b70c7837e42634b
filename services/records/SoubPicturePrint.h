// The page on which a record-file window prints the picture it shows.
#pragma once

#include <memory>
#include <string>

#include "platform/image/image.h"
#include "platform/print/print_job.h"
#include "services/common/printhelpers.h"

namespace zido {

// The station's margins of a picture print, in printer dots, from the key
// file "OF.PAR".
struct PictureMargins {
    int left = 0;
    int top = 0;
};

// The margins as the picture print has always read them: the left one from
// "Horni okraj", the top one from "Levy okraj" (the stations' "OF.PAR" files
// were set up for this reading). A missing or unreadable value is 0.
PictureMargins ReadPictureMargins();

// One page with the picture stretched from the left and top margins to its
// width and height in window units (100 to the inch) scaled to printer
// dots: right = width x sx, bottom = height x sy.
print::PrintJob PicturePrintJob(std::string title, const std::shared_ptr<const image::RgbImage>& picture,
                                const PrintScale& scale, PictureMargins margins);

}  // namespace zido
