/*
 * Checks which events the picture box raises, in which order, and what a host's answers change.
 * SpyHost connects to the box's signals and turns each one into a short text such as
 * "MouseDown(1,30,60)". The tests drive the child widgets with simulated input or call the box
 * directly, then compare the recorded texts with an expected list. Taking the list empties it, so
 * a comparison covers what happened since the one before. Tests that depend on the focus first
 * make the host the active window.
 */
#include "PictureBoxFixture.h"

#include "testsupport/GiveUp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <sstream>

using pictureboxtest::PictureBoxTest;
using pictureboxtest::twoColourPicture;

namespace {

// A host that records the picture box's events in order and answers their
// Cancel as told.
class SpyHost {
public:
    // The lambdas hold this, but the connections end with the box and not with the spy, so the spy
    // has to outlive the box. It does here: TearDown deletes the host and its box while the test
    // object still owns the spy.
    explicit SpyHost(ZbpictureBox& box) {
        // A direct connection runs the handler inside the emit, so what it writes to cancel or
        // effect is there when the box reads its variable after the signal.
        const auto direct = Qt::DirectConnection;
        QObject::connect(
            &box, &ZbpictureBox::Click, &box, [this] { record("Click"); }, direct);
        QObject::connect(
            &box, &ZbpictureBox::DblClick, &box, [this] { record("DblClick"); }, direct);
        QObject::connect(
            &box, &ZbpictureBox::KeyDown, &box,
            [this](int16_t& code, int16_t& shift) { record("KeyDown(" + text(code) + "," + text(shift) + ")"); },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::KeyPress, &box, [this](int16_t& ascii) { record("KeyPress(" + text(ascii) + ")"); },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::KeyUp, &box, [this](int16_t& code, int16_t&) { record("KeyUp(" + text(code) + ")"); },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::MouseDown, &box,
            [this, &box](int16_t& button, int16_t&, float& x, float& y) {
                // Sampled while the handler runs; after the click it would no longer show whether
                // the highlight came before or after MouseDown.
                selectedAtMouseDown = box.PictureSelected();
                record("MouseDown(" + text(button) + "," + text(x) + "," + text(y) + ")");
            },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::MouseUp, &box,
            [this](int16_t& button, int16_t&, float&, float&) { record("MouseUp(" + text(button) + ")"); }, direct);
        QObject::connect(
            &box, &ZbpictureBox::Delete, &box, [this](int16_t shift) { record("Delete(" + text(shift) + ")"); },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::SelectionChanged, &box,
            [this](int32_t value, bool& cancel) {
                record("SelectionChanged(" + text(value) + ")");
                cancel = cancelSelection;
            },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::EditCaptionStart, &box,
            [this](bool& cancel) {
                record("EditCaptionStart");
                cancel = cancelStart;
            },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::EditCaptionEnd, &box,
            [this, &box](bool& cancel) {
                // The caption is read during the event, so the recorded text shows that the box
                // already holds the new caption when it asks the host.
                record("EditCaptionEnd(" + box.Caption() + ")");
                cancel = cancelEnd;
            },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::OLEDragOver, &box,
            [this](imaging::DataObject& data, int32_t& effect, int16_t&, int16_t&, float&, float&, int16_t& state) {
                record("OLEDragOver(" + data.GetData(imaging::DataObject::Text).toString().toStdString() + "," +
                       text(state) + ")");
                // Answers both drag signals with the same setting; a test that wants different
                // answers changes dropEffect between the two.
                effect = dropEffect;
            },
            direct);
        QObject::connect(
            &box, &ZbpictureBox::OLEDragDrop, &box,
            [this](imaging::DataObject& data, int32_t& effect, int16_t&, int16_t&, float&, float&) {
                record("OLEDragDrop(" + data.GetData(imaging::DataObject::Text).toString().toStdString() + ")");
                effect = dropEffect;
            },
            direct);
    }

