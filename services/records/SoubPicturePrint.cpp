// The page of a record picture's print.
#include "services/records/SoubPicturePrint.h"

#include <cmath>
#include <utility>

#include "services/common/keyfiles.h"
#include "services/common/numbers.h"

namespace zido {

PictureMargins ReadPictureMargins() {
    return {StrToIntLoose(ParGet("OF.PAR", "Horni okraj")), StrToIntLoose(ParGet("OF.PAR", "Levy okraj"))};
}

print::PrintJob PicturePrintJob(std::string title, const std::shared_ptr<const image::RgbImage>& picture,
                                const PrintScale& scale, PictureMargins margins) {
    print::PrintJob job(std::move(title), print::PageSetup{scale.dpiX, scale.dpiY, print::Orientation::Portrait});
    if (!picture) return job;
    const int right = static_cast<int>(std::trunc(static_cast<long double>(picture->width) * scale.sx));
    const int bottom = static_cast<int>(std::trunc(static_cast<long double>(picture->height) * scale.sy));
    // Each margin where it belongs: the left one moves the picture across,
    // the top one down.
    DrawBitmapStretched(job, margins.left, margins.top, right, bottom, picture);
    return job;
}

}  // namespace zido
