#pragma once

#include <qcoro/qcorotask.h>

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>

#include "screens/join/terms_agreement.h"

namespace zw::screens {

// Page 1 of "/join": the three documents to accept, each readable in a
// sheet whose "accept" ticks it and whose other endings clear it; "next"
// only once all three are ticked.
class JoinTermsWidget : public QWidget {
  Q_OBJECT
 public:
  explicit JoinTermsWidget(std::function<void()> onNext, QWidget* parent = nullptr);

  const TermsAgreement& agreement() const { return agreement_; }
  QCheckBox* acceptAllBox() const { return all_; }
  QCheckBox* box(TermsDocument document) const { return boxes_.at(document); }
  QPushButton* viewButton(TermsDocument document) const { return views_.at(document); }
  QPushButton* nextButton() const { return next_; }
  QToolButton* closeButton() const { return close_; }

  // Opens a document's sheet; its result sets the document's box.
  QCoro::Task<void> openDocument(TermsDocument document);

 private:
  void refresh();

  std::function<void()> onNext_;
  TermsAgreement agreement_;
  QCheckBox* all_;
  std::map<TermsDocument, QCheckBox*> boxes_;
  std::map<TermsDocument, QPushButton*> views_;
  QPushButton* next_;
  QToolButton* close_;
};

// A document in a sheet: the HTML of an asset of our own and "accept".
class TermsContentWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TermsContentWidget(const QString& html, QWidget* parent = nullptr);
  QPushButton* acceptButton() const { return accept_; }

 private:
  QPushButton* accept_;
};

}  // namespace zw::screens
