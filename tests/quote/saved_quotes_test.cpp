/*
 * Exercises saving, listing, opening and deleting saved quotes against a real encrypted quote
 * store. The fixture opens the store, builds the quote record tt_ and loads the saved list td_,
 * and each test then drives the btn_* actions with a fixed clock. Every notification lands in
 * toasts_, so a test can check exactly which messages a call gave. stored_rows counts rows in the
 * store itself, so the count can be compared with the list. Store failures are forced by triggers
 * that abort inserts or deletes, or by passing a null store.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "data/store/store_test_util.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "quote/saved_quotes.h"
#include "quote/zeruj_tt.h"
#include "support/temp_folder.h"

namespace {

// Fixed clock with whole seconds, so saved timestamps compare exactly and several saves can share
// one second.
const QDateTime kNow(QDate(2030, 6, 15), QTime(14, 30, 5));
const QString kDbError = QString::fromUtf8(quote::kDbErrorText);

// Wraps the value as qint64, so expected values carry the same 64-bit type the record's integer
// cells are compared with.
QVariant i64(qint64 v) { return QVariant::fromValue(v); }

// A quote store of its own (encrypted, as the program keeps it), the quote
// record built from it as at start, and the saved list.
class SavedQuotes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store file lives in the temporary folder, so each test starts with an empty store.
    db_ = store_test::open_store(dir_.file("tu_dane_u.db"), store::CreateDaneModel, store_test::kQuoteKey);
    ASSERT_TRUE(db_);
    // A file head equal to the plain header would mean the store was written unencrypted.
    ASSERT_NE(store_test::file_head(dir_.file("tu_dane_u.db")), store_test::kPlainHeader);
    // The store must be open before either record is built; the fresh quote is dated 2030-06-15,
    // the year the test later expects in rok_prod.
    ASSERT_TRUE(quote::create_tt(db_.get(), tt_, notifier(), QDate(2030, 6, 15)));
    ASSERT_TRUE(quote::zaladuj_dane(db_.get(), td_, notifier()));
  }

  quote::Notifier notifier() {
    // The lambda captures this, so a notifier must not outlive the fixture; it appends every text
    // in call order.
    return [this](const QString& text) { toasts_ << text; };
  }

  void set(const char16_t* column, const QVariant& value) {
    // A failed write stops only this helper, reporting the column name; the calling test then goes
    // on.
    ASSERT_TRUE(tt_.set_value(0, QStringView(column), value)) << QString::fromUtf16(column).toStdString();
  }

  bool save(const QString& name, const QDateTime& now = kNow) {
    return quote::btn_saveClick(db_.get(), tt_, td_, name, notifier(), now);
  }

  QStringList list_names() const {
    QStringList names;
    for (int r = 0; r < td_.row_count(); ++r) names << td_.text(r, u"nazwa");
    return names;
  }

  qint64 stored_rows() {
    // Reads the store rather than td_, so a list that disagrees with the store shows; -1 marks a
    // failed or empty query, so it never passes as a count.
    const auto result = db_->execute_list({&store::Dane()}, "select count(*) from dane");
    return result && !result->rows.isEmpty() ? result->rows[0][0].toLongLong() : -1;
  }

  // Declared before db_, so the folder outlives the store: members are destroyed in reverse order.
  test_support::TempFolder dir_;
  std::unique_ptr<store::Store> db_;
  MemTable tt_;
  MemTable td_;
  QStringList toasts_;
};

// An empty string stands for a cell left unset.
struct NameCase {
  const char* nazwisko;
  const char* imie;
  const char* nr_rej;
  const char* expected;
};

class DefaultSaveName : public ::testing::TestWithParam<NameCase> {};
}  // namespace

TEST_P(DefaultSaveName, JoinsNameAndPlate) {
  MemTable tt;
  // Only the three columns the name is made of, so the name is checked without any store.
  tt.set_columns({memtable::text_column("nazwisko"), memtable::text_column("imie"), memtable::text_column("nr_rej")});
  tt.open();
  tt.append_row();
  const NameCase& c = GetParam();
  // An empty text stands for a cell never filled.
  if (*c.nazwisko) tt.set_value(0, u"nazwisko", QString::fromUtf8(c.nazwisko));
  if (*c.imie) tt.set_value(0, u"imie", QString::fromUtf8(c.imie));
  if (*c.nr_rej) tt.set_value(0, u"nr_rej", QString::fromUtf8(c.nr_rej));
  EXPECT_EQ(quote::default_save_name(tt).toStdString(), c.expected);
}

// Kowalski, Jan and WA12345 make "Kowalski Jan; WA12345"; a missing first name drops its blank,
// and all empty still gives "; ". In the last case "  Łęcka " and "Zofia  " become "Łęcka  Zofia":
// the outer blanks go, the inner two stay.
INSTANTIATE_TEST_SUITE_P(Names, DefaultSaveName,
                         ::testing::Values(NameCase{"Kowalski", "Jan", "WA12345", "Kowalski Jan; WA12345"},
                                           NameCase{"Kowalski", "", "WA12345", "Kowalski; WA12345"},
                                           NameCase{"", "", "", "; "}, NameCase{"", "Jan", "", "Jan; "},
                                           NameCase{"  Łęcka ", "Zofia  ", "GD 1", "Łęcka  Zofia; GD 1"}));

TEST_F(SavedQuotes, SavedQuoteComesBackAsItWasWithUnsetNumbersAsZero) {
  set(u"nazwisko", QStringLiteral("Żółćńska-Łęcka"));
  set(u"imie", QStringLiteral("Zofia"));
  set(u"miasto", QStringLiteral("Gdańsk"));
  set(u"pesel", QStringLiteral("80010112340"));
  set(u"data_od", to_serial(QDate(2030, 7, 1)));
  set(u"data_pj", to_serial(QDate(1999, 2, 28)));
  set(u"rodzaj_poj", i64(3));
  set(u"nr_rej", QStringLiteral("GD 12345"));
  set(u"marka", QStringLiteral("ŠKODA"));
  set(u"paliwo", QStringLiteral("benzyna/gaz"));
  set(u"pojemnosc", i64(1598));
  set(u"mockw", 77.5);
  set(u"mockm", 105.0);
  set(u"zzagranicy", true);
  set(u"kier_prawa", false);
  // Snapshot of every cell before saving, to compare with what comes back from the store.
  const MemTable before = tt_;

  ASSERT_TRUE(save(QStringLiteral("Łęcka – oferta")));
  EXPECT_EQ(toasts_, QStringList{QString::fromUtf8(quote::kSavedText)});
  ASSERT_EQ(td_.row_count(), 1);
  EXPECT_EQ(td_.text(0, u"nazwa"), QStringLiteral("Łęcka – oferta"));
  // The list row's time is the clock passed to save, not the real time.
  EXPECT_EQ(datetime_from_serial(td_.number(0, u"data_wpr")), kNow);

  // Clearing the record first means every value checked below must have come from the store.
  ASSERT_TRUE(quote::zeruj_tt(tt_));
  ASSERT_TRUE(quote::btn_openClick(db_.get(), td_, 0, tt_, notifier()));
  ASSERT_TRUE(quote::quote_ready(tt_));
  // Opening puts the list row's store id into the record's ID.
  EXPECT_EQ(tt_.integer(0, u"ID"), td_.integer(0, u"id"));
  EXPECT_EQ(tt_.text(0, u"nazwa"), QStringLiteral("Łęcka – oferta"));
  EXPECT_EQ(datetime_from_serial(tt_.number(0, u"data_wpr")), kNow);
  EXPECT_FALSE(tt_.is_null(0, u"Time"));

  // Equal column lists let the index c address the same column in both tables.
  ASSERT_EQ(tt_.columns(), before.columns());
  for (int c = 0; c < before.column_count(); ++c) {
    const memtable::Column& col = before.columns()[static_cast<size_t>(c)];
    // These columns are set by saving and opening themselves and are checked above.
    if (QStringList{"ID", "Time", "nazwa", "data_wpr"}.contains(col.name)) continue;
    SCOPED_TRACE(col.name.toStdString());
    if (!before.is_null(0, c)) {
      EXPECT_EQ(tt_.value(0, c), before.value(0, c));
      continue;
    }
    // Not written means the record's default: numbers and Booleans come back
    // as 0, texts and dates as nothing.
    switch (col.type) {
      case memtable::ColumnType::Integer: EXPECT_EQ(tt_.value(0, c), i64(0)); break;
      case memtable::ColumnType::Float: EXPECT_EQ(tt_.value(0, c), QVariant(0.0)); break;
      case memtable::ColumnType::Boolean: EXPECT_EQ(tt_.value(0, c), QVariant(false)); break;
      default: EXPECT_TRUE(tt_.is_null(0, c)) << tt_.value(0, c).toString().toStdString();
    }
  }
  // A fresh quote's doors and year were saved with it.
  EXPECT_EQ(tt_.value(0, u"drzwi"), i64(4));
  // The year matches the date the record was created with in SetUp.
  EXPECT_EQ(tt_.value(0, u"rok_prod"), i64(2030));
}

TEST_F(SavedQuotes, NewestFirstAndSavesInOneSecondKeepTheirOrder) {
  ASSERT_TRUE(save("pierwszy", kNow));
  // Three saves share one second; the fourth is a minute older.
  ASSERT_TRUE(save("drugi", kNow));  // the same name part and second
  ASSERT_TRUE(save("drugi", kNow));
  ASSERT_TRUE(save("starszy", kNow.addSecs(-60)));
  // Newest first; within one second the later save comes first, and the older save goes last.
  EXPECT_EQ(list_names(), (QStringList{"drugi", "drugi", "pierwszy", "starszy"}));
  // The first row has the larger id, so saves in the same second are ordered by id, highest first.
  EXPECT_GT(td_.integer(0, u"id"), td_.integer(1, u"id"));
  // Equal names are stored as separate rows; none replaces another.
  EXPECT_EQ(stored_rows(), 4);
}

TEST_F(SavedQuotes, EmptyNameIsAccepted) {
  ASSERT_TRUE(save(QString()));
  ASSERT_EQ(td_.row_count(), 1);
  EXPECT_TRUE(td_.text(0, u"nazwa").isEmpty());
}

TEST_F(SavedQuotes, AFailedSaveIsToldAndLosesNothing) {
  set(u"nazwisko", QStringLiteral("Nowak"));
  ASSERT_TRUE(save("zapisany"));
  toasts_.clear();
  // From here on every insert into Dane aborts, so the next save fails in the store itself.
  ASSERT_TRUE(db_->execute("create trigger no_add before insert on Dane begin select raise(abort, 'full'); end"));

  set(u"nazwisko", QStringLiteral("Kowalski"));
  EXPECT_FALSE(save("nowy"));
  EXPECT_EQ(toasts_, QStringList{kDbError});  // and no word of success
  // The list keeps only the earlier save, the store its one row, and the record the surname just
  // typed.
  EXPECT_EQ(list_names(), QStringList{"zapisany"});
  EXPECT_EQ(stored_rows(), 1);
  EXPECT_EQ(tt_.text(0, u"nazwisko"), "Kowalski");

  // No store at all (it never opened) is the same failure.
  toasts_.clear();
  // A null store gives the same result as a failing one.
  EXPECT_FALSE(quote::btn_saveClick(nullptr, tt_, td_, "nowy", notifier(), kNow));
  EXPECT_EQ(toasts_, QStringList{kDbError});
}

TEST_F(SavedQuotes, DeleteRemovesTheRowOnlyWhenTheStoreDid) {
  set(u"nazwisko", QStringLiteral("Nowak"));
  ASSERT_TRUE(save("a", kNow));
  ASSERT_TRUE(save("b", kNow.addSecs(1)));
  ASSERT_EQ(list_names(), (QStringList{"b", "a"}));
  // Deletes abort from here on, so the list row must stay as long as the store row does.
  ASSERT_TRUE(db_->execute("create trigger no_delete before delete on Dane begin select raise(abort, 'no'); end"));
  toasts_.clear();

  // Row 0 is "b", the newest save.
  EXPECT_FALSE(quote::btn_delClick(db_.get(), td_, 0, notifier()));
  EXPECT_EQ(toasts_, QStringList{kDbError});
  EXPECT_EQ(list_names(), (QStringList{"b", "a"}));
  EXPECT_EQ(stored_rows(), 2);

  ASSERT_TRUE(db_->execute("drop trigger no_delete"));
  toasts_.clear();
  // With the trigger dropped the delete succeeds without a message, and only "a" remains in the
  // list and the store.
  EXPECT_TRUE(quote::btn_delClick(db_.get(), td_, 0, notifier()));
  EXPECT_TRUE(toasts_.isEmpty());
  EXPECT_EQ(list_names(), QStringList{"a"});
  EXPECT_EQ(stored_rows(), 1);
  // The quote on screen is not touched.
  EXPECT_EQ(tt_.text(0, u"nazwisko"), "Nowak");

  // Nothing to delete: nothing happens.
  EXPECT_FALSE(quote::btn_delClick(db_.get(), td_, 5, notifier()));
  // Row 5 is past the end of the one-row list, so the call returns false and the store keeps its
  // row.
  EXPECT_EQ(stored_rows(), 1);
}

TEST_F(SavedQuotes, OpeningARecordThatIsGoneKeepsTheQuote) {
  set(u"nazwisko", QStringLiteral("Nowak"));
  ASSERT_TRUE(save("a"));
  // The row leaves the store while td_ still lists it.
  ASSERT_TRUE(db_->delete_record(store::Dane(), td_.integer(0, u"id")));  // another copy of the program
  set(u"nazwisko", QStringLiteral("Kowalski"));
  toasts_.clear();

  // Opening fails with the missing-quote message; the record stays ready and keeps the typed
  // surname.
  EXPECT_FALSE(quote::btn_openClick(db_.get(), td_, 0, tt_, notifier()));
  EXPECT_EQ(toasts_, QStringList{QString::fromUtf8(quote::kSavedQuoteMissingText)});
  ASSERT_TRUE(quote::quote_ready(tt_));
  EXPECT_EQ(tt_.text(0, u"nazwisko"), "Kowalski");

  // A store that fails keeps it too, with the connection message.
  toasts_.clear();
  // A null store fails with the database message instead.
  EXPECT_FALSE(quote::btn_openClick(nullptr, td_, 0, tt_, notifier()));
  EXPECT_EQ(toasts_, QStringList{kDbError});
  EXPECT_EQ(tt_.text(0, u"nazwisko"), "Kowalski");
}

TEST_F(SavedQuotes, NothingHappensWithoutAListRowOrAQuoteRecord) {
  // With no list rows there is nothing to open.
  EXPECT_FALSE(quote::btn_openClick(db_.get(), td_, 0, tt_, notifier()));  // empty list
  set(u"nazwisko", QStringLiteral("Nowak"));
  ASSERT_TRUE(save("a"));
  toasts_.clear();
  // A closed copy of the record; both opening and saving must refuse it.
  MemTable closed = tt_;
  closed.close();
  EXPECT_FALSE(quote::btn_openClick(db_.get(), td_, 0, closed, notifier()));
  EXPECT_FALSE(closed.is_open());
  EXPECT_FALSE(quote::btn_saveClick(db_.get(), closed, td_, "b", notifier(), kNow));
  // Both refusals are silent, and nothing is stored.
  EXPECT_TRUE(toasts_.isEmpty());
  EXPECT_EQ(stored_rows(), 1);
}
