#pragma once

#include <QLabel>
#include <string>

// A label that works as a link: it reports clicks and the pointer moving
// over it, and shows an underline that its host sets. Its tag names the
// action.
class ActionLabel : public QLabel {
    Q_OBJECT

public:
    ActionLabel(const QString& text, std::string tag, QWidget* parent = nullptr);

    const std::string& Tag() const { return tag_; }
    bool Underlined() const { return font().underline(); }
    void setUnderlined(bool underlined);

signals:
    void Click();
    void PointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::string tag_;
};