    // The events so far, then forgotten.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    bool cancelStart = false;
    bool cancelEnd = false;
    bool cancelSelection = false;
    // The effect the host answers with: the drop test shows 1 arriving as a copy and 0 as a
    // refusal.
    int32_t dropEffect = 1;
    bool selectedAtMouseDown = false;

private:
    // A stream prints an int16_t as a number and a whole float without decimals, so 30.0f becomes
    // "30"; std::to_string would give "30.000000" and break the expected texts.
    template <typename T>
    static std::string text(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    void record(std::string event) { events.push_back(std::move(event)); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Adds to the base fixture a second widget that can take the focus and a spy on the box. The
// helpers read the caption's state from its widget: read-only or not, its Tag property and its
// palette.
class PictureBoxEventsTest : public PictureBoxTest {
protected:
    void SetUp() override {
        // Has to come first, since it creates the host and the box used below.
        PictureBoxTest::SetUp();
        other = new QLineEdit(host.get());
        other->move(400, 400);
        other->show();
        box->setPicture(twoColourPicture(10, 10));
        // Connected after the picture is set, so that whatever setPicture raises stays out of the
        // recorded events.
        spy = std::make_unique<SpyHost>(*box);
    }

    // An editable control with a shown caption, active for typing.
    void editableCaption(const std::string& caption) {
        box->setShowCaption(true);
        box->setEditable(true);
        box->setCaption(caption);
        // A widget has the focus only while its window is active, so the tests that check
        // hasFocus() or rely on losing it need this.
        activate();
    }
    // A text edit is a scroll area: its mouse input arrives at the viewport, so the click is sent
    // there and not to the edit itself.
    void clickCaption() { QTest::mouseClick(txtCaption().viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }
    bool editing() const { return !txtCaption().isReadOnly(); }
    // The box sets this to "EDIT" once the caption is marked; it is empty while the caption is
    // idle.
    QString tag() const { return txtCaption().property("Tag").toString(); }
    QColor captionBack() const { return txtCaption().palette().color(QPalette::Base); }
    static QColor system(QPalette::ColorRole role) { return QApplication::palette().color(QPalette::Active, role); }

    QLineEdit* other = nullptr;
    std::unique_ptr<SpyHost> spy;
};

} // namespace

TEST_F(PictureBoxEventsTest, AClickHighlightsThePictureBeforeMouseDownAndLosingTheFocusClearsIt) {
    box->setShowClicked(true);
    activate();
    QTest::mouseClick(&picMain(), Qt::LeftButton, {}, QPoint(2, 4));
    // The point (2, 4) is in pixels and the event in twips: at 15 twips per pixel that makes 30
    // and 60.
    EXPECT_EQ(spy->take(), (Events{"MouseDown(1,30,60)", "MouseUp(1)", "Click"}));
    EXPECT_TRUE(spy->selectedAtMouseDown) << "highlighted before the host's MouseDown";
    EXPECT_TRUE(box->PictureSelected());
    // Two pixels in from the left edge lies beside the picture, where the highlight shows; the
    // picture itself is red and blue.
    EXPECT_EQ(box->grab().toImage().pixel(2, 70), system(QPalette::Highlight).rgb());

    other->setFocus();
    EXPECT_FALSE(box->PictureSelected());
    EXPECT_EQ(box->grab().toImage().pixel(2, 70), qRgb(255, 255, 255));
}

TEST_F(PictureBoxEventsTest, ADoubleClickRaisesDblClickAndNoSecondClick) {
    activate();
    // What the platform delivers for a double click: the second press comes
    // before the double click.
    QTest::mouseClick(&picMain(), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mousePress(&picMain(), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseDClick(&picMain(), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(&picMain(), Qt::LeftButton, {}, QPoint(1, 1));
    // The second press adds a MouseDown and the last release a MouseUp, but no Click follows the
    // DblClick. Pixel (1, 1) is 15 twips each way.
    EXPECT_EQ(spy->take(),
              (Events{"MouseDown(1,15,15)", "MouseUp(1)", "Click", "MouseDown(1,15,15)", "DblClick", "MouseUp(1)"}));
}

TEST_F(PictureBoxEventsTest, PaintIsRaisedOnlyWhileEnabled) {
    // A window not yet exposed is not painted, so the count starts after the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), testsupport::GiveUpMs));
    int paints = 0;
    QObject::connect(
        box, &ZbpictureBox::Paint, box, [&] { ++paints; }, Qt::DirectConnection);
    // repaint() paints at once, where update() would merely schedule it, so the count can be
    // checked on the next line.
    box->repaint();
    EXPECT_EQ(paints, 1);
    box->setEnabled(false);
    box->repaint();
    EXPECT_EQ(paints, 1);
}

TEST_F(PictureBoxEventsTest, PictureSelectedStaysFalseWithoutShowClicked) {
    box->setPictureSelected(true);
    EXPECT_FALSE(box->PictureSelected());
    box->setShowClicked(true);
    box->setPictureSelected(true);
    EXPECT_TRUE(box->PictureSelected());
    // Switching ShowClicked off also drops a highlight that is already set.
    box->setShowClicked(false);
    EXPECT_FALSE(box->PictureSelected());
}

TEST_F(PictureBoxEventsTest, KeysOnThePictureArea) {
    activate();
    picMain().setFocus();
    QTest::keyClick(&picMain(), Qt::Key_A);
    // KeyDown and KeyUp carry the key's code, 65 for A, while KeyPress carries the character
    // typed: 97, a small a.
    EXPECT_EQ(spy->take(), (Events{"KeyDown(65,0)", "KeyPress(97)", "KeyUp(65)"}));

    QTest::keyClick(&picMain(), Qt::Key_Delete, Qt::ShiftModifier);
    // Shift is a key press of its own here, so 16 goes down first and up last around the 46 of the
    // Delete key. Delete types no character, hence no KeyPress.
    EXPECT_EQ(spy->take(), (Events{"KeyDown(16,1)", "KeyDown(46,1)", "KeyUp(46)", "KeyUp(16)"}))
        << "not deleteable: no Delete";
    box->setDeleteable(true);
    QTest::keyClick(&picMain(), Qt::Key_Delete, Qt::ShiftModifier);
    // Delete is raised ahead of the KeyDown for the same key, with the shift state as its
    // argument.
    EXPECT_EQ(spy->take(), (Events{"KeyDown(16,1)", "Delete(1)", "KeyDown(46,1)", "KeyUp(46)", "KeyUp(16)"}));
}

TEST_F(PictureBoxEventsTest, ACancelledEditCaptionStartLeavesTheCaptionIdle) {
    editableCaption("Harbour");
    spy->cancelStart = true;
    clickCaption();
    // Click is raised before the host is asked, so a cancelled start does not take it back.
    EXPECT_EQ(spy->take(), (Events{"Click", "EditCaptionStart"}));
    EXPECT_TRUE(tag().isEmpty());
    EXPECT_FALSE(editing());
}

TEST_F(PictureBoxEventsTest, TheFirstClickMarksTheCaptionAndTheSecondOpensItWithAllTextSelected) {
    box->setShowClicked(true);
    editableCaption("Harbour");
    const int idleHeight = txtCaption().height();
    clickCaption();
    EXPECT_EQ(spy->take(), (Events{"Click", "EditCaptionStart"}));
    EXPECT_EQ(tag(), "EDIT");
    EXPECT_FALSE(editing()) << "marked, still read-only";
    EXPECT_EQ(captionBack(), system(QPalette::Highlight));
    // The marked caption has room for two lines plus 4 pixels: an idle height of 16 would become
    // 36.
    EXPECT_EQ(txtCaption().height(), idleHeight * 2 + 4);
    EXPECT_TRUE(box->PictureSelected());

    clickCaption();
    // The host was asked when the caption was marked; opening it with the second click does not
    // ask again.
    EXPECT_EQ(spy->take(), (Events{"Click"}));
    EXPECT_TRUE(editing());
    EXPECT_EQ(txtCaption().textCursor().selectedText(), QStringLiteral("Harbour"));
    EXPECT_EQ(captionBack(), system(QPalette::Base));
    EXPECT_EQ(txtCaption().frameShape(), QFrame::Box);
}

TEST_F(PictureBoxEventsTest, EnterEndsTheEditThenClicksAndAHostMayKeepItOpen) {
    editableCaption("Harbour");
    box->EditCaption();
    EXPECT_TRUE(editing());
    EXPECT_TRUE(txtCaption().hasFocus());
    // Opening the edit selects the whole text, so typing replaces "Harbour" instead of adding to
    // it.
    QTest::keyClicks(&txtCaption(), "Bay");
    spy->cancelEnd = true;
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    // The list goes back to the start of the test: EditCaption() called by the program raised
    // neither Click nor EditCaptionStart. The Click after Enter comes even though the host
    // cancelled the end.
    EXPECT_EQ(spy->take(), (Events{"EditCaptionEnd(Bay)", "Click"}));
    EXPECT_TRUE(editing()) << "the host cancelled: still open";
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Bay")) << "Enter never reaches the text";
    // Cancelling keeps the edit open but does not undo the caption, which was taken over before
    // the event.
    EXPECT_EQ(box->Caption(), "Bay");
    EXPECT_TRUE(txtCaption().hasFocus());

    spy->cancelEnd = false;
    QTest::keyClick(&txtCaption(), Qt::Key_End); // the text given back put the cursor at its start
    QTest::keyClicks(&txtCaption(), " view");
    QTest::keyClick(&txtCaption(), Qt::Key_Enter);
    EXPECT_EQ(spy->take(), (Events{"EditCaptionEnd(Bay view)", "Click"}));
    EXPECT_FALSE(editing());
    EXPECT_TRUE(tag().isEmpty());
    EXPECT_EQ(captionBack(), QColor(Qt::white));
    EXPECT_EQ(txtCaption().frameShape(), QFrame::NoFrame);
    EXPECT_EQ(box->Caption(), "Bay view");
}

TEST_F(PictureBoxEventsTest, EscapePutsBackTheCaptionTheEditBeganWith) {
    editableCaption("Harbour");
    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "Bay");
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Harbour"));
    EXPECT_TRUE(editing()) << "the edit goes on";
    // Escape inside the caption raises no event for the host, unlike Escape on the picture area.
    EXPECT_TRUE(spy->take().empty());

    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    spy->take();
    // The edit has ended by now, so this Escape has nothing to put back and must not touch the
    // text.
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Harbour")) << "outside an edit the box keeps its text";
}

// Escape is the box's to report and the window's to act on: a dialog
// cancels on it wherever the focus is.
TEST_F(PictureBoxEventsTest, EscapeIsReportedAndGoesOnToTheWindow) {
    // Counts the Escape presses that reach the host. It overrides a virtual function and has no
    // signals of its own, so it needs no Q_OBJECT.
    struct EscapesSeen : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++count;
            // Returning false lets the event go on to the host as if no filter were there.
            return false;
        }
        int count = 0;
    } window;
    // Qt drops a filter when the filter object is destroyed, so the local object may end before
    // the host does.
    host->installEventFilter(&window);
    editableCaption("Harbour");
    picMain().setFocus();
    QTest::keyClick(&picMain(), Qt::Key_Escape);
    EXPECT_EQ(spy->take(), (Events{"KeyDown(27,0)", "KeyPress(27)", "KeyUp(27)"}));
    EXPECT_EQ(window.count, 1);

    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "Bay");
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    EXPECT_EQ(txtCaption().text(), QStringLiteral("Harbour"));
    // CaptionBox handles Escape itself but then ignores the event, which makes Qt offer it to the
    // parent widgets; without that the count would stay at 1.
    EXPECT_EQ(window.count, 2);
}

// A box that takes 64 characters edits a caption that is longer (only a
// document brings one) as its beginning, which it can hold: the caption
// stays whole unless that text is changed, and then becomes what was typed.
TEST_F(PictureBoxEventsTest, ALongerCaptionThanTheBoxTakesIsEditedAsItsBeginningAndKeptWhole) {
    std::string longCaption;
    while (longCaption.size() < 100'000)
        longCaption += "Harbour at dusk, boats and gulls over the grey water ";
    std::vector<std::string> warnings;
    // A message handler is a plain function pointer, so its lambda cannot capture; this static
    // pointer leads it to the local list.
    static std::vector<std::string>* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { seen->push_back(text.toStdString()); });
    box->setMaxCaptionLength(64);
    editableCaption(longCaption);
    const std::string beginning = longCaption.substr(0, 64);
    const auto shown = [this] { return txtCaption().text().toStdString(); };

    box->EditCaption();
    EXPECT_EQ(shown(), beginning);
    EXPECT_EQ(txtCaption().textCursor().selectedText().toStdString(), beginning)
        << "all of it selected, as for any caption";
    // End drops the selection first; otherwise the x would replace the whole text and fit easily.
    QTest::keyClick(&txtCaption(), Qt::Key_End);
    QTest::keyClicks(&txtCaption(), "x");
    // The x makes 65 characters, one more than the limit of 64, and limitLength cuts the one just
    // added.
    EXPECT_EQ(shown(), beginning) << "the box is full";
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    EXPECT_EQ(box->Caption(), longCaption) << "unchanged: the caption stays whole";
    // The event reports the whole caption, although the box showed its first 64 characters.
    EXPECT_EQ(spy->take(), (Events{"EditCaptionEnd(" + longCaption + ")", "Click"}));

    // A host that refuses a changed caption, then Escape: the caption the
    // edit began with comes back whole.
    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "Bay");
    spy->cancelEnd = true;
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    EXPECT_EQ(box->Caption(), "Bay");
    // Has to be reset before the next Enter, or the edit would stay open.
    spy->cancelEnd = false;
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    // Escape went back past the refused "Bay" to the caption the edit began with, including the
    // part the box could not show.
    EXPECT_EQ(box->Caption(), longCaption);
    spy->take();

    box->EditCaption();
    QTest::keyClick(&txtCaption(), Qt::Key_End);
    QTest::keyClick(&txtCaption(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), beginning.substr(0, 63));
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    EXPECT_EQ(shown(), beginning) << "Escape puts back what the edit began with";
    // Text put back by Escape leaves the cursor at its start with nothing selected, so typing now
    // would insert rather than replace.
    txtCaption().selectAll();
    QTest::keyClicks(&txtCaption(), "Rose");
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    EXPECT_EQ(box->Caption(), "Rose") << "a changed text is the caption";

    // The beginning ends before a character of two UTF-16 units that the
    // box cannot hold whole; a box without a limit holds any caption.
    box->setCaption(std::string(63, 'a') + "\xF0\x9F\x8C\x8A" + "b");
    box->EditCaption();
    // The 63 letters leave room for one more unit, but the next character needs two, so the text
    // stops at 63 and not at the limit of 64.
    EXPECT_EQ(shown(), std::string(63, 'a')) << "no half character";
    QTest::keyClick(&txtCaption(), Qt::Key_Escape);
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    box->setMaxCaptionLength(0);
    box->setCaption("Sunset over the bay");
    box->EditCaption();
    EXPECT_EQ(shown(), "Sunset over the bay");
    // The handler writes through a pointer to a local of this test, so the former handler has to
    // be back before the test returns.
    qInstallMessageHandler(before);
    // Qt reports a cursor position outside the text by a mere warning, which the text comparisons
    // above could miss. front() is evaluated just when the check fails, so an empty list does no
    // harm.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PictureBoxEventsTest, AnEditBegunOnAnEmptyCaptionEnds) {
    editableCaption("");
    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "New");
    QTest::keyClick(&txtCaption(), Qt::Key_Return);
    EXPECT_EQ(spy->take(), (Events{"EditCaptionEnd(New)", "Click"}));
    EXPECT_FALSE(editing());
    EXPECT_EQ(box->Caption(), "New");
}

TEST_F(PictureBoxEventsTest, LosingTheFocusEndsTheEditOnce) {
    box->setShowClicked(true);
    editableCaption("Harbour");
    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "Bay");
    other->setFocus();
    // Ending by lost focus raises no Click, unlike ending with Enter.
    EXPECT_EQ(spy->take(), (Events{"EditCaptionEnd(Bay)"}));
    EXPECT_FALSE(editing());
    EXPECT_FALSE(box->PictureSelected());
}

