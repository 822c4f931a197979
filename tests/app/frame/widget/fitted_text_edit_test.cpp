#include "frame/widget/fitted_text_edit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "frame/widget/address_field.h"
#include "frame/widget/selectable_text.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

// Qt's warnings while a test runs: a negative fixed height is only warned
// about, and the edit is then left at whatever height it had.
class WarningsSeen {
 public:
  WarningsSeen() {
    seen_ = &messages_;
    previous_ = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
          if (type == QtWarningMsg) seen_->append(message);
        });
  }
  ~WarningsSeen() {
    qInstallMessageHandler(previous_);
    seen_ = nullptr;
  }
  const QStringList& messages() const { return messages_; }

 private:
  static inline QStringList* seen_ = nullptr;
  QStringList messages_;
  QtMessageHandler previous_ = nullptr;
};

constexpr const char* kHash = "0x7c4e0b5a1f2d3c4b5a69788796a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8a7";

// A sheet fills its values before it shows them: each fitting before the
// first layout must give the height the text needs, as the shown edit
// does, and never less (it once took the viewport's own default size as
// the text's and shrank with each fitting, below zero).
TEST(FittedTextEditTest, ValuesFittedBeforeTheyShowAreTallEnoughForTheirText) {
  WarningsSeen warnings;
  QWidget sheet;
  auto* layout = new QVBoxLayout(&sheet);
  auto* value = new SelectableText(QStringLiteral("1 ZOR"));
  value->setText(QString::fromLatin1(kHash));
  QFont larger = value->font();
  larger.setPixelSize(18);
  value->setFont(larger);
  value->setText(QStringLiteral("0x0368560b38e90b750ec4"));
  EXPECT_EQ(value->height(), value->heightForWidth(value->width()));
  EXPECT_GE(value->height(), value->document()->size().height()) << "before it shows";
  layout->addWidget(value);
  sheet.resize(360, 200);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

  EXPECT_EQ(value->height(), value->heightForWidth(value->width()));
  EXPECT_GE(value->viewport()->height(), value->document()->size().height())
      << "the shown text is not cut";
  // A value that needs more lines than fit gets them.
  const int oneLine = value->height();
  value->setText(QString::fromLatin1(kHash).repeated(2));
  QCoreApplication::processEvents();
  EXPECT_GE(value->viewport()->height(), value->document()->size().height());
  EXPECT_GT(value->height(), oneLine);
  for (const QString& message : warnings.messages()) {
    EXPECT_FALSE(message.contains(QStringLiteral("Negative sizes"))) << message.toStdString();
  }
}

// The width of each line of a document as laid out, in order.
std::vector<qreal> lineWidths(QTextDocument* document) {
  std::vector<qreal> widths;
  document->size();  // lays it out
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      widths.push_back(layout->lineAt(i).naturalTextWidth());
    }
  }
  return widths;
}

// A transaction hash in the sent sheet once wrapped as 48 characters and
// 18: a value shown whole is wrapped into even lines, no more of them than
// its width takes, and no character is lost.
TEST(FittedTextEditTest, AValueShownWholeIsWrappedIntoEvenLines) {
  QWidget sheet;
  auto* layout = new QVBoxLayout(&sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* value = new SelectableText(QString::fromLatin1(kHash));
  layout->addWidget(value);
  layout->addStretch(1);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  int wrapped = 0;
  for (int width = 480; width >= 100; width -= 7) {
    SCOPED_TRACE("width " + std::to_string(width));
    sheet.resize(width, 400);
    QCoreApplication::processEvents();
    const std::vector<qreal> lines = lineWidths(value->document());
    const std::unique_ptr<QTextDocument> filled(value->document()->clone());
    filled->setTextWidth(value->viewport()->width());
    ASSERT_EQ(lines.size(), lineWidths(filled.get()).size());
    EXPECT_EQ(value->toPlainText(), QString::fromLatin1(kHash));
    if (lines.size() < 2) continue;
    ++wrapped;
    const auto [shortest, longest] = std::minmax_element(lines.begin(), lines.end());
    EXPECT_GE(*shortest, *longest * 2 / 3);
  }
  EXPECT_GT(wrapped, 10);
}

// A text far longer than the lines a box grows to, as a paste of any length
// is: the box stops at its lines and scrolls, so what follows it stays in
// sight, and the text is all there, wrapped where it must be, however long
// its run without a blank. Fitting it takes one layout, not one per
// question the sheet's layout asks.
TEST(FittedTextEditTest, ATextPastItsLinesScrollsWithinThemAndIsQuickToFit) {
  const QString huge = QStringLiteral("0x") + QStringLiteral("ab").repeated(50000);
  const struct {
    const char* what;
    std::function<FittedTextEdit*(QWidget*)> make;
    std::function<void(FittedTextEdit*, const QString&)> enter;
  } boxes[] = {
      {"a selectable value",
       [](QWidget* p) -> FittedTextEdit* { return new SelectableText({}, p); },
       [](FittedTextEdit* box, const QString& text) {
         static_cast<SelectableText*>(box)->setText(text);
       }},
      {"the address field, pasted into",
       [](QWidget* p) -> FittedTextEdit* { return new AddressField(p); },
       [](FittedTextEdit* box, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         box->setFocus();
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
       }},
  };
  for (const auto& row : boxes) {
    SCOPED_TRACE(row.what);
    QWidget sheet;
    auto* layout = new QVBoxLayout(&sheet);
    FittedTextEdit* box = row.make(&sheet);
    layout->addWidget(box);
    auto* after = new QLabel(QStringLiteral("what follows"), &sheet);
    layout->addWidget(after);
    layout->addStretch(1);
    sheet.resize(360, 600);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int empty = box->height();

    const auto before = apptest::processorTime();
    row.enter(box, huge);
    QCoreApplication::processEvents();
    sheet.repaint();
    const auto spent = apptest::processorTime() - before;
    EXPECT_LT(spent.count(), 1000 * apptest::kSlowBuild)
        << "fitted in " << spent.count() << " ms of processor time";
    EXPECT_EQ(box->text(), huge);
    EXPECT_GT(box->height(), empty);
    EXPECT_LT(box->height(), 300) << "grew past its lines";
    EXPECT_TRUE(box->verticalScrollBar()->isVisible());
    EXPECT_LT(after->geometry().bottom(), sheet.height()) << "what follows is out of sight";
    // The end of the text can be scrolled to.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    EXPECT_GE(box->verticalScrollBar()->maximum() + box->viewport()->height(),
              int(box->document()->size().height()));
  }
}

}  // namespace
}  // namespace zw::frame
