// A panel: a container with a colour and a caption in its middle.
#pragma once

#include <string>

#include "platform/forms/container.h"

namespace zido::forms {

class Panel : public Container {
public:
    explicit Panel(std::string name);

    std::string Caption() const { return Text(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }

protected:
    void Paint(Canvas& canvas) const override;
};

}  // namespace zido::forms