TEST_F(PictureBoxEventsTest, AHostCancellingTheEndOnLostFocusGetsTheFocusBack) {
    editableCaption("Harbour");
    box->EditCaption();
    QTest::keyClicks(&txtCaption(), "Bay");
    spy->cancelEnd = true;
    QTest::mouseClick(&picMain(), Qt::LeftButton);
    const Events events = spy->take();
    // Stops the test here if nothing was recorded, since front() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "EditCaptionEnd(Bay)");
    // The focus leaves the caption and comes back to it; that round trip must not ask the host a
    // second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "EditCaptionEnd(Bay)"), 1);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(txtCaption().hasFocus());
}

TEST_F(PictureBoxEventsTest, TheCaptionBoxPassesTheFocusOnWhileNotEditable) {
    box->setShowCaption(true);
    box->setCaption("Harbour");
    activate();
    txtCaption().setFocus();
    // Editable is off by default, so the caption hands the focus to the picture area.
    EXPECT_TRUE(picMain().hasFocus());
}

TEST_F(PictureBoxEventsTest, WritingSelectedCannotBeCancelled) {
    box->setSelectable(true);
    spy->cancelSelection = true;
    box->setSelected(1);
    // The program's own write still raises the event, but the host's cancel is disregarded, and
    // the checkbox follows the new value.
    EXPECT_EQ(spy->take(), (Events{"SelectionChanged(1)"}));
    EXPECT_EQ(box->Selected(), 1);
    EXPECT_EQ(chkSelect().checkState(), Qt::Checked);
}

