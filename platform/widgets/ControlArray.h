#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::gui {

// The index of a control-array member, or nothing for a control that belongs
// to no array (reading the index of such a control "fails").
std::optional<int> controlArrayIndex(const QObject& control);

namespace detail {
void makeMember(QWidget& widget, const QString& name, int index);
[[noreturn]] void raiseNoSuchMember(int index);
[[noreturn]] void raiseAlreadyLoaded();
[[noreturn]] void raiseUnloadOfPlacedMember();
} // namespace detail

// A control array: widgets of one kind that share one name (their
// objectName) and are told apart by an index. The host places its first
// members with Place (what a designer would have placed); Load makes a further
// member as the platform's load does: a copy of the lowest member made by the
// factory (which copies what settings it wants), in the lowest member's
// container, at its place and size, hidden until the host shows it. Unload
// takes a loaded member away at once (it leaves its container immediately and
// is deleted when control returns to the event loop, so a member may unload
// itself from its own event). Members deleted with their container drop out.
template <typename W>
class ControlArray {
public:
    using Factory = std::function<W*(QWidget* container, const W& lowest)>;

    ControlArray(QString name, Factory make) : name_(std::move(name)), make_(std::move(make)) {}

    const QString& name() const { return name_; }

    // Makes widget member index; an index already in use is refused (360).
    W& Place(int index, W* widget) {
        if (IsLoaded(index))
            detail::raiseAlreadyLoaded();
        detail::makeMember(*widget, name_, index);
        members_[index] = {widget, true};
        return *widget;
    }

    // Loads member index as a copy of the lowest member; 360 when it is loaded
    // already, 340 when the array has no member to copy.
    W& Load(int index) {
        if (IsLoaded(index))
            detail::raiseAlreadyLoaded();
        const W& lowest = (*this)(LBound());
        W* widget = make_(lowest.parentWidget(), lowest);
        widget->setParent(lowest.parentWidget());
        widget->setGeometry(lowest.geometry());
        widget->hide();
        detail::makeMember(*widget, name_, index);
        members_[index] = {widget, false};
        return *widget;
    }

    // Unloads a loaded member; 340 when it does not exist, 362 for a member
    // the host placed.
    void Unload(int index) {
        W& widget = (*this)(index);
        if (members_[index].placed)
            detail::raiseUnloadOfPlacedMember();
        members_.erase(index);
        widget.hide();
        // Out of its container at once, it waits for its deletion hidden and
        // nameless in the container's window rather than out of it: a widget
        // that leaves its window has the window's whole focus chain searched,
        // thousands of controls on a large document's page.
        widget.setObjectName(QString());
        QWidget* window = widget.window();
        widget.setParent(window != &widget && window != widget.parentWidget() ? window : nullptr);
        widget.deleteLater();
    }

    // Unloads a loaded member as Unload does and numbers every member above
    // it one lower, closing the gap: a host that keeps its members in index
    // order takes one away without setting all the later ones anew.
    void UnloadClosingGap(int index) {
        Unload(index);
        std::map<int, Member> above;
        for (auto next = members_.upper_bound(index); next != members_.end();) {
            auto member = members_.extract(next++);
            --member.key();
            if (W* widget = member.mapped().widget.data())
                detail::makeMember(*widget, name_, member.key());
            above.insert(std::move(member));
        }
        members_.merge(above);
    }

    // Member index; 340 when it does not exist.
    W& operator()(int index) const {
        W* widget = at(index);
        if (!widget)
            detail::raiseNoSuchMember(index);
        return *widget;
    }

    // Member index, or nullptr.
    W* at(int index) const {
        const auto found = members_.find(index);
        return found == members_.end() ? nullptr : found->second.widget.data();
    }

    bool IsLoaded(int index) const { return at(index) != nullptr; }

    // Indexes of the existing members, ascending.
    std::vector<int> Indexes() const {
        std::vector<int> result;
        for (const auto& [index, member] : members_)
            if (member.widget)
                result.push_back(index);
        return result;
    }

    int Count() const {
        return static_cast<int>(
            std::count_if(members_.begin(), members_.end(), [](const auto& entry) { return entry.second.widget; }));
    }
    // Lowest and highest index; 340 on an empty array. Both look only as far
    // as the first member that still exists, so loading member after member
    // (each a copy of the lowest) stays linear in their number.
    int LBound() const { return bound(members_.begin(), members_.end()); }
    int UBound() const { return bound(members_.rbegin(), members_.rend()); }

private:
    struct Member {
        QPointer<W> widget;
        bool placed = false;
    };

    template <typename Iterator>
    static int bound(Iterator from, Iterator to) {
        const auto found = std::find_if(from, to, [](const auto& entry) { return entry.second.widget; });
        if (found == to)
            detail::raiseNoSuchMember(0);
        return found->first;
    }

    QString name_;
    Factory make_;
    std::map<int, Member> members_;
};

} // namespace platform::gui
