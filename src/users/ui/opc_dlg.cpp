/*
 * Builds the portal-logins dialog around a PortalLogins object: a grid bound to its table, a
 * toggle that reveals passwords, and OK and Cancel buttons. The constructor lays out the widgets
 * first. FormCreate then applies the dialog font, loads the rows and sets hidden columns, the
 * password delegate and column widths, all of which need the table's columns to exist. Revealing
 * asks the signed-in administrator for the program password through the prompts. OK saves through
 * PortalLogins and closes only when every row was stored.
 */
#include "users/ui/opc_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/memtable/memtable_model.h"
#include "platform/ui/ok_cancel_buttons.h"
#include "users/admin_rights.h"
#include "users/ui/password_delegate.h"

namespace users {
namespace {

// A failed write of the logins: nothing was stored and the dialog stays open.
constexpr const char* kLoginsSaveFailedText = "Nie udało się zapisać danych logowania do portali TU!";

// The grid's columns: "Nazwa" (read-only, never focused), "Login" and
// "Hasło" (editable); the insurer id and "Wielkość pauz" stay hidden.
class LoginsModel : public MemTableModel {
 public:
  // Editing is switched on for the whole model, and flags then narrows it to the login and
  // password columns.
  LoginsModel(MemTable* table, QObject* parent) : MemTableModel(table, parent) { set_editable(true); }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      if (is(section, u"nazwa")) return QStringLiteral("Nazwa");
      if (is(section, u"user")) return QStringLiteral("Login");
      if (is(section, u"pass")) return QStringLiteral("Hasło");
      if (is(section, u"wait")) return QStringLiteral("Wielkość pauz");
    }
    return MemTableModel::headerData(section, orientation, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (is(index.column(), u"user") || is(index.column(), u"pass")) return MemTableModel::flags(index);
    // Every other column is only enabled, neither selectable nor editable, so the name cannot take
    // focus or be typed into.
    return Qt::ItemIsEnabled;
  }

 private:
  bool is(int column, QStringView name) const {
    // Column indices are taken from the table at each call. With no table or a closed one, no
    // column matches: headers fall back to the base model and every cell becomes read-only.
    return table() && table()->is_open() && column == table()->column_index(name);
  }
};

}  // namespace

Topc_dlg::Topc_dlg(store::Store* db_login, store::Store* db_dane, const MemTable& ttu, DialogEnv env, QWidget* parent)
    : QDialog(parent), db_dane_(db_dane), env_(std::move(env)), logins_(db_login) {
  setObjectName(QStringLiteral("Topc_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Ustawienia"));
  resize(626, 398);

  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("Dane logowania do serwisów TU:"), this);
  auto* box_layout = new QVBoxLayout(box);
  v = new QTableView(box);
  v->setObjectName(QStringLiteral("v"));
  // With sorting off, the rows keep the insurer list's order. This is the order stored_ is matched
  // by.
  v->setSortingEnabled(false);
  v->verticalHeader()->hide();
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // The model wraps logins_.tt itself, so edits in the grid land in the table that PortalLogins
  // saves from.
  model_ = new LoginsModel(&logins_.tt, this);
  v->setModel(model_);
  // The delegate's parent is the view, whose style shown_text uses for the mask character. The
  // delegate is attached to its column only in FormCreate, once the column index is known.
  col_pass = new PasswordDelegate(v);
  box_layout->addWidget(v);
  layout->addWidget(box);

  auto* bar = new QHBoxLayout();
  btn_pass = new QToolButton(this);
  btn_pass->setObjectName(QStringLiteral("btn_pass"));
  btn_pass->setToolTip(QStringLiteral("Pokaż hasła"));
  btn_pass->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btn_pass->setIconSize(QSize(24, 24));
  btn_pass->setCheckable(true);
  const platform::OkCancelButtons ok_cancel = platform::make_ok_cancel_buttons(this, this);
  BitBtn1 = ok_cancel.ok;
  BitBtn2 = ok_cancel.cancel;
  bar->addWidget(btn_pass);
  bar->addStretch();
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  layout->addLayout(bar);

  connect(BitBtn1, &QPushButton::clicked, this, &Topc_dlg::BitBtn1Click);
  connect(btn_pass, &QToolButton::toggled, this, &Topc_dlg::btn_passClick);

  // This must come after the model is set. It hides columns and places the delegate by the table's
  // column indices, which exist only once logins_.FormCreate has defined the columns.
  FormCreate(ttu);
  BitBtn1->setFocus();
  // A fixed border: the size as designed, grown by the dialog font.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

Topc_dlg::~Topc_dlg() = default;

void Topc_dlg::FormCreate(const MemTable& ttu) {
  // The scale is taken before the widths below, which are scaled by it from their designed values
  // of 200, 170 and 130.
  font_scale_ = platform::standardize_dialog_font(env_.standardize_font, this);
  logins_.FormCreate(ttu);
  const MemTable& tt = logins_.tt;
  v->setColumnHidden(tt.column_index(u"idtu"), true);
  v->setColumnHidden(tt.column_index(u"wait"), true);
  v->setItemDelegateForColumn(tt.column_index(u"pass"), col_pass);
  v->setColumnWidth(tt.column_index(u"nazwa"), platform::scaled_length(200, font_scale_));
  v->setColumnWidth(tt.column_index(u"user"), platform::scaled_length(170, font_scale_));
  v->setColumnWidth(tt.column_index(u"pass"), platform::scaled_length(130, font_scale_));
  v->horizontalHeader()->setStretchLastSection(true);
  // The cursor starts on the first row's login, so typing goes straight into it. An empty list
  // leaves no current cell.
  if (tt.row_count() > 0) v->setCurrentIndex(model_->index(0, tt.column_index(u"user")));
}

bool Topc_dlg::passwords_shown() const { return col_pass->revealed(); }

void Topc_dlg::btn_passClick(bool down) {
  // Only pressing the button down asks for the password; letting it up masks the passwords again
  // without a question.
  if (down && !confirm_admin_password(db_dane_, prompts_for(env_, this, own_prompts_))) {
    // Nothing changes: the passwords stay masked and the button comes back up.
    const QSignalBlocker block(btn_pass);
    // The blocker stops this unchecking from re-entering the slot as a second toggle.
    btn_pass->setChecked(false);
    return;
  }
  col_pass->set_revealed(down);
  // The viewport is repainted because cells paint through the delegate while nothing in the model
  // changed.
  v->viewport()->update();
}

void Topc_dlg::BitBtn1Click() {
  if (!logins_.BitBtn1Click()) {
    // On a failed save the dialog stays open with the edits in place. PortalLogins rolled the
    // store back, so nothing was half-written.
    prompts_for(env_, this, own_prompts_).warning(QString::fromUtf8(kLoginsSaveFailedText));
    return;
  }
  accept();
}

}  // namespace users
