// A control that holds other controls (panels and forms). It owns them:
// windows add the controls they need and remove the ones they made for
// one use of the window.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/control.h"

namespace zido::forms {

class Container : public Control {
public:
    using Control::Control;
    ~Container() override;

    template <class T>
    T& Add(std::string name) {
        auto made = std::make_unique<T>(std::move(name));
        T& ref = *made;
        Adopt(std::move(made));
        return ref;
    }
    // Destroys a child (and its children). A control that is not a child
    // of this container is left alone.
    void Remove(Control& child);
    // The children in the order they were added.
    std::vector<Control*> Children() const;
    // The children from the bottom to the top of the pile: the controls
    // drawn straight on the container (labels, images) first, then those
    // with a window of their own, each in the order they were added. The
    // painter draws in this order and a click finds the topmost.
    std::vector<Control*> PaintOrder() const;
    // The first control of that name among the children and their
    // children, depth first.
    Control* FindControl(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindControl(name));
    }

protected:
    // Forms destroy their controls first thing in their destructor, while
    // they are still whole.
    void DestroyChildren();

private:
    void Adopt(std::unique_ptr<Control> child);

    std::vector<std::unique_ptr<Control>> children_;
};

}  // namespace zido::forms
