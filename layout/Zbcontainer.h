#pragma once

#include "layout/LayoutFrame.h"

#include <QPointer>
#include <QRect>
#include <string>

// A plain box that holds controls and can stretch itself over the inner
// area of the widget that contains it (Elastic) and stretch every control
// it holds over its own inner area (ResizeContents).
//
// It follows sizes by events: its own size, the size and inner area of the
// widget that contains it, its host window leaving the minimised state and
// its being enabled each run the layout check, which arranges only when one
// of the areas it depends on differs from what it remembered.
class Zbcontainer : public ZblayoutFrame {
    Q_OBJECT

public:
    // Newly made container: Appearance 1, BorderStyle 1, button face, no key
    // preview; ResizeContents true, Elastic false; 5745 by 4755 twips.
    static const CommonProperties NewContainer;
    // Defaults for a saved container that lacks a value: 0, 0, button face,
    // key preview true; ResizeContents and Elastic false.
    static const CommonProperties SavedDefaults;

    explicit Zbcontainer(QWidget* parent = nullptr);

    bool Elastic() const { return elastic_; }
    // Stores the value, forgets the remembered areas and arranges again.
    void setElastic(bool value);
    bool ResizeContents() const { return resizeContents_; }
    // Stores the value; true sizes the contents at once.
    void setResizeContents(bool value);

    using ZblayoutFrame::RemoveControl;
    using ZblayoutFrame::UserControlNames;
    using ZblayoutFrame::UserControls;
    // As the frame's, then the layout check. Controls made here count as
    // contents but not as contained controls: a container holding only these
    // does not size them.
    QObject* AddControl(const std::string& progId, const std::string& name);
    // As the frame's, then the layout check.
    using ZblayoutFrame::AdoptControl;

    // The layout check.
    void Refresh() override;

    // Persistence: "ResizeContents", "Elastic", "Appearance", "BorderStyle",
    // "BackColor", "KeyPreview".
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

protected:
    void FirstTimeSetUp() override;
    void Resized() override;
    void ContentAdopted() override;
    void applyAppearance(int32_t appearance, int32_t borderStyle) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Arranges when the host is not minimised, the container is enabled and
    // set up, no arrangement is running and an area changed.
    void LayoutCheck();
    // Every positionable control inside covers the inner area, when
    // ResizeContents is true and the host placed at least one control here.
    void SizeContents();
    bool HoldsContainedControl() const;
    void ForgetAreas();
    void WatchOuterContainer();

    bool elastic_ = false;
    bool resizeContents_ = true;
    bool busy_ = false;
    // The inner areas (pixels) of the widget containing the container and
    // of the container, as the last arrangement left them; both empty when
    // forgotten.
    QRect rememberedOuter_;
    QRect rememberedInner_;
    QPointer<QWidget> watchedOuter_;
    QPointer<QWidget> watchedWindow_;
    QList<QPointer<QObject>> added_; // made by AddControl
};
