/*
 * Drives the main window's saved-quotes feature end to end: saving the quote being edited under a
 * name the agent gives, refusing to save while the open grid editor holds a value that cannot be
 * written, opening a saved quote back into the grid, deleting, and searching the list both
 * directly and through the page's delayed search timer. The fixture builds a TMainForm over a
 * fresh store folder and signs in as Admin. It replaces the window's warning and save-name prompts
 * with lambdas that record what was shown or suggested and return answer_. Each test then clicks
 * named tool buttons and checks the saved-quotes record, the list view's model, the toast and the
 * stored rows.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "app/main_form.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "quote/quote_grid_rows.h"
#include "quote/saved_quotes.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/saved_quotes_page.h"
#include "support/event_loop_wait.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

class SavedQuotesWindow : public ::testing::Test {
 protected:
  // The order matters here. The runtime and program folders are set before the form is built, and
  // the catalogue is opened and Admin signed in before the window is shown. Any warning raised up
  // to the first processEvents fails the fixture.
  void SetUp() override {
    // Anything the window puts in its runtime folder lands in this test's own temporary folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    platform::set_program_dir(dir_.path());
    window_ = std::make_unique<TMainForm>(
        std::make_unique<store::StoreSet>(dir_.path(), test_support::store_keys("tajne")));
    window_->show_warning = [this](const QString& t) { warnings_ << t; };
    // Records each suggested name and answers with answer_; an empty optional stands for the agent
    // cancelling, which the first test uses to show nothing is saved.
    window_->ask_save_name = [this](const QString& suggested) -> std::optional<QString> {
      suggested_ << suggested;
      return answer_;
    };
    ASSERT_TRUE(window_->stores().open_catalogue());
    ASSERT_TRUE(store::sign_in(*window_->stores().Db_dane, "Admin", "tajne"));
    window_->resize(1100, 700);
    window_->show();
    QApplication::processEvents();
    ASSERT_TRUE(warnings_.isEmpty());
  }

  void TearDown() override {
    // The program's own close path runs while the form still exists, before the unique_ptr
    // destroys it.
    window_->close_program();
    window_.reset();
  }

  QuoteGrid* grid() const { return window_->quote_grid(); }
  // This is the widget sitting on the grid's current index, or null when no cell editor is open,
  // which is why type_into asserts on it.
  QLineEdit* editor() const { return qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex())); }

  // Types into the grid's editor without leaving the cell.
  void type_into(const char* column, const QString& text) {
    // Moves to the grid row that shows the column; the following processEvents gives the grid a
    // turn of the event loop to open its editor before it is looked up.
    grid()->focus_row(quote::quote_grid_row_of_column(QString::fromLatin1(column)));
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr) << column;
    // The text stays in the editor only, never committed here; the tests rely on save and open to
    // deal with it.
    editor()->setText(text);
  }

  // Counts rows in the list view's model, which the search filter shrinks, unlike
  // saved_quotes().row_count(), the records held; after a filtered delete the two can differ (0
  // shown, 1 held).
  int shown_rows() const { return window_->saved_quotes_page()->v_dane->model()->rowCount(); }

  void select_list_row(int view_row) {
    QTableView* v = window_->saved_quotes_page()->v_dane;
    // Selects by the nazwa column; the open and delete buttons act on the list's current row.
    v->setCurrentIndex(v->model()->index(view_row, window_->saved_quotes().column_index(u"nazwa")));
  }

  test_support::TempFolder runtime_;
  test_support::TempFolder dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList warnings_;
  QStringList suggested_;
  std::optional<QString> answer_;
};

}  // namespace

// Saving takes the uncommitted editor text first: the name suggested is built from nazwisko
// ("Nowak; "), and the stored row carries Nowak under the name the agent chose.
TEST_F(SavedQuotesWindow, SaveTakesWhatIsStillInTheEditorUnderTheGivenName) {
  type_into("nazwisko", "Nowak");
  answer_ = QStringLiteral("Oferta Nowak");
  window_->findChild<QToolButton*>("btn_save")->click();
  EXPECT_EQ(suggested_, QStringList{"Nowak; "});
  EXPECT_EQ(window_->toast()->text(), QString::fromUtf8(quote::kSavedText));
  ASSERT_EQ(window_->saved_quotes().row_count(), 1);
  EXPECT_EQ(window_->saved_quotes().text(0, u"nazwa"), "Oferta Nowak");
  EXPECT_EQ(shown_rows(), 1);
  const auto nazwisko = window_->stores().Db_dane->one_field_value(store::Dane(), u"nazwisko", "nazwa=?",
                                                                   {QStringLiteral("Oferta Nowak")});
  ASSERT_TRUE(nazwisko);
  EXPECT_EQ(nazwisko->toString(), "Nowak");

  // Cancelled: nothing saved.
  answer_.reset();
  // Clears the toast so that an empty text afterwards shows the cancelled save raised no message.
  window_->toast()->show_message("", "");
  window_->findChild<QToolButton*>("btn_save")->click();
  EXPECT_EQ(window_->saved_quotes().row_count(), 1);
  EXPECT_TRUE(window_->toast()->text().isEmpty());
}

// 31.02.2024 is not a real date, so the save stops at the warning before any name is asked. It
// writes nothing and leaves the editor open with the text as typed.
TEST_F(SavedQuotesWindow, SaveStopsLikeStartWhenTheOpenEditorsValueCannotBeWritten) {
  type_into("data_od", "31.02.2024");
  answer_ = QStringLiteral("Nie zapisane");
  window_->findChild<QToolButton*>("btn_save")->click();
  EXPECT_EQ(warnings_, QStringList{"Wprowadzona wartość nie jest poprawna"});
  EXPECT_TRUE(suggested_.isEmpty()) << "no name asked for";
  EXPECT_EQ(window_->saved_quotes().row_count(), 0);
  EXPECT_NE(window_->toast()->text(), QString::fromUtf8(quote::kSavedText));
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), "31.02.2024") << "the agent's text stays to be corrected";
}

// Brudnopis is typed after the save but never written. Opening row 0 must replace the quote with
// the saved Nowak and reopen the editor on Nowak, and committing that editor must not bring
// Brudnopis back.
TEST_F(SavedQuotesWindow, OpenReplacesTheQuoteAndReopensTheEditorOnTheNewValues) {
  type_into("nazwisko", "Nowak");
  answer_ = QStringLiteral("a");
  window_->findChild<QToolButton*>("btn_save")->click();

  // Typed, never written: opening must neither keep it nor write it later.
  type_into("nazwisko", "Brudnopis");
  select_list_row(0);
  window_->saved_quotes_page()->btn_open->click();
  QApplication::processEvents();
  EXPECT_EQ(window_->findChild<QTabWidget*>("pg1")->currentWidget(), window_->findChild<QWidget*>("tab_www"));
  EXPECT_EQ(window_->quote_record().text(0, u"nazwisko"), "Nowak");
  EXPECT_EQ(window_->quote_record().text(0, u"nazwa"), "a");
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), "Nowak");
  // Committing now writes whatever the reopened editor holds, so an unchanged Nowak shows it held
  // the loaded value, not the stale draft.
  grid()->commit_editor();
  EXPECT_EQ(window_->quote_record().text(0, u"nazwisko"), "Nowak");

  // From the list's own page, the page switches to the quote.
  window_->findChild<QTabWidget*>("pg1")->setCurrentWidget(window_->findChild<QWidget*>("tab_save"));
  window_->saved_quotes_page()->btn_open->click();
  EXPECT_EQ(window_->findChild<QTabWidget*>("pg1")->currentWidget(), window_->findChild<QWidget*>("tab_www"));

  // A double click on a row opens it too.
  window_->findChild<QToolButton*>("btn_cls")->click();
  // Clearing the quote first makes nazwisko null, so the double click alone is what brings Nowak
  // back.
  ASSERT_TRUE(window_->quote_record().is_null(0, u"nazwisko"));
  QTableView* v = window_->saved_quotes_page()->v_dane;
  emit v->doubleClicked(v->model()->index(0, window_->saved_quotes().column_index(u"nazwa")));
  EXPECT_EQ(window_->quote_record().text(0, u"nazwisko"), "Nowak");
}

// Two quotes are saved without typing. The test checks the list's headings and hidden id column,
// and that search matches the date as displayed (dd.MM.yyyy HH:mm) but not the ISO form it is
// stored in.
TEST_F(SavedQuotesWindow, DeleteAndSearchWorkOnTheListShown) {
  answer_ = QStringLiteral("Kowalski");
  window_->findChild<QToolButton*>("btn_save")->click();
  answer_ = QStringLiteral("Nowak");
  window_->findChild<QToolButton*>("btn_save")->click();
  ASSERT_EQ(shown_rows(), 2);
  EXPECT_EQ(window_->saved_quotes_page()->v_dane->model()->headerData(window_->saved_quotes().column_index(u"nazwa"), Qt::Horizontal),
            "Nazwa");
  EXPECT_EQ(window_->saved_quotes_page()->v_dane->model()->headerData(window_->saved_quotes().column_index(u"data_wpr"), Qt::Horizontal),
            "Data");
  EXPECT_TRUE(window_->saved_quotes_page()->v_dane->isColumnHidden(window_->saved_quotes().column_index(u"id")));
  EXPECT_EQ(window_->saved_quotes_page()->search_edit->placeholderText(), "Szukaj ...");

  // "Data" in the program's own form; the search finds what is shown.
  const int data_column = window_->saved_quotes().column_index(u"data_wpr");
  const QString shown = window_->saved_quotes_page()->v_dane->model()->index(0, data_column).data().toString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(shown).hasMatch())
      << shown.toStdString();
  // The first 10 characters are the date alone, which both quotes saved moments apart share.
  window_->saved_quotes_page()->search_edit->setText(shown.left(10));
  window_->saved_quotes_page()->apply_search();
  EXPECT_EQ(shown_rows(), 2) << "found by the date as shown";
  window_->saved_quotes_page()->search_edit->setText(shown);
  window_->saved_quotes_page()->apply_search();
  // GE rather than EQ: the two saves may fall in different minutes, so only the row that was read
  // is certain to match.
  EXPECT_GE(shown_rows(), 1) << "found by the date and time as shown";
  // For a shown "05.03.2024 14:30" this gives "2024-03-05", which finds nothing.
  const QString stored_form = QDate::fromString(shown.left(10), QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate);
  window_->saved_quotes_page()->search_edit->setText(stored_form);
  window_->saved_quotes_page()->apply_search();
  EXPECT_EQ(shown_rows(), 0) << "the stored form is not what the agent sees";

  // A lower-case "kowal" is expected to match Kowalski.
  window_->saved_quotes_page()->search_edit->setText("kowal");
  window_->saved_quotes_page()->apply_search();  // what the pause after typing does
  ASSERT_EQ(shown_rows(), 1);
  select_list_row(0);
  // Delete acts on the filtered list's selected row. Kowalski goes, and Nowak stays in the record
  // but is hidden by the filter, so the view is empty.
  window_->saved_quotes_page()->btn_del->click();
  ASSERT_EQ(window_->saved_quotes().row_count(), 1);
  EXPECT_EQ(window_->saved_quotes().text(0, u"nazwa"), "Nowak");
  EXPECT_EQ(shown_rows(), 0);

  // Clearing the search shows Nowak again; the direct query confirms the delete reached the dane
  // table.
  window_->saved_quotes_page()->clear_button->click();
  EXPECT_EQ(shown_rows(), 1);
  const auto left = window_->stores().Db_dane->execute_list({&store::Dane()}, "select nazwa from dane");
  ASSERT_TRUE(left);
  ASSERT_EQ(left->rows.size(), 1);
  EXPECT_EQ(left->rows[0][0].toString(), "Nowak");
}

// Typing in the search box filters the list once the pause after the last
// key has passed: the page's own single-shot timer runs it, not the keys.
TEST_F(SavedQuotesWindow, TypedSearchFiltersWhenItsDelayHasRunOut) {
  answer_ = QStringLiteral("Kowalski");
  window_->findChild<QToolButton*>("btn_save")->click();
  answer_ = QStringLiteral("Nowak");
  window_->findChild<QToolButton*>("btn_save")->click();
  ASSERT_EQ(shown_rows(), 2);
  SavedQuotesPage* page = window_->saved_quotes_page();
  QTimer* delay = nullptr;
  for (QTimer* timer : page->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
    // The delay timer is picked out by its interval among the page's direct child timers.
    if (timer->interval() == SavedQuotesPage::kSearchDelayMs) delay = timer;
  }
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->interval(), 300);
  EXPECT_TRUE(delay->isSingleShot());
  EXPECT_FALSE(delay->isActive());

  page->search_edit->setFocus();
  for (const QChar c : QStringLiteral("kowal")) {
    // A key event with text but no key code is enough for QLineEdit to insert the character, and
    // the keys start the delay rather than filtering.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(page->search_edit, &press);
  }
  ASSERT_EQ(page->search_edit->text(), "kowal");
  // The keys only started the delay: nothing is filtered yet.
  EXPECT_TRUE(delay->isActive());
  EXPECT_EQ(shown_rows(), 2);

  // Waits up to 10 s for the timer to fire and filter; the 300 ms delay sits well inside that
  // bound.
  ASSERT_TRUE(test_support::wait_until([&] { return shown_rows() == 1; }, 10000));
  EXPECT_FALSE(delay->isActive());
  EXPECT_EQ(page->v_dane->model()->index(0, window_->saved_quotes().column_index(u"nazwa")).data().toString(),
            "Kowalski");
}
