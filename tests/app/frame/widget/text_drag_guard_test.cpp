#include "frame/widget/text_drag_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>

#include "frame/widget/address_field.h"
#include "frame/widget/selectable_text.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;

const QString kAddress = QStringLiteral("0x0368560b38e90b750ec4");

// Counts the drags a text box starts (Qt makes each one as a child of the
// box's viewport) and keeps the text of the last.
class Drags : public QObject {
 public:
  explicit Drags(QAbstractScrollArea* box) { box->viewport()->installEventFilter(this); }

  int started = 0;
  QString dragged;

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      // Still being made: its kind shows once it is.
      const QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
      QMetaObject::invokeMethod(
          this,
          [this, child] {
            if (auto* drag = qobject_cast<QDrag*>(child.data())) {
              ++started;
              dragged = drag->mimeData()->text();
            }
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

// The desktop's part at the end of a drag, which the offscreen platform,
// whose drags end at once, leaves out: the dragged text dropped on `target`.
void dropOn(QWidget* target, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
}

// A selection dragged quickly out of a text box into a field, the first
// move already outside the box, as a person drags an address into the To
// field: the text lands, the drag ends with the release, and no other drag
// starts until a new press; the next click and key reach another field.
// Each kind of text box the program lets a person drag from.
TEST(TextDragGuardTest, ADragOutOfATextBoxEndsWithTheReleaseAndStartsNoOther) {
  const struct {
    const char* what;
    std::function<QAbstractScrollArea*(QWidget*)> make;
  } boxes[] = {
      {"a selectable value", [](QWidget* parent) -> QAbstractScrollArea* {
         return new SelectableText(kAddress, parent);
       }},
      {"the address field", [](QWidget* parent) -> QAbstractScrollArea* {
         auto* field = new AddressField(parent);
         field->setText(kAddress);
         return field;
       }},
      {"a read-only text edit", [](QWidget* parent) -> QAbstractScrollArea* {
         auto* text = new QTextEdit(parent);
         text->setReadOnly(true);
         text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
         text->setPlainText(kAddress);
         guardTextDrag(text);
         return text;
       }},
      {"a text browser", [](QWidget* parent) -> QAbstractScrollArea* {
         auto* browser = new QTextBrowser(parent);
         browser->setPlainText(kAddress);
         guardTextDrag(browser);
         return browser;
       }},
      {"a plain text view", [](QWidget* parent) -> QAbstractScrollArea* {
         auto* text = new QPlainTextEdit(kAddress, parent);
         text->setReadOnly(true);
         guardTextDrag(text);
         return text;
       }},
  };
  for (const auto& row : boxes) {
    SCOPED_TRACE(row.what);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QAbstractScrollArea* box = row.make(&window);
    box->setFixedHeight(40);
    column->addWidget(box);
    column->addSpacing(40);
    auto* target = new QLineEdit(&window);
    column->addWidget(target);
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    column->addStretch(1);
    window.resize(360, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Drags drags(box);

    // The address chosen with a double click, then pressed on and dragged,
    // through the window as the desktop delivers a person's mouse.
    QWindow* shown = window.windowHandle();
    QWidget* area = box->viewport();
    // On the first line, whatever the box's margins.
    const QPoint onText = area->mapTo(&window, QPoint(20, std::min(area->height() / 2, 10)));
    QTest::mouseDClick(shown, Qt::LeftButton, {}, onText);
    // A press soon after would be a third click, which picks the line.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mousePress(shown, Qt::LeftButton, {}, onText);
    const QPoint inTarget = target->mapTo(&window, target->rect().center());
    QTest::mouseMove(shown, inTarget);
    ASSERT_FALSE(area->rect().contains(area->mapFrom(&window, inTarget))) << "left the box";
    // A drag takes the implicit grab: the release goes where the pointer
    // is, and the box never sees it, as on a desktop.
    QTest::mouseRelease(shown, Qt::LeftButton, {}, inTarget);
    QCoreApplication::processEvents();
    ASSERT_EQ(drags.started, 1);
    dropOn(target, drags.dragged);
    EXPECT_EQ(target->text(), kAddress) << "the address landed";

    // The box's auto-scroll ticks every 100 ms at the most.
    QTest::qWait(400);
    EXPECT_EQ(drags.started, 1) << "drags started without a press";
    QTest::mouseClick(shown, Qt::LeftButton, {}, other->mapTo(&window, other->rect().center()));
    QTest::keyClicks(other, QStringLiteral("12"));
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(other->text(), QStringLiteral("12"));
    QTest::qWait(200);
    EXPECT_EQ(drags.started, 1) << "drags started without a press";
  }
}

}  // namespace
}  // namespace zw::frame
