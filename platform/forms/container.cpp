/*
 * Owns child controls and gives out plain pointers to them, which hold only until the child is
 * removed or the container destroyed. Adding a child sets its parent link, which the upward
 * searches for the form, colour and font follow.
 */
#include "platform/forms/container.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace zido::forms {

Container::~Container() { DestroyChildren(); }

void Container::DestroyChildren() {
    // Children go last to first, as they were stacked.
    while (!children_.empty()) children_.pop_back();
}

void Container::Adopt(std::unique_ptr<Control> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Container::Remove(Control& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children_.end()) return;
    // The form hears of it while the child is still whole and linked to its parent.
    if (Form* f = OwnerForm()) f->ControlGone(child);
    // Holding the child here takes it out of the list before its destructor runs at the end of
    // this method.
    std::unique_ptr<Control> gone = std::move(*it);
    children_.erase(it);
}

std::vector<Control*> Container::Children() const {
    std::vector<Control*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

std::vector<Control*> Container::PaintOrder() const {
    std::vector<Control*> out = Children();
    // Button A, label B, edit C, label D come out as B, D, A, C.
    std::stable_partition(out.begin(), out.end(), [](const Control* c) { return c->DrawnOnParent(); });
    return out;
}

Control* Container::FindControl(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->Name() == name) return c.get();
        if (auto* box = dynamic_cast<const Container*>(c.get()))
            if (Control* found = box->FindControl(name)) return found;
    }
    return nullptr;
}

}  // namespace zido::forms
