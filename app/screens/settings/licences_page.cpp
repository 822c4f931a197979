/*
 * Builds the page that shows the program's version and the licence texts of its libraries, and
 * keeps its drawn parts in step with the palette. The constructor lays out the page once and fills
 * the list from the license registry; after that, a change of the list's current row is what puts
 * a text into the box below. The close glyph and the logo are pixmaps made for one look, so they
 * are drawn apart from the layout and again when the look changes. Leaving goes through the
 * navigator that holds the page.
 */
#include "screens/settings/licences_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "frame/defines/license_registry.h"
#include "frame/defines/translations.h"
#include "frame/widget/glyph.h"
#include "frame/widget/navigator.h"
#include "frame/widget/text_drag_guard.h"
#include "network/initialize/package_info.h"
#include "network/initialize/user_agent.h"
#include "screens/splash/splash.h"

namespace zw::settings {
namespace {

constexpr int kLogoSize = 64;

// Plain text is forced so that a translation or version string holding markup characters is shown
// as it stands and not read as rich text. The label is centred; a caller that wants otherwise, as
// the title does, sets the alignment afterwards.
QLabel* line(const QString& text, int pixels, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(pixels);
  if (bold) font.setWeight(QFont::Bold);
  label->setFont(font);
  return label;
}

}  // namespace

QString LicencesPage::versionText() {
  return QString::fromStdString(net::PackageInfo::current().version) + QStringLiteral(" (") +
         QString::fromLatin1(net::appOsLabel()) + QLatin1Char(')');
}

LicencesPage::LicencesPage(QWidget* parent)
    : QWidget(parent),
      close_(new QToolButton(this)),
      logo_(new QLabel(this)),
      list_(new QListWidget(this)),
      text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("licencesPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 0, 16, 16);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  auto* title = line(frame::tr_("settings_licenses"), 18, true, this);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  close_->setObjectName(QStringLiteral("licencesClose"));
  close_->setFixedSize(32, 32);
  close_->setAutoRaise(true);
  close_->setIconSize(QSize(24, 24));
  close_->setAccessibleName(frame::tr_("close"));
  header->addWidget(title, 1);
  header->addWidget(close_);
  auto* headerRow = new QWidget(this);
  headerRow->setFixedHeight(64);
  headerRow->setLayout(header);
  header->setContentsMargins(0, 0, 0, 0);
  column->addWidget(headerRow);

  logo_->setAlignment(Qt::AlignCenter);
  logo_->setFixedHeight(kLogoSize);
  column->addWidget(logo_);
  column->addWidget(line(frame::tr_("wallet"), 20, true, this));
  auto* version = line(versionText(), 13, false, this);
  version->setObjectName(QStringLiteral("licencesVersion"));
  column->addWidget(version);
  auto* legal = line(QString::fromUtf8(kLegalLine), 12, false, this);
  legal->setObjectName(QStringLiteral("secondaryText"));
  column->addWidget(legal);
  column->addSpacing(8);

  list_->setObjectName(QStringLiteral("licencesList"));
  // Must come before the entries are read, so that the libraries' own entries are among them.
  frame::registerLibraryLicenses();
  const std::vector<frame::LicenseEntry> entries = frame::LicenseRegistry::entries();
  for (const frame::LicenseEntry& entry : entries) list_->addItem(entry.package);
  // About six rows in sight; the text below gets the rest.
  list_->setFixedHeight(list_->sizeHintForRow(0) * 6 + 2 * list_->frameWidth());
  column->addWidget(list_);
  text_->setObjectName(QStringLiteral("licencesText"));
  text_->setReadOnly(true);
  // Its text can be chosen and dragged out.
  frame::guardTextDrag(text_);
  column->addWidget(text_, 1);

  // The lambda keeps its own copy of the entries, in the order the rows were added, so row 2 is
  // entries[2]. A row of -1, which the list reports when nothing is current, empties the text.
  // Sorting or filtering the list would break this match.
  connect(list_, &QListWidget::currentRowChanged, this, [this, entries](int row) {
    text_->setPlainText(row >= 0 && row < int(entries.size()) ? entries[size_t(row)].text()
                                                              : QString());
  });
  // Done after the connection above, since it is the resulting signal that fills in the first
  // text.
  list_->setCurrentRow(0);
  connect(close_, &QToolButton::clicked, this, [this] {
    if (auto* navigator = frame::Navigator::of(this)) navigator->finish(this);
  });
  drawLook();
}

// The icon takes its colour from the palette when it is made and does not follow a later change by
// itself. A logo that comes back null leaves the label empty at its fixed height, so the layout
// does not move.
void LicencesPage::drawLook() {
  close_->setIcon(frame::glyphIcon(frame::Glyph::Close, palette().color(QPalette::WindowText), 24));
  const QPixmap logo = screens::Splash::logo(*this, kLogoSize);
  if (logo.isNull()) {
    logo_->clear();
  } else {
    logo_->setPixmap(logo);
  }
}

void LicencesPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (auto* navigator = frame::Navigator::of(this)) navigator->finish(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

void LicencesPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only these two events call for new pixmaps; the base class has already handled the event by
  // then.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) drawLook();
}

}  // namespace zw::settings
