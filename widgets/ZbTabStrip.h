#pragma once

#include "platform/gui/PropertyBag.h"
#include "platform/widgets/ControlArray.h"
#include "widgets/Zbtab.h"

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <string>

// A line control of the strip: its end points in twips.
struct TabStripLine {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    int32_t BorderColor = 0;
    bool Visible = true;
};

// The row of page tabs: a control array "TabButton" of Zbtab, a base line
// "LineLine" under the tabs and the short line "lineBlank" that paints over
// the base line under the front tab, so that the front tab opens into the
// page below. The strip lays the tabs out (only after Show), widens the front
// tab, keeps at most one tab in the hover look, sizes its own height to just
// below the base line, and raises TabSelected whenever a tab is chosen by a
// click or by SelectedTab, also when it was in front already.
//
// Sizes are in twips. Tab 0 always exists; tabs loaded later stay hidden
// until the next Show.
class ZbTabStrip : public QWidget {
    Q_OBJECT

public:
    explicit ZbTabStrip(QWidget* parent = nullptr);

    // Shows every tab and lays them out for the first time.
    void Show();
    void Refresh();

    // The first tab in front, or -1. Setting it brings that tab to the front
    // (every tab goes to the back when the index names none) and raises
    // TabSelected with the index as given.
    int16_t SelectedTab() const;
    void setSelectedTab(int16_t index);

    // Setting it sets the strip's colour and every tab's (recolouring their
    // edge pictures); reading it gives tab 0's.
    int32_t BackColor() const;
    void setBackColor(int32_t color);

    // RunTimeError 340 for an index that names no tab.
    std::string Caption(int16_t index) const;
    void setCaption(int16_t index, const std::string& caption);

    // The font of every tab ("Tahoma" 8 at first). The widget's own QWidget
    // font is not used.
    const QFont& Font() const { return font_; }
    void setFont(const QFont& font);

    // The count of tabs wanted (the stored upper bound plus one). Setting a
    // different count loads or unloads tabs; a count below 1 keeps tab 0.
    int16_t Tabs() const { return static_cast<int16_t>(upperBound_ + 1); }
    void setTabs(int16_t count);

    double TabWidth() const { return tabWidth_; }
    void setTabWidth(double twips);
    // Reads the height of tab 0's window (before Show, the height it was
    // created with); the value last set is what the layout uses.
    double TabHeight() const;
    void setTabHeight(double twips);

    // Persistence: "Font", "Tabs" (the stored upper bound, one less than the
    // count), "TabWidth" and "TabHeight", read into their fields without
    // rebuilding (the next resize rebuilds); a refused value is skipped.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

    platform::gui::ControlArray<Zbtab>& TabButton() { return TabButton_; }
    const platform::gui::ControlArray<Zbtab>& TabButton() const { return TabButton_; }
    const TabStripLine& lineBlank() const { return lineBlank_; }
    const TabStripLine& LineLine() const { return LineLine_; }

signals:
    void TabSelected(int16_t& Index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ActivateTab(int16_t index);
    void ClearHoverExcept(int index);
    void RebuildTabs(int last);
    void LayoutTabs();
    void connectTab(Zbtab& tab, int index);
    void focusChanged(QWidget* old, QWidget* now);
    bool holds(const QWidget* widget) const;

    platform::gui::ControlArray<Zbtab> TabButton_;
    TabStripLine lineBlank_;
    TabStripLine LineLine_;
    int32_t backColor_;
    bool layingOut_ = false; // stops LayoutTabs re-entering itself
    int16_t selected_ = 0;
    int16_t upperBound_ = 0;
    double tabWidth_ = 1200;
    double tabHeight_ = 600;
    QFont font_;
    bool shown_ = false;
};