TEST_F(PictureBoxEventsTest, ACancelledClickOnTheCheckboxRestoresItWithOneEvent) {
    box->setSelectable(true);
    activate();
    spy->cancelSelection = true;
    QTest::mouseClick(&chkSelect(), Qt::LeftButton, {}, QPoint(5, 7));
    // Setting the checkbox back to unchecked changes its state again, yet the host must not hear
    // of that second change.
    EXPECT_EQ(spy->take(), (Events{"SelectionChanged(1)"}));
    EXPECT_EQ(chkSelect().checkState(), Qt::Unchecked);
    EXPECT_EQ(box->Selected(), 0);

    spy->cancelSelection = false;
    QTest::mouseClick(&chkSelect(), Qt::LeftButton, {}, QPoint(5, 7));
    // The value is 1 again, which shows that the cancelled click left the checkbox truly
    // unchecked: the next click starts from there.
    EXPECT_EQ(spy->take(), (Events{"SelectionChanged(1)"}));
    EXPECT_EQ(box->Selected(), 1);

    box->setSelectable(false);
    // Making the control unselectable clears the selection and tells the host, as any other change
    // of Selected does.
    EXPECT_EQ(spy->take(), (Events{"SelectionChanged(0)"}));
    EXPECT_EQ(box->Selected(), 0);
    EXPECT_FALSE(chkSelect().isVisible());
}

TEST_F(PictureBoxEventsTest, ADropOnThePictureIsPassedOnAndTheHostsEffectDecides) {
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // The events go straight to the picture area, so no real drag, which would need the mouse, has
    // to run.
    QApplication::sendEvent(&picMain(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Copy and move are both on offer; the spy's effect of 1 picks the copy.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(3, 3), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // Changed after the enter event, so that the drag is welcomed and the drop itself refused.
    spy->dropEffect = 0;
    QApplication::sendEvent(&picMain(), &drop);
    EXPECT_FALSE(drop.isAccepted()) << "the host refused it";
    // Entering arrives at the host as an OLEDragOver with state 0, and the refused drop is still
    // reported once.
    EXPECT_EQ(spy->take(), (Events{"OLEDragOver(dropped,0)", "OLEDragDrop(dropped)"}));
}
