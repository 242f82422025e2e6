/*
 * Drives the quote grid with real key, focus and mouse events on a record built from a fresh
 * unencrypted store. QuoteGridTest covers editing: power converted between kW and KM while typing,
 * Enter and Tab moving past headings and hidden rows, capitals fields, when typed text reaches the
 * record, how values are shown, the vehicle-kind combo, column widths, refusal of invalid text and
 * the length limit. QuoteGridOnDesktop places the grid in a window standardised to a desktop font,
 * at widths the main window gives it, and checks that VINs, captions and cut values show whole.
 * Events are sent synchronously and followed by processEvents, so posted work has run before the
 * record is read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <optional>

#include "app/font_standardisation.h"
#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "quote/quote_actions.h"
#include "quote/ui/quote_grid.h"
#include "quote/ui/quote_grid_model.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "support/desktop_font.h"
#include "support/program_look.h"
#include "support/quote_grid_reading.h"
#include "support/temp_folder.h"

namespace {

// Grid row of a column; headings and hidden rows take rows too, so this is not a column index.
int row_of(const char* column) { return quote::quote_grid_row_of_column(QString::fromLatin1(column)); }

class QuoteGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opened without a key, and the tables are created because the file is new.
    db_ = store::Store::connect(*store::CreateDaneModel(), {dir_.file("tu_dane_u.db"), {}, false, {}});
    ASSERT_TRUE(db_ && db_->create_missing_tables());
    // The record is dated 2024-06-01, so a fresh quote's year shows as 2024.
    ASSERT_TRUE(quote::create_tt(db_.get(), tt_, {}, QDate(2024, 6, 1)));
    grid_ = std::make_unique<QuoteGrid>(&tt_);
    grid_->resize(500, 700);
    // Shown, so editors open and cells get real geometry.
    grid_->show();
    QApplication::processEvents();
  }

  // Null when no editor is open on the current cell.
  QWidget* editor() const { return grid_->indexWidget(grid_->currentIndex()); }

  void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    // Press and release both go to the widget; processEvents then runs anything they posted.
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
  }

  void type(const QString& text) {
    // The editor is looked up anew for each character; key 0 with a text makes the editor insert
    // that text.
    for (QChar c : text) press(editor(), 0, QString(c));
  }

  void select_all_and_type(const char* column, const QString& text) {
    // focus_row opens the row's editor, and selecting all makes the typing replace the old text.
    grid_->focus_row(row_of(column));
    auto* line = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(line, nullptr) << column;
    line->selectAll();
    type(text);
  }

  test_support::TempFolder dir_;
  std::unique_ptr<store::Store> db_;
  MemTable tt_;
  // Declared last, so the grid is destroyed before the record it points at.
  std::unique_ptr<QuoteGrid> grid_;
};

}  // namespace

TEST_F(QuoteGridTest, TypingOnePowerWritesTheOther) {
  // 100 kW becomes 136 KM (100 / 0.7355 ≈ 135.96), written while typing, before the cell is left.
  select_all_and_type("mockw", "100");
  EXPECT_EQ(tt_.value(0, u"mockw"), QVariant(100.0));
  EXPECT_EQ(tt_.value(0, u"mockm"), QVariant(136.0));
  EXPECT_FALSE(grid_->moc_edit());

  select_all_and_type("mockm", "136");
  // 136 KM gives back exactly 100 kW.
  EXPECT_EQ(tt_.value(0, u"mockw"), QVariant(100.0));

  // Clearing KM sets kW to 0.
  auto* line = qobject_cast<QLineEdit*>(editor());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  press(line, Qt::Key_Backspace);
  // An empty KM cell is null, while kW becomes 0.
  EXPECT_TRUE(tt_.is_null(0, u"mockm"));
  EXPECT_EQ(tt_.value(0, u"mockw"), QVariant(0.0));

  // Decimal comma is read as Polish notation.
  select_all_and_type("mockw", "77,2");
  // 77,2 kW gives 105 KM (77.2 / 0.7355 ≈ 104.96).
  EXPECT_EQ(tt_.value(0, u"mockw"), QVariant(77.2));
  EXPECT_EQ(tt_.value(0, u"mockm"), QVariant(105.0));
}

TEST_F(QuoteGridTest, LoadedPowersAreNeverConverted) {
  // 77.2 kW and 104 KM do not match the conversion, which would give 105, so any conversion on
  // focus would show.
  tt_.set_value(0, u"mockw", 77.2);
  tt_.set_value(0, u"mockm", 104.0);
  grid_->focus_row(row_of("mockw"));
  grid_->focus_row(row_of("mockm"));
  grid_->focus_row(row_of("vin"));
  EXPECT_EQ(tt_.value(0, u"mockw"), QVariant(77.2));
  EXPECT_EQ(tt_.value(0, u"mockm"), QVariant(104.0));
}

TEST_F(QuoteGridTest, EnterAndTabSkipHeadingsAndHiddenRows) {
  const struct {
    const char* from;
    int key;
    const char* to;
  } moves[] = {
      {"nazwisko", Qt::Key_Return, "imie"},
      {"data_od", Qt::Key_Return, "rodzaj_poj"},  // hidden claim rows and the "Pojazd" heading
      {"data_od", Qt::Key_Tab, "rodzaj_poj"},
      {"mockm", Qt::Key_Enter, "vin"},            // hidden "Wersja"
      {"pesel", Qt::Key_Tab, "data_pj"},
      {"paliwo", Qt::Key_Return, "pojemnosc"},
      {"przebieg2", Qt::Key_Return, "zzagranicy"},
  };
  // Each move starts in one row's editor and must land on the next editable row with its editor
  // open.
  for (const auto& m : moves) {
    grid_->focus_row(row_of(m.from));
    ASSERT_NE(editor(), nullptr) << m.from;
    QWidget* target = editor();
    // A combo with a line edit gets its keys through that line edit, as typing would.
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) target = combo->lineEdit();
    press(target, m.key);
    EXPECT_EQ(grid_->current_row(), row_of(m.to)) << m.from << " -> " << m.to;
    EXPECT_NE(editor(), nullptr) << m.to;
  }
}

TEST_F(QuoteGridTest, EveryCapitalsFieldKeepsTheCursorAtTheEndOfTheTypedText) {
  for (const char* column : {"nr_rej", "vin"}) {
    // "straße1234" becomes "STRASSE1234": ß turns into two letters, so the text grows from 10 to
    // 11 characters and the cursor must follow to 11.
    select_all_and_type(column, QString::fromUtf8("straße1234"));
    auto* line = qobject_cast<QLineEdit*>(editor());
    ASSERT_NE(line, nullptr) << column;
    EXPECT_EQ(line->text(), QStringLiteral("STRASSE1234")) << column;
    EXPECT_EQ(line->cursorPosition(), 11) << column;
  }
}

TEST_F(QuoteGridTest, TextIsWrittenWhenTheCellIsLeft) {
  select_all_and_type("nr_rej", "wa12345");
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor())->text(), QStringLiteral("WA12345"));
  EXPECT_TRUE(tt_.is_null(0, u"nr_rej"));  // not yet: it posts on leaving
  // Return leaves the cell, which writes the text.
  press(editor(), Qt::Key_Return);
  EXPECT_EQ(tt_.text(0, u"nr_rej"), QStringLiteral("WA12345"));

  // commit_editor() writes what is typed (for actions from buttons that take no focus).
  select_all_and_type("nazwisko", "Kowalski");
  // Writes without leaving the cell.
  grid_->commit_editor();
  EXPECT_EQ(tt_.text(0, u"nazwisko"), QStringLiteral("Kowalski"));
}

TEST_F(QuoteGridTest, AFreshQuoteRefreshesTheOpenEditor) {
  select_all_and_type("nazwisko", "Stary");
  // Starts a fresh quote while the surname editor is still open.
  ASSERT_TRUE(quote::btn_clsClick(tt_, QDate(2024, 6, 1)));
  QApplication::processEvents();
  ASSERT_EQ(grid_->current_row(), row_of("nazwisko"));
  ASSERT_NE(editor(), nullptr);
  // The open editor must show the fresh empty value, not the typed "Stary".
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor())->text(), QString());
  grid_->focus_row(row_of("imie"));  // leaving must not write the old text back
  EXPECT_TRUE(tt_.is_null(0, u"nazwisko"));
  // The fresh quote's default of 4 doors is in place.
  EXPECT_EQ(tt_.integer(0, u"drzwi"), 4);
}

TEST_F(QuoteGridTest, ShowsValuesAsTheAgentReadsThem) {
  QuoteGridModel* m = grid_->grid_model();
  auto shown = [&](const char* column) { return m->index(row_of(column), 1).data().toString(); };
  // Values are set straight in the record; shown reads the model's text of the value column.
  tt_.set_value(0, u"rodzaj_poj", qint64(21));
  tt_.set_value(0, u"data_od", QDate(2024, 3, 1));
  tt_.set_value(0, u"mockw", 77.2);
  tt_.set_value(0, u"kier_prawa", true);
  // Code 21 shows by its name, a date as day.month.year, a number with a decimal comma, and
  // Booleans as TAK or NIE.
  EXPECT_EQ(shown("rodzaj_poj"), QStringLiteral("mikrobus"));
  EXPECT_EQ(shown("data_od"), QStringLiteral("01.03.2024"));
  EXPECT_EQ(shown("mockw"), QStringLiteral("77,2"));
  EXPECT_EQ(shown("kier_prawa"), QStringLiteral("TAK"));
  EXPECT_EQ(shown("zzagranicy"), QStringLiteral("NIE"));
  EXPECT_EQ(shown("rok_prod"), QStringLiteral("2024"));
  EXPECT_EQ(shown("nazwisko"), QString());
  // Row 0 is a heading that cannot be selected.
  EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Ubezpieczający"));
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(grid_->isRowHidden(row_of("lata_oc"), {}));
  EXPECT_TRUE(grid_->isRowHidden(row_of("wersja"), {}));
}

TEST_F(QuoteGridTest, VehicleKindComboStoresTheRealCode) {
  grid_->focus_row(row_of("rodzaj_poj"));
  auto* combo = qobject_cast<QComboBox*>(editor());
  ASSERT_NE(combo, nullptr);
  // The items are not in code order: index 17 stores code 21.
  EXPECT_EQ(combo->itemText(16), QStringLiteral("autobus"));
  EXPECT_EQ(combo->itemText(18), QStringLiteral("wózek inwalidzki"));
  combo->setCurrentIndex(17);
  // Qt emits activated only for a pick by the user, not on setCurrentIndex, so the signal is
  // emitted here by hand.
  emit combo->activated(17);  // as a pick by the agent
  EXPECT_EQ(tt_.integer(0, u"rodzaj_poj"), 21);
}

TEST_F(QuoteGridTest, CaptionColumnIsHalfTheWidth) {
  grid_->resize(600, 700);
  QApplication::processEvents();
  // At first the caption column takes half the viewport.
  EXPECT_EQ(grid_->columnWidth(0), grid_->viewport()->width() / 2);
  grid_->set_header_width(320);
  // A width set explicitly is kept as given.
  EXPECT_EQ(grid_->columnWidth(0), 320);
  // Never so narrow that a caption is cut, while the values keep a third.
  grid_->set_header_width(60);
  const QFontMetrics metrics(grid_->font());
  // 60 is too narrow, so the column grows to fit the longest caption on one line yet stays within
  // two thirds of the viewport.
  EXPECT_GT(grid_->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Data następnych badań technicznych")));
  EXPECT_LE(grid_->columnWidth(0), grid_->viewport()->width() * 2 / 3);
  // Too narrow for both: a whole VIN keeps its room in the values, as long
  // as the captions keep a third (they wrap).
  grid_->resize(260, 700);
  QApplication::processEvents();
  // At 260 pixels the captions get only a third and wrap, leaving room for a whole VIN.
  EXPECT_EQ(grid_->columnWidth(0), grid_->viewport()->width() / 3);
  tt_.set_value(0, u"vin", QStringLiteral("TMBJJ7NE8L0123456"));
  EXPECT_TRUE(test_support::value_shows_whole(*grid_, row_of("vin")));
}

TEST_F(QuoteGridTest, TypedTextThatMakesNoValueKeepsItsEditorAndIsNeverDroppedSilently) {
  QStringList told;
  // Each refusal emits invalid_value; the count shows how many attempts to leave were refused.
  QObject::connect(grid_.get(), &QuoteGrid::invalid_value, [&](const QString& text) { told << text; });
  const QString message = QStringLiteral("Wprowadzona wartość nie jest poprawna");
  const struct {
    const char* column;
    const char* typed;
    bool arrows_move;  // a spin box's arrows step its number instead
  } cases[] = {
      {"data_od", "31.02.2024", true},  // a date that does not exist
      {"data_pj", "12.13.2020", true},
      {"mockw", "-", true},             // a number cut short
      {"pojemnosc", "-", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    told.clear();
    // The value before the edit; every refusal must leave it unchanged.
    const QVariant before = tt_.value(0, QString::fromLatin1(c.column));
    grid_->focus_row(row_of(c.column));
    QWidget* edit = editor();
    ASSERT_NE(edit, nullptr);
    // Date and spin editors hold their line edit inside; a plain line edit is itself the line.
    auto* line = edit->findChild<QLineEdit*>();
    if (auto* own = qobject_cast<QLineEdit*>(edit)) line = own;
    ASSERT_NE(line, nullptr);
    line->selectAll();
    for (QChar ch : QString::fromLatin1(c.typed)) press(line, 0, QString(ch));
    ASSERT_EQ(line->text(), QString::fromLatin1(c.typed));

    // Enter, Tab, the arrow and leaving the cell all keep the editor on the text.
    press(edit, Qt::Key_Return);
    press(edit, Qt::Key_Tab);
    // Down is pressed only where it does not step a spin box's number.
    if (c.arrows_move) press(line, Qt::Key_Down);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
    // A click in the VIN row's value cell, another way to leave.
    const QPoint other = grid_->visualRect(grid_->grid_model()->index(row_of("vin"), 1)).center();
    QMouseEvent click(QEvent::MouseButtonPress, other, grid_->viewport()->mapToGlobal(other), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid_->viewport(), &click);
    // Return, Tab, Down, focus out, the click and this commit make 6 refusals, or 5 without Down.
    EXPECT_FALSE(grid_->commit_editor());
    EXPECT_EQ(told.size(), c.arrows_move ? 6 : 5);
    EXPECT_EQ(told.value(0).toStdString(), message.toStdString());
    EXPECT_EQ(grid_->current_row(), row_of(c.column));
    ASSERT_EQ(editor(), edit);
    EXPECT_EQ(line->text(), QString::fromLatin1(c.typed));
    EXPECT_EQ(tt_.value(0, QString::fromLatin1(c.column)), before);

    // Escape abandons the change; the next row can then be reached.
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(tt_.value(0, QString::fromLatin1(c.column)), before);
    grid_->focus_row(row_of("vin"));
    EXPECT_EQ(grid_->current_row(), row_of("vin"));
  }
}

// Each editor takes at most 250 characters: 300 inserted at once keep 250, and 250 reach the
// record.
TEST_F(QuoteGridTest, TextEditorsTakeAtMostTheColumnsCharacters) {
  for (const char* column : {"nazwisko", "nr_rej", "paliwo"}) {
    SCOPED_TRACE(column);
    grid_->focus_row(row_of(column));
    QWidget* edit = editor();
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit);
    // paliwo is edited in a combo, whose line edit holds the limit.
    if (auto* combo = qobject_cast<QComboBox*>(edit)) line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->insert(QString(300, u'x'));
    EXPECT_EQ(line->text().size(), 250);
    press(line, Qt::Key_Return);
    EXPECT_EQ(tt_.text(0, QString::fromLatin1(column)).size(), 250);
  }
}

namespace {

// The grid in the program's skin, on a window standardised to a desktop font
// as the main window is, as wide as the maximised main window gives it on a
// screen 1366 pixels wide: about 640 pixels, 416 under Qt's own scaling at
// 150 %.
struct DesktopCase {
  const char* name;
  // -12 is the case named font15px: 12 pixels plus the 3 more.
  int desktop_height;  // negative pixels, before the program's 3 pixels more
  int grid_width;
};

// Names a failing case by its name.
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

class QuoteGridOnDesktop : public ::testing::TestWithParam<DesktopCase> {
 protected:
  void SetUp() override {
    // The program's look must be applied, or the fixture stops here.
    ASSERT_TRUE(look_.applied());
    db_ = store::Store::connect(*store::CreateDaneModel(), {dir_.file("tu_dane_u.db"), {}, false, {}});
    ASSERT_TRUE(db_ && db_->create_missing_tables());
    ASSERT_TRUE(quote::create_tt(db_.get(), tt_, {}, QDate(2024, 6, 1)));
    // The desktop font comes from the case, before the window is laid out.
    font_.emplace(QStringLiteral("DejaVu Sans"), GetParam().desktop_height);
    auto* layout = new QVBoxLayout(&window_);
    // No margins, so the grid is exactly as wide as the window.
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QuoteGrid(&tt_, &window_);
    layout->addWidget(grid_);
    StandardizeFormFont(&window_);
    window_.resize(GetParam().grid_width, 600);
    window_.show();
    QApplication::processEvents();
  }

  // Constructed first and destroyed last, so the look lasts through the whole test.
  test_support::ProgramLook look_;
  test_support::TempFolder dir_;
  std::unique_ptr<store::Store> db_;
  MemTable tt_;
  std::optional<test_support::DesktopFont> font_;
  QWidget window_;
  // A child of window_, which owns it; window_ is declared after tt_, so the grid is destroyed
  // before the record.
  QuoteGrid* grid_ = nullptr;
};

// A real one, the demo certificate's, and one of the widest characters a VIN may hold.
const char* const kVins[] = {"TMBJJ7NE8L0123456", "TMBDEMO0000000001", "WWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMM"};

}  // namespace

TEST_P(QuoteGridOnDesktop, AWholeVinShowsInItsCellAndInItsEditor) {
  const int vin = row_of("vin");
  for (const char* typed : kVins) {
    SCOPED_TRACE(typed);
    tt_.set_value(0, u"vin", QString::fromLatin1(typed));
    QApplication::processEvents();
    // Each VIN must show whole both in its cell and in its open editor.
    EXPECT_TRUE(test_support::value_shows_whole(*grid_, vin));
    EXPECT_TRUE(test_support::editor_shows_whole(*grid_, vin));
  }
}

TEST_P(QuoteGridOnDesktop, EveryCaptionShowsWholeOnAsManyLinesAsItTakes) {
  EXPECT_TRUE(test_support::captions_show_whole(*grid_));
  // A caption that wraps makes its row taller than a one-line row.
  const QFontMetrics metrics(grid_->font());
  // The taller-row check applies only when this caption is wider than its room, so it holds for
  // every font and width.
  const int longest = row_of("data_badan");
  const int caption_room = grid_->cell_text_rect(longest, QuoteGridModel::kCaptionColumn).width();
  if (metrics.horizontalAdvance(quote::kQuoteGridRows[static_cast<size_t>(longest)].caption_text()) > caption_room) {
    EXPECT_GT(grid_->visualRect(grid_->grid_model()->index(longest, 0)).height(),
              grid_->visualRect(grid_->grid_model()->index(row_of("drzwi"), 0)).height());
  }
}

// A value the cell still cuts (a company's long name) shows whole as the
// cell's tooltip; one that fits shows none.
TEST_P(QuoteGridOnDesktop, ACutValueShowsWholeAsItsTooltip) {
  const QString long_name = QStringLiteral(
      "Przedsiębiorstwo Handlowo-Usługowe Transport Międzynarodowy i Spedycja Kowalski i Wspólnicy Spółka Jawna");
  tt_.set_value(0, u"nazwisko", long_name);
  tt_.set_value(0, u"vin", QStringLiteral("WWWWWWWWWWWWWWWWW"));
  // Focus is on another row, so nazwisko shows as a cell rather than an editor.
  grid_->focus_row(row_of("imie"));
  EXPECT_EQ(test_support::tooltip_over(*grid_, row_of("nazwisko"), QuoteGridModel::kValueColumn).toStdString(),
            long_name.toStdString());
  // Focus moves away so the VIN row is a plain cell; a VIN of W's fits, and so does the caption of
  // marka, so neither has a tooltip.
  grid_->focus_row(row_of("nazwisko"));
  EXPECT_EQ(test_support::tooltip_over(*grid_, row_of("vin"), QuoteGridModel::kValueColumn).toStdString(), "");
  EXPECT_EQ(test_support::tooltip_over(*grid_, row_of("marka"), QuoteGridModel::kCaptionColumn).toStdString(), "");
}

// The last argument names each test by its case name.
INSTANTIATE_TEST_SUITE_P(
    Fonts, QuoteGridOnDesktop,
    ::testing::Values(DesktopCase{"font15px_grid640", -12, 640}, DesktopCase{"font19px_grid640", -16, 640},
                      DesktopCase{"font21px_grid640", -18, 640}, DesktopCase{"font15px_grid416", -12, 416}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

// In a grid too narrow for a caption's longest word the caption shows whole
// as its tooltip.
TEST_F(QuoteGridTest, ACaptionCutInANarrowGridShowsWholeAsItsTooltip) {
  // The program's look, applied for this test only.
  test_support::ProgramLook look;
  // 150 pixels is narrower than this caption's longest word.
  grid_->resize(150, 700);
  QApplication::processEvents();
  EXPECT_EQ(test_support::tooltip_over(*grid_, row_of("nazwisko"), QuoteGridModel::kCaptionColumn).toStdString(),
            "Nazwisko/nazwa");
}
