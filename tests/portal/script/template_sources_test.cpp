// Where the template variables read from: the birth date of a PESEL number,
// full calendar years, postal-code digits, and the agent's portal login from
// the logins store.
#include <gtest/gtest.h>

#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "data/store/store_set.h"
#include "portal/script/portal_login.h"
#include "portal/script/template_sources.h"
#include "portal/script/template_variables_dates.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"

namespace {

// One row pairs a text with the date birth_date_from_pesel must return; an invalid QDate() marks a
// text that must give no date at all.
struct PeselCase {
  const char* pesel;
  QDate born;
};

class PeselTable : public ::testing::TestWithParam<PeselCase> {};

// The text goes through QString::fromLatin1, and the PESEL itself is streamed on failure so a
// failing row can be told from the others.
TEST_P(PeselTable, BirthDate) {
  EXPECT_EQ(template_dates::birth_date_from_pesel(QString::fromLatin1(GetParam().pesel)), GetParam().born)
      << GetParam().pesel;
}

// From the expected dates, month digits 27 give July 2002 while 12 gives December 1985, so the
// month field also carries the century. Six digits are enough ("850115") but five are not. Month
// fields 00, 13 and 33, a day outside its month, or a letter among the digits all give an invalid
// date. "00222912345" checks 29 February of 2000, a leap year.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PeselTable,
    ::testing::Values(PeselCase{"02270112345", QDate(2002, 7, 1)}, PeselCase{"85121512345", QDate(1985, 12, 15)},
                      PeselCase{"850115", QDate(1985, 1, 15)}, PeselCase{"85011", QDate()},
                      PeselCase{"", QDate()}, PeselCase{"02130112345", QDate()},   // month code 13
                      PeselCase{"02000112345", QDate()}, PeselCase{"02330112345", QDate()},
                      PeselCase{"85023012345", QDate()},                           // 30 February
                      PeselCase{"00222912345", QDate(2000, 2, 29)}, PeselCase{"8a011512345", QDate()}));

// The count rises on the anniversary day itself and not a day earlier. For a 29 February birth, 28
// February 2026 is still 25 and 1 March is 26. An invalid birth date gives 0 rather than a
// negative or huge count.
TEST(FullYears, CountTheAnniversary) {
  EXPECT_EQ(template_dates::full_years(QDate(2000, 3, 10), QDate(2026, 3, 10)), 26);
  EXPECT_EQ(template_dates::full_years(QDate(2000, 3, 10), QDate(2026, 3, 9)), 25);
  EXPECT_EQ(template_dates::full_years(QDate(2000, 2, 29), QDate(2026, 2, 28)), 25);
  EXPECT_EQ(template_dates::full_years(QDate(2000, 2, 29), QDate(2026, 3, 1)), 26);
  EXPECT_EQ(template_dates::full_years(QDate(), QDate(2026, 3, 1)), 0);
}

// Every non-digit is dropped, blanks, dashes and letters alike, and the digits keep their order;
// an empty text stays empty.
TEST(PostalCodeDigits, KeepsOnlyDigits) {
  EXPECT_EQ(template_dates::postal_code_digits("00-950"), "00950");
  EXPECT_EQ(template_dates::postal_code_digits(" 31 - 1 2a"), "3112");
  EXPECT_EQ(template_dates::postal_code_digits(""), "");
}

class PortalLoginStore : public ::testing::Test {
 protected:
  // Opens a store file in the temporary folder with a key through the pass model, then creates its
  // tables. An ASSERT inside SetUp ends the test before its body runs if either step fails.
  void SetUp() override {
    store::StoreOptions options;
    options.path = folder.file("tu_log.db");
    options.key = "klucz-testowy";
    db = store::Store::connect(*store::CreatePassModel(), options);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->create_missing_tables());
  }
  // Writes one row for insurer idtu; ASSERT_GT requires add to return a positive value.
  void add(qint64 idtu, const QString& user, const QString& pass) {
    store::Record rec(store::Pass());
    rec.set_integer(u"idtu", idtu);
    rec.set_text(u"User", user);
    rec.set_text(u"Pass", pass);
    ASSERT_GT(db->add(rec), 0);
  }
  // folder is declared before db, so db is destroyed first: members are destroyed in reverse order
  // of declaration.
  test_support::TempFolder folder;
  std::unique_ptr<store::Store> db;
};

// Two rows for insurer 7: the one added first is returned. Its password holds both kinds of quote
// and comes back unchanged.
TEST_F(PortalLoginStore, LowestIdWinsForAnInsurer) {
  add(5, "inny", "x");
  add(7, "pierwszy", "p'1\"");
  add(7, "drugi", "p2");
  const PortalLogin login = read_portal_login(db.get(), 7);
  EXPECT_EQ(login.user, "pierwszy");
  EXPECT_EQ(login.password, "p'1\"");
}

// An insurer without a row, and a null store, both give empty user and password instead of
// failing.
TEST_F(PortalLoginStore, NoneGivesEmptyTexts) {
  add(5, "inny", "x");
  const PortalLogin login = read_portal_login(db.get(), 7);
  EXPECT_TRUE(login.user.isEmpty());
  EXPECT_TRUE(login.password.isEmpty());
  EXPECT_TRUE(read_portal_login(nullptr, 5).user.isEmpty());
}

}  // namespace

namespace {

// template_sources_of does not read the login at once. The same sources object returns empty
// before start_login and sees a row added afterwards, so each call reads the logins store when it
// is made.
TEST(TemplateSourcesOfStores, LoginIsReadWhenAScriptAsksAndNeverBefore) {
  test_support::TempFolder dir;
  store::StoreKeys keys;
  keys.logins_store_key = "klucz";
  store::StoreSet stores(dir.path(), keys);
  MemTable tt = test_support::empty_quote_record();
  const TemplateVariables::Sources sources = template_sources_of(tt, stores);
  EXPECT_TRUE(sources.portal_login(7).user.isEmpty());  // logins store not open yet
  ASSERT_TRUE(stores.start_login());
  store::Record rec(store::Pass());
  rec.set_integer(u"idtu", 7);
  rec.set_text(u"User", "agent");
  rec.set_text(u"Pass", "sekret");
  ASSERT_GT(stores.Db_login->add(rec), 0);
  EXPECT_EQ(sources.portal_login(7).user, "agent");
  EXPECT_EQ(sources.portal_login(7).password, "sekret");
  // No catalogue: the kind's own name.
  tt.set_value(0, u"rodzaj_poj", 1);
  EXPECT_FALSE(sources.vehicle_kind_value(7).isEmpty());
}

}  // namespace
