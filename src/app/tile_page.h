#pragma once
#include <QWidget>

class QToolButton;

// The tile page of the main window: portal logins, remote help, users,
// invoices, and the version tile. Tiles only report clicks; the main window
// decides what a click does.
class TilePage : public QWidget {
  Q_OBJECT
 public:
  explicit TilePage(QWidget* parent = nullptr);

  void set_version_text(const QString& text);
  QString version_text() const;

  QToolButton* dxTileControl1Item1 = nullptr;  // portal logins
  QToolButton* dx_pomoc = nullptr;             // remote help
  QToolButton* dx_users = nullptr;             // users
  QToolButton* dx_faktury = nullptr;           // invoices
  QToolButton* dx_wersja = nullptr;            // version text, no action
};
