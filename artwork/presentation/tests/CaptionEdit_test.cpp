// The caption's editor on the Presentation page: it keeps its painting
// until what it shows changes, and shows what a line edit shows; a caption
// longer than it holds is shown locked and kept whole.
#include "artwork/presentation/CaptionEdit.h"
#include "artwork/presentation/model/PresentationDocument.h"
#include "artwork/presentation/tests/PresentationFixture.h"
#include "core/model/clsMemMan.h"
#include "testsupport/LineEditEdits.h"
#include "testsupport/TempDir.h"

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using presentationtest::PresentationTest;
using testsupport::control;

namespace {

QString longCaption(int characters) {
    const QString words = QStringLiteral("Tiles of the harbour at dusk, boats and gulls over grey water. ");
    QString text;
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

CaptionEdit& captionOf(Presentation& page) {
    auto* caption = qobject_cast<CaptionEdit*>(&control<QLineEdit>(page, "txtCaption"));
    if (!caption)
        throw std::logic_error("the caption's editor keeps no painting");
    return *caption;
}

// The control's pixels on its window's surface once the window repainted.
QImage onWindow(QWidget& control) {
    QWidget& window = *control.window();
    window.repaint();
    const auto* surface = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    if (!surface)
        throw std::logic_error("the window paints on no image");
    return surface->copy(QRect(control.mapTo(&window, QPoint()), control.size()));
}

} // namespace

TEST_F(PresentationTest, CaptionIsPaintedAfreshOnlyWhenWhatItShowsChanged) {
    makePage();
    CaptionEdit& caption = captionOf(*page);
    caption.setText(longCaption(30000));
    page->show();
    QCoreApplication::processEvents();
    page->repaint();
    int painted = caption.FreshPaintings();
    ASSERT_GE(painted, 1);
    page->repaint();
    page->repaint();
    EXPECT_EQ(caption.FreshPaintings(), painted) << "the window repainted with nothing changed";

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"text", [&] { caption.setText(longCaption(29000)); }},
        {"cursor", [&] { caption.setCursorPosition(0); }},
        {"selection", [&] { caption.setSelection(2, 7); }},
        {"size", [&] { caption.resize(caption.width() - 20, caption.height()); }},
        {"colour scheme", [&] { page->SetBackColor(0x80C0FF); }},
        {"font", [&] {
             QFont bold = caption.font();
             bold.setBold(true);
             caption.setFont(bold);
         }},
        {"disabled", [&] { caption.setEnabled(false); }},
        {"read-only", [&] { caption.setReadOnly(true); }},
        {"alignment", [&] { caption.setAlignment(Qt::AlignRight); }},
    };
    for (const auto& c : changes) {
        c.make();
        page->repaint();
        EXPECT_GT(caption.FreshPaintings(), painted) << c.change;
        painted = caption.FreshPaintings();
        page->repaint();
        EXPECT_EQ(caption.FreshPaintings(), painted) << c.change << ", repainted again";
    }
}

