#pragma once

#include <qcoro/qcorotask.h>

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

#include "frame/widget/address_book_controller.h"
#include "frame/widget/lifecycle_state.h"
#include "frame/widget/qr_frame_source.h"
#include "frame/widget/qr_scanner.h"

namespace zw::frame {

class Navigator;

// The send sheet's recipient picker: the camera scanner beside the address
// book of one chain, in three sections (the wallet's own addresses, the
// favourites, the recent recipients). It ends with a scanned QR text as it
// was read, or the address of the row chosen; with nothing on cancel or Esc.
// The star of a row marks or unmarks a favourite; a favourite can be renamed.
class QrScanWithAddressBookView : public LifecycleState {
  Q_OBJECT

 public:
  // Asks for a recipient's new name, prefilled with `current`; nothing when
  // dismissed.
  using NameEditor = std::function<QCoro::Task<std::optional<QString>>(QWidget*, QString)>;
  // The editor as a port of the window (frame::provide<NameEditorPort>):
  // the transaction sheets' text editor in the program, a plain text sheet
  // where none is provided.
  struct NameEditorPort {
    NameEditor edit;
  };

  QrScanWithAddressBookView(AddressBookType type, std::unique_ptr<QrFrameSource> source = {},
                            QWidget* parent = nullptr);

  static QCoro::Task<std::optional<QString>> open(AddressBookType type,
                                                  std::unique_ptr<QrFrameSource> source = {},
                                                  Navigator* navigator = nullptr);

  AddressBookController* controller() const { return controller_; }
  QPushButton* cancelButton() const { return cancel_; }
  QWidget* list() const { return list_; }

 protected:
  void initState() override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  QWidget* rowWidget(const db::AddressBookData& row, int section);
  QCoro::Task<void> toggleFavorite(db::AddressBookData row);
  QCoro::Task<void> renameRow(db::AddressBookData row);
  void end(std::optional<QString> text);

  AddressBookController* controller_;
  QrScanner* scanner_;
  CameraPreview* preview_;
  QBoxLayout* split_;
  QWidget* list_;
  QVBoxLayout* rows_;
  QPushButton* cancel_;
  bool ended_ = false;
};

}  // namespace zw::frame
