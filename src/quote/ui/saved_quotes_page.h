#pragma once
#include <QPalette>
#include <QWidget>

#include "data/memtable/memtable_fwd.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class MemTableModel;
class SavedQuotesProxy;

// The page of saved quotes: the list `td` ("Nazwa", "Data", newest first)
// with a search panel always shown under it, and the buttons to open and to
// delete the current row. The page only shows and asks; the main window
// acts on its requests.
class SavedQuotesPage : public QWidget {
  Q_OBJECT
 public:
  // `td` must outlive the page (or tell it by being destroyed first).
  explicit SavedQuotesPage(MemTable* td, QWidget* parent = nullptr);

  // The row of `td` under the list's current row; -1 when there is none.
  int current_table_row() const;
  // Filters the list by the search text now, as the delay after typing does.
  void apply_search();

  static constexpr int kSearchDelayMs = 300;

  QTableView* v_dane;
  QLineEdit* search_edit;
  QPushButton* search_button;
  QPushButton* clear_button;
  QToolButton* btn_open;
  QToolButton* btn_del;

 signals:
  void open_requested();
  void delete_requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply_columns();
  void fit_columns();

  MemTable* td_;
  MemTableModel* model_;
  SavedQuotesProxy* proxy_;
  QTimer* search_timer_;
  QPalette focused_palette_;
  QPalette unfocused_palette_;
};