TEST_F(PresentationTest, CaptionShowsWhatALineEditShows) {
    makePage();
    page->SetBackColor(0xE0C0A0);
    CaptionEdit& caption = captionOf(*page);
    // A plain line edit told the same, in the same place of the frame below,
    // which the page colours alike (over the font list, hidden).
    control<QComboBox>(*page, "cmbFont").hide();
    auto* plain = new QLineEdit(&control<QGroupBox>(*page, "frFont"));
    plain->setGeometry(caption.geometry());
    page->show();
    QCoreApplication::processEvents();
    // Both have had the focus and lost it alike.
    for (QWidget* edit : {static_cast<QWidget*>(plain), static_cast<QWidget*>(&caption)}) {
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    const struct {
        const char* state;
        std::function<void(QLineEdit&)> make;
    } states[] = {
        {"a short caption", [](QLineEdit& edit) { edit.setText(QStringLiteral("Harbour at dusk")); }},
        {"a long caption, the cursor at its end", [](QLineEdit& edit) { edit.setText(longCaption(30000)); }},
        {"a long caption, a selection at its start",
         [](QLineEdit& edit) {
             edit.setCursorPosition(0);
             edit.setSelection(4, 12);
         }},
        {"disabled", [](QLineEdit& edit) { edit.setEnabled(false); }},
        {"empty", [](QLineEdit& edit) {
             edit.setEnabled(true);
             edit.clear();
         }},
        {"another colour scheme, a caption", [&](QLineEdit& edit) {
             page->SetBackColor(0x60A040);
             edit.setText(QStringLiteral("Gulls"));
         }},
    };
    for (const auto& s : states) {
        s.make(caption);
        s.make(*plain);
        QCoreApplication::processEvents();
        // (With the focus the editor paints as a line edit does, each time.)
        control<QCheckBox>(*page, "chkBold").setFocus();
        // Twice: painted afresh, then from what it kept.
        for (int time = 1; time <= 2; ++time)
            EXPECT_EQ(onWindow(caption), onWindow(*plain)) << s.state << ", painting " << time;
    }
}

TEST_F(PresentationTest, CaptionLongerThanItsBoxIsShownLockedAndKeptWholeThroughEveryEdit) {
    testsupport::TempDir folder;
    // Beyond the 32,767 characters a line edit holds, ending in letters of
    // two bytes each.
    const std::string whole = longCaption(40000).toStdString() + "\u00e9t\u00e9";
    const auto writeWithCaption = [&](const std::string& name, const std::string& caption) {
        artwork::PresentationValues values;
        values.caption = caption;
        const std::string path = folder.file(name);
        EXPECT_TRUE(artwork::PresentationStore(values, core::Date{45000}).Cache(path));
        return path;
    };
    const std::string longPath = writeWithCaption("Long.vjPres", whole);
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    for (const testsupport::LineEditEdit& e : testsupport::userEditsOfALineEdit()) {
        makePage();
        page->Initialize();
        ASSERT_TRUE(page->OpenPresentation(longPath));
        QLineEdit& box = control<QLineEdit>(*page, "txtCaption");
        box.setFocus();
        e.make(box);
        const std::string& kept = page->Model().Settings().caption;
        EXPECT_TRUE(kept == whole) << e.name << ": " << kept.size() << " bytes kept"; // (not printed whole)
        EXPECT_FALSE(page->Dirty()) << e.name;
        EXPECT_TRUE(box.isReadOnly()) << e.name;
        EXPECT_TRUE(box.text() == longCaption(box.maxLength())) << e.name << ": its beginning";
        EXPECT_TRUE(box.toolTip().contains(QStringLiteral("40,003 characters"))) << box.toolTip().toStdString();
    }
    const std::string savedAgain = folder.file("Again.vjPres");
    ASSERT_TRUE(page->SavePresentation(savedAgain));
    makePage();
    page->Initialize();
    ASSERT_TRUE(page->OpenPresentation(savedAgain));
    EXPECT_TRUE(page->Model().Settings().caption == whole) << "saved whole";

    // A short caption unlocks the box, which edits it as before.
    ASSERT_TRUE(page->OpenPresentation(writeWithCaption("Short.vjPres", "Harbour")));
    QLineEdit& box = control<QLineEdit>(*page, "txtCaption");
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_EQ(box.toolTip(), "Give your presentation this caption");
    box.setFocus();
    box.end(false);
    QTest::keyClicks(&box, " at dusk");
    EXPECT_EQ(page->Model().Settings().caption, "Harbour at dusk");
    // A paste longer than the room left is cut to it; what was there stays.
    QApplication::clipboard()->setText(QString(40000, QLatin1Char('p')));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    const std::string& pasted = page->Model().Settings().caption;
    EXPECT_EQ(pasted.size(), static_cast<size_t>(box.maxLength()));
    EXPECT_EQ(pasted.substr(0, 16), "Harbour at duskp");
}
