#include "frame/widget/address_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <functional>

namespace zw::frame {
namespace {

const QString kAddress = QStringLiteral("0x0368560b38e90b750ec4");

// Drops `text` on the field as a drag from another program does: at the
// character `position`, or after the text.
void dropAt(AddressField& field, const QString& text, int position) {
  QMimeData data;
  data.setText(text);
  QWidget* area = field.viewport();
  QPointF at(area->width() - 2, area->height() / 2.0);
  if (position >= 0) {
    QTextCursor target(field.document());
    target.setPosition(position);
    at = field.cursorRect(target).center();
  }
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &dropped);
}

void drop(AddressField& field, const QString& text) { dropAt(field, text, -1); }

void paste(AddressField& field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

// Every road into the field takes the same rule: the text as entered, or,
// when it holds what draws as nothing, not at all.
TEST(AddressFieldTest, PasteDropAndGivenTextAreShownAsEnteredOrRefusedWhole) {
  const struct {
    const char* road;
    std::function<void(AddressField&, const QString&)> enter;
  } roads[] = {
      {"paste", paste},
      {"drop", drop},
      {"given", [](AddressField& f, const QString& t) { f.setText(t); }},
  };
  const struct {
    const char* what;
    QString entered;
    QString shown;
    bool refused;
  } entries[] = {
      {"the address with blanks around", "  " + kAddress + "\n", kAddress, false},
      {"its digits alone", kAddress.mid(2), kAddress, false},
      {"words around it", "pay " + kAddress + " now", "pay " + kAddress + " now", false},
      {"a right-to-left override and a second line",
       kAddress + QChar(0x202E) + "\nfrom your bank", QString(), true},
      {"a zero-width space", kAddress.left(8) + QChar(0x200B) + kAddress.mid(8), QString(), true},
  };
  for (const auto& road : roads) {
    for (const auto& entry : entries) {
      SCOPED_TRACE(std::string(road.road) + ": " + entry.what);
      AddressField field;
      field.resize(320, 60);
      field.show();
      field.setFocus();
      QSignalSpy refused(&field, &AddressField::refused);
      road.enter(field, entry.entered);
      EXPECT_EQ(field.text(), entry.shown);
      if (std::string(road.road) != "given") {
        EXPECT_EQ(refused.count(), entry.refused ? 1 : 0);
      }
    }
  }
}

// A "0x" entered just before or after the one the field put in front of
// digits shows once, whether typed key by key, pasted or dropped; and the
// next key goes where that edit left the caret, after what was entered,
// however the field tidied the "0x" ("5" is typed last in each row).
TEST(AddressFieldTest, AZeroXEnteredBesideTheFieldsOwnShowsOnceAndTypingGoesOnAfterIt) {
  const auto home = [](AddressField& f) { QTest::keyClick(&f, Qt::Key_Home, Qt::ControlModifier); };
  const struct {
    const char* what;
    std::function<void(AddressField&)> enter;
    QString shown;
  } rows[] = {
      {"0x typed in front",
       [&](AddressField& f) {
         home(f);
         QTest::keyClicks(&f, QStringLiteral("0x"));
       },
       "0x512"},
      {"0x pasted in front",
       [&](AddressField& f) {
         home(f);
         paste(f, QStringLiteral("0x"));
       },
       "0x512"},
      {"0x dropped in front", [](AddressField& f) { dropAt(f, QStringLiteral("0x"), 0); }, "0x512"},
      {"0X typed in front: as typed, for the message to say it is no address",
       [&](AddressField& f) {
         home(f);
         QTest::keyClicks(&f, QStringLiteral("0X"));
       },
       "0X512"},
      {"a 0 typed in front and deleted, then 0x",
       [&](AddressField& f) {
         home(f);
         QTest::keyClick(&f, Qt::Key_0);
         QTest::keyClick(&f, Qt::Key_Backspace);
         QTest::keyClicks(&f, QStringLiteral("0x"));
       },
       "0x512"},
      {"another digit typed after the 0: all of it stays",
       [&](AddressField& f) {
         home(f);
         QTest::keyClicks(&f, QStringLiteral("07"));
       },
       "0750x12"},
      {"an address pasted after the field's 0x",
       [&](AddressField& f) {
         home(f);
         QTest::keyClick(&f, Qt::Key_Right);
         QTest::keyClick(&f, Qt::Key_Right);
         paste(f, QStringLiteral("0x34"));
       },
       "0x34512"},
      {"an address dropped after the field's 0x",
       [](AddressField& f) { dropAt(f, QStringLiteral("0x34"), 2); }, "0x34512"},
      {"digits pasted in front of digits left alone",
       [&](AddressField& f) {
         home(f);
         QTest::keyClick(&f, Qt::Key_Delete);
         QTest::keyClick(&f, Qt::Key_Delete);
         paste(f, QStringLiteral("34"));
       },
       "0x34512"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    AddressField field;
    field.resize(320, 60);
    field.show();
    field.setFocus();
    // Digits alone: the "0x" in front of them is the field's.
    paste(field, QStringLiteral("12"));
    ASSERT_EQ(field.text(), QStringLiteral("0x12"));
    row.enter(field);
    QTest::keyClick(&field, Qt::Key_5);
    EXPECT_EQ(field.text().toStdString(), row.shown.toStdString());
  }
}

// An undo is no paste: putting back a deleted " b" keeps its blank, and
// the field does not join two parts into one address nobody entered.
TEST(AddressFieldTest, AnUndoPutsBackExactlyWhatWasDeleted) {
  AddressField field;
  field.resize(320, 60);
  field.show();
  field.setFocus();
  QTest::keyClicks(&field, QStringLiteral("0368560b38 e90b750ec4"));
  ASSERT_EQ(field.text(), QStringLiteral("0x0368560b38 e90b750ec4"));
  QTest::keyClick(&field, Qt::Key_End);
  for (int i = 0; i < 11; ++i) QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&field, Qt::Key_Delete);
  ASSERT_EQ(field.text(), QStringLiteral("0x0368560b38"));
  QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(field.text().toStdString(), "0x0368560b38 e90b750ec4");
}

// Tab into the field chooses its whole text, as into a one-line field; Tab
// out of it lets the choice go, so the address does not show as chosen
// while the keyboard is elsewhere.
TEST(AddressFieldTest, TheTextChosenByTabIsLetGoWhenTheKeyboardLeaves) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* field = new AddressField(&window);
  auto* after = new QLineEdit(&window);
  field->setGeometry(0, 40, 320, 60);
  after->move(0, 110);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  before->setFocus();
  paste(*field, kAddress);
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(field->textCursor().selectedText(), kAddress);
  QTest::keyClick(field, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), after);
  EXPECT_FALSE(field->textCursor().hasSelection());
  EXPECT_EQ(field->text(), kAddress) << "nothing but the choice goes";
}

