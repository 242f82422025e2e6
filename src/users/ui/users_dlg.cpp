/*
 * Builds the users list window over UsersList: a read-only table of the users and a bar of add,
 * edit and delete buttons. UsersList holds the rows and the current row, and the table's selection
 * writes that row back. Each button hands the work to UsersList or to the user dialog, then
 * redraws through after_load. When the list cannot be read, only the close button is left.
 */
#include "users/ui/users_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/memtable/memtable_model.h"
#include "users/ui/user_edit_dlg.h"
#include "users/user_texts.h"

namespace users {
namespace {

// The list's columns: "Nazwisko/imię", "Login", "Status" (the group shown in
// words); the id stays hidden. Read-only: the list is changed through the
// user dialog only.
class UsersModel : public MemTableModel {
 public:
  using MemTableModel::MemTableModel;

  // The ident column holds the stored group name, and its display text goes through status_shown,
  // so "Admin" reads "administrator"; every other role and column keeps the base model's value.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && is(index.column(), u"ident"))
      return status_shown(MemTableModel::data(index, Qt::EditRole).toString());
    return MemTableModel::data(index, role);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      if (is(section, u"displayname")) return QStringLiteral("Nazwisko/imię");
      if (is(section, u"logonname")) return QStringLiteral("Login");
      if (is(section, u"ident")) return QStringLiteral("Status");
    }
    return MemTableModel::headerData(section, orientation, role);
  }

 private:
  // Columns are found by name in the bound table; with no table or a closed one no column matches,
  // so both overrides fall back to the base model.
  bool is(int column, QStringView name) const {
    return table() && table()->is_open() && column == table()->column_index(name);
  }
};

// One flat icon button of the bar: the style's standard icon at 24 by 24, with the Polish hint as
// its tooltip.
QToolButton* bar_button(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromUtf8(hint));
  b->setIcon(parent->style()->standardIcon(glyph));
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// env_ is declared before list_, so list_ gets the notifier from the member copy and not from the
// moved-from parameter; reordering the members would change that.
Tusers_dlg::Tusers_dlg(store::Store* db_dane, DialogEnv env, QWidget* parent)
    : QDialog(parent), db_(db_dane), env_(std::move(env)), list_(db_dane, env_.notify) {
  setObjectName(QStringLiteral("Tusers_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QString::fromUtf8(kUsersCaption));
  resize(425, 455);

  auto* layout = new QVBoxLayout(this);
  view_usr = new QTableView(this);
  view_usr->setObjectName(QStringLiteral("view_usr"));
  view_usr->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_usr->setSelectionMode(QAbstractItemView::SingleSelection);
  view_usr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_usr->verticalHeader()->hide();
  view_usr->horizontalHeader()->setStretchLastSection(true);
  model_ = new UsersModel(&list_.tuser, this);
  view_usr->setModel(model_);
  layout->addWidget(view_usr);

  auto* bar = new QHBoxLayout();
  sb_scan_dod = bar_button(this, "sb_scan_dod", "Dodaj", QStyle::SP_FileIcon);
  sb_scan_edit = bar_button(this, "sb_scan_edit", "Edytuj", QStyle::SP_FileDialogDetailedView);
  sb_scan_del = bar_button(this, "sb_scan_del", "Usuń", QStyle::SP_TrashIcon);
  BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  bar->addWidget(sb_scan_dod);
  bar->addWidget(sb_scan_edit);
  bar->addWidget(sb_scan_del);
  bar->addStretch();
  bar->addWidget(BitBtn2);
  layout->addLayout(bar);

  connect(sb_scan_dod, &QToolButton::clicked, this, &Tusers_dlg::sb_scan_dodClick);
  connect(sb_scan_edit, &QToolButton::clicked, this, &Tusers_dlg::sb_scan_editClick);
  connect(sb_scan_del, &QToolButton::clicked, this, &Tusers_dlg::sb_scan_delClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(view_usr, &QTableView::doubleClicked, this, &Tusers_dlg::sb_scan_editClick);
  // The table's current row is the list's current row; an invalid index stores -1, which
  // has_current rejects.
  connect(view_usr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { list_.current = now.isValid() ? now.row() : -1; });

  // Runs after every widget exists, because after_load sets column widths and may hide the bar
  // buttons.
  FormCreate();
  // A fixed border: the size as designed, grown by the dialog font.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

Tusers_dlg::~Tusers_dlg() = default;

void Tusers_dlg::FormCreate() {
  font_scale_ = platform::standardize_dialog_font(env_.standardize_font, this);
  after_load(list_.FormCreate());
}

void Tusers_dlg::after_load(bool open) {
  if (open) {
    const int id_column = list_.tuser.column_index(u"id");
    if (id_column >= 0) view_usr->setColumnHidden(id_column, true);
    // The designed widths of 170 and 110 grow with the font scale found in FormCreate.
    view_usr->setColumnWidth(list_.tuser.column_index(u"displayname"), platform::scaled_length(170, font_scale_));
    view_usr->setColumnWidth(list_.tuser.column_index(u"logonname"), platform::scaled_length(110, font_scale_));
    select_current();
    return;
  }
  // A closed list means the query failed: the refusal is shown and the three editing buttons are
  // hidden, while Zamknij stays.
  prompts_for(env_, this, own_prompts_).warning(QString::fromUtf8(kNoRightsText));
  sb_scan_dod->hide();
  sb_scan_edit->hide();
  sb_scan_del->hide();
}

void Tusers_dlg::select_current() {
  const int row = list_.current;
  // The row comes from the list and is bounds-checked against the model; the cell chosen is in the
  // name column, or in column 0 when that column is missing.
  if (row < 0 || row >= model_->rowCount()) return;
  const int column = list_.tuser.column_index(u"displayname");
  view_usr->setCurrentIndex(model_->index(row, column < 0 ? 0 : column));
}

void Tusers_dlg::open_user_dialog(bool edit, qint64 id) {
  bool dialog_ok = false;
  {
    Tuser_edit_dlg dialog(db_, edit, id, &list_.tuser, env_, this);
    dialog.exec();
    dialog_ok = dialog.ok();
  }
  after_load(list_.user_dialog_closed(dialog_ok));
}

void Tusers_dlg::sb_scan_dodClick() { open_user_dialog(false, -1); }

void Tusers_dlg::sb_scan_editClick() {
  // Also reached by a double click; with no current row nothing opens.
  if (!list_.has_current()) return;
  open_user_dialog(true, list_.current_id());
}

void Tusers_dlg::sb_scan_delClick() {
  // UsersList refuses, asks, deletes and reloads, and the window then redraws from whether the
  // list is open.
  list_.sb_scan_delClick(prompts_for(env_, this, own_prompts_));
  after_load(list_.tuser.is_open());
}

}  // namespace users
