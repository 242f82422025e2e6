#include "app/dialog_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "app/dialog_title_width.h"
#include "app/font_standardisation.h"

namespace {

// Marks a dialog whose last position came from here, not from the program.
constexpr char kPlacedHere[] = "velmaro_placed_dialog";
constexpr char kFilterName[] = "velmaro_dialog_placement";
constexpr char kDialogFontGiven[] = "velmaro_dialog_font_given";

std::optional<QRect> work_area_for(const QWidget* dialog, const QWidget* owner) {
  const QScreen* screen = owner ? owner->screen() : dialog->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  return screen->availableGeometry();
}

// Qt's message boxes come from no opener of ours, and size themselves to
// their text only in their own show handling, which runs after this
// placement: each takes the dialog font once and is asked to size itself
// first, so that it is centred at the size it shows in.
void prepare_message_box(QMessageBox* box) {
  if (!box->property(kDialogFontGiven).toBool()) {
    box->setProperty(kDialogFontGiven, true);
    give_dialog_font(box);
  }
  QEvent size_now(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(box, &size_now);
}

class DialogPlacementFilter : public QObject {
 public:
  explicit DialogPlacementFilter(QObject* parent) : QObject(parent) { setObjectName(QString::fromLatin1(kFilterName)); }

 protected:
  // Before the dialog's own show handling, where Qt would centre it without
  // its frame: a dialog placed here counts as moved, which Qt leaves alone.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* dialog = qobject_cast<QDialog*>(object);
      if (dialog && dialog->isWindow()) {
        // As wide as its title needs before a message box sizes itself and
        // before the frame is centred.
        widen_to_title(dialog);
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) prepare_message_box(box);
        place_dialog(dialog);
      }
    }
    return false;
  }
};

}  // namespace

QPoint centred_frame_position(const QRect& over, const QSize& frame_size, const QRect& work_area) {
  const QPoint centred = over.center() - QPoint(frame_size.width() / 2, frame_size.height() / 2);
  return clamped_position(centred, frame_size, work_area);
}

void place_dialog(QWidget* dialog) {
  if (!dialog || !dialog->isWindow()) return;
  const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  const std::optional<QRect> area = work_area_for(dialog, owner);
  if (!area) return;
  const QMargins frame = expected_frame_margins(dialog);
  const QSize frame_size = dialog->size().grownBy(frame);
  const bool own_position = dialog->testAttribute(Qt::WA_Moved) && !dialog->property(kPlacedHere).toBool();
  const QPoint frame_at = own_position ? clamped_position(dialog->frameGeometry().topLeft(), frame_size, *area)
                                       : centred_frame_position(owner ? owner->geometry() : *area, frame_size, *area);
  // The client area goes inside the frame: before the window manager has
  // framed the dialog, Qt places the client area at the position given.
  const QPoint client_at = frame_at + QPoint(frame.left(), frame.top());
  if (dialog->geometry().topLeft() != client_at) dialog->move(client_at + dialog->pos() - dialog->geometry().topLeft());
  dialog->setProperty(kPlacedHere, !own_position);
}

void install_dialog_placement(QApplication& app) {
  if (app.findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new DialogPlacementFilter(&app));
}

void remove_dialog_placement(QApplication& app) {
  delete app.findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly);
}