// A paste or drop that also carries a rich form (Markdown leading the
// formats, HTML) is taken as its plain text and drawn as plain text: inline
// HTML could shrink or hide part of an address, or show another than the
// plain one the field would sign.
TEST(AddressFieldTest, ARichPasteOrDropIsTakenAsItsPlainTextAlone) {
  const QString hidden = kAddress.left(6) + "<span style=\"font-size:1px; color:#fefefe\">" +
                         kAddress.mid(6, 8) + "</span>" + kAddress.mid(14);
  const struct {
    const char* what;
    const char* format;
    QString rich;
  } forms[] = {
      {"Markdown with inline HTML", "text/markdown", hidden},
      {"HTML", "text/html", hidden},
      {"Markdown showing another address", "text/markdown", "0x0368560b38e90b750ec5"},
  };
  AddressField plain;
  plain.resize(320, 60);
  plain.show();
  plain.setFocus();
  paste(plain, kAddress);
  for (const auto& form : forms) {
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(std::string(form.what) + (dropped ? ", dropped" : ", pasted"));
      auto* data = new QMimeData;
      data->setData(QString::fromLatin1(form.format), form.rich.toUtf8());
      data->setText(kAddress);
      AddressField field;
      field.resize(320, 60);
      field.show();
      field.setFocus();
      if (dropped) {
        QWidget* area = field.viewport();
        const QPoint at(area->width() - 2, area->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        delete data;
      } else {
        QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
      }
      EXPECT_EQ(field.text().toStdString(), kAddress.toStdString());
      EXPECT_EQ(field.document()->toHtml().toStdString(), plain.document()->toHtml().toStdString())
          << "drawn exactly as the plain text is";
    }
  }
}

}  // namespace
}  // namespace zw::frame
