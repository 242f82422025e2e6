/*
 * Checks check_unique_user on a three-row user table and on an empty one. The cases show that
 * logins and display names are compared without letter case, Polish letters included, and that the
 * row whose id is own_id is skipped. A used login is reported before a used name, whichever rows
 * they sit in. An empty or all-space login counts as used, while a tab or surrounding blanks stay
 * part of the login.
 */
#include <gtest/gtest.h>

#include "users/user_checks.h"

using namespace users;

TEST(CheckUniqueUser, Table) {
  const std::vector<UserRow> rows = {
      {1, "Kowalski Jan", "jan", "Admin"},
      {2, "Łąka Ewa", "EWA", "User"},
      {3, "Nowak Piotr", "piotr", "User"},
  };
  struct Case {
    const char* what;
    qint64 own_id;
    const char* login;
    const char* name;
    UniqueCheck expected;
  };
  const Case cases[] = {
      {"free", -1, "anna", "Zając Anna", kUnique},
      {"login differs only by case", -1, "Jan", "Inny Jan", kLoginUsed},
      {"Polish letters lower-case in full", -1, "ewa2", "ŁĄKA EWA", kNameUsed},
      {"login of blanks only", -1, "   ", "Ktoś", kLoginUsed},
      {"empty login", -1, "", "Ktoś", kLoginUsed},
      {"a tab is not a blank", -1, "\t", "Ktoś", kUnique},
      {"own row is left out", 1, "JAN", "kowalski jan", kUnique},
      {"own row left out, another matches", 1, "ewa", "x", kLoginUsed},
      // A used login is told first, whichever row the name is in.
      {"login in an earlier row, name in a later", -1, "jan", "Nowak Piotr", kLoginUsed},
      {"name in an earlier row, login in a later", -1, "piotr", "Kowalski Jan", kLoginUsed},
      {"both in one row", -1, "piotr", "Nowak Piotr", kLoginUsed},
      {"blanks around the login make another login", -1, " jan ", "x", kUnique},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_unique_user(rows, c.own_id, QString::fromUtf8(c.login), QString::fromUtf8(c.name)), c.expected)
        << c.what;
}

// With no rows only the blank-login rule can fire, so any other pair comes back kUnique.
TEST(CheckUniqueUser, WithoutAListOnlyTheBlankLoginIsRefused) {
  EXPECT_EQ(check_unique_user({}, -1, " ", "x"), kLoginUsed);
  EXPECT_EQ(check_unique_user({}, -1, "Admin", "Admin"), kUnique);
}
