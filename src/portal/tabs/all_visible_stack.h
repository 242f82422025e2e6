#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

namespace portal {

// A stack of pages that are all shown, all with the container's full size,
// with the current one raised on top. Unlike a stacked widget it never hides a
// page: Chromium drops key and mouse events sent to a hidden browser, and the
// scripts type into every insurer's browser at the same time.
class AllVisibleStack : public QWidget {
  Q_OBJECT
 public:
  explicit AllVisibleStack(QWidget* parent = nullptr);

  void add_page(QWidget* page);
  // A page of plain widgets (the data page): it gets its window colour
  // painted under it, over its whole area, because the stack tells the
  // window that a page paints all of it, and what a page of widgets leaves
  // unpainted (beside a side tab bar) would show the browsers beneath.
  void add_filled_page(QWidget* page);
  // A page kept ready to join later (a browser prepared for a tab): shown and
  // sized now, but left at that size while the stack resizes until `join_page`.
  // Resizing a browser costs the window milliseconds; resizing every prepared
  // browser at once (the tab bar grows with the first insurer's tab) froze it.
  void add_waiting_page(QWidget* page);
  // The waiting page takes the stack's size and follows it from now on.
  void join_page(QWidget* page);
  void remove_page(QWidget* page);
  void raise_page(QWidget* page);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<QPointer<QWidget>> pages_;
  QList<QPointer<QWidget>> waiting_;
};

}  // namespace portal
