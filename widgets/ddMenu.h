#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"
#include "platform/widgets/ControlArray.h"
#include "widgets/ddMenuItem.h"

#include <QWidget>
#include <cstdint>
#include <string>

class ShapeControl;

// A small drop-down panel of icon-and-caption rows (the control array
// "ddMenuItem1") on a face ("shpBack") with a 2-pixel shadow along its right
// and bottom edges ("shpShadow"). It is not a system menu: the host places
// it, shows it and hides it again; it does not hide itself after a click.
// The row under the pointer is highlighted in ActiveColor; a click on an
// enabled row raises ItemClick. Disabled rows raise nothing.
//
// Rows are indexed from 0; an index that names no row raises RunTimeError
// 340.
class ddMenu : public QWidget {
    Q_OBJECT

public:
    // server makes the grey copies of disabled rows' icons.
    explicit ddMenu(QWidget* parent = nullptr, core::ImageServer server = core::ImageServer());

    // The face's colour, given to every row.
    int32_t BackColor() const;
    void setBackColor(int32_t color);
    int32_t ActiveColor() const { return activeColor_; }
    void setActiveColor(int32_t color) { activeColor_ = color; }
    int32_t ShadowColor() const;
    void setShadowColor(int32_t color);

    // The number of rows. Setting it makes exactly that many rows (none for 0
    // or less), stacked, in the face's colour, with new rows captioned
    // "Item n", and sizes the panel around them.
    int16_t Items() const { return items_; }
    void setItems(int16_t count);

    bool ItemDisabled(int16_t index) const;
    void setItemDisabled(int16_t index, bool disabled);
    const platform::gui::Picture& ItemIcon(int16_t index) const;
    void setItemIcon(int16_t index, const platform::gui::Picture& icon);
    std::string ItemCaption(int16_t index) const;
    void setItemCaption(int16_t index, const std::string& caption);

    platform::gui::ControlArray<ddMenuItem>& ddMenuItem1() { return ddMenuItem1_; }
    const platform::gui::ControlArray<ddMenuItem>& ddMenuItem1() const { return ddMenuItem1_; }

signals:
    void ItemClick(int16_t& Index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void RebuildItems(int rows);
    void SizePanel();
    void connectRow(ddMenuItem& row, int index);
    void highlight(int index);
    void clickRow(int index);

    core::ImageServer server_;
    ShapeControl* shpShadow_;
    ShapeControl* shpBack_;
    platform::gui::ControlArray<ddMenuItem> ddMenuItem1_;
    int16_t items_ = 0;
    int32_t activeColor_ = 0;
    bool sizing_ = false; // stops the size handling re-entering itself
};
