/*
 * Checks how the scanner service's device filter is built from the identifiers kept in options,
 * and the form of its four text commands. build_id_devs reads slots 1 to 6 and adds one
 * (id_dev='…') term for each identifier made only of ASCII letters and digits. It keeps slot order
 * and joins the terms with OR. Each command is a verb, a bar, its argument and a closing bar, with
 * the filter or an entry id as the argument.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "data/options/options.h"
#include "scanning/scan_commands.h"

using namespace scanning;

namespace {

// Options in memory with the given device identifiers in slots 1..6.
Options options_with(const QStringList& ids) {
  Options opc;
  OptionsStoreAccess access;
  // A stored row holding an empty JSON object makes wczytaj_opc treat the options as loaded, so
  // the slots set below are read back.
  access.find_opc = [] { return std::optional<OptionsRow>(OptionsRow{1, "opc", "{}"}); };
  opc.wczytaj_opc(access);
  // List position i goes to slot i + 1, so an empty string leaves that slot unfilled.
  for (int i = 0; i < ids.size(); ++i) opc.set_opc_str(device_option_name(i + 1), ids[i]);
  return opc;
}

}  // namespace

TEST(ScanCommands, FilterHasOneTermPerFilledSlot) {
  struct Case {
    QStringList ids;
    QString filter;
  };
  // Empty slots add no term. An identifier with any other character, such as an apostrophe, a bar,
  // a leading blank or a Polish letter, is left out whole, not cleaned. Lower-case letters are
  // accepted.
  const Case cases[] = {
      {{"AB12CD34EF", "", "XY98ZW76VU"}, "(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')"},
      {{"", "", "", "", "", "ZZ00ZZ00ZZ"}, "(id_dev='ZZ00ZZ00ZZ')"},
      {{"A", "b", "C", "d", "E", "f"},
       "(id_dev='A') OR (id_dev='b') OR (id_dev='C') OR (id_dev='d') OR (id_dev='E') OR (id_dev='f')"},
      {{}, ""},
      {{"", ""}, ""},
      // Anything but ASCII letters and digits stays out of the service's query.
      {{"AB12'OR'1", "XY98ZW76VU"}, "(id_dev='XY98ZW76VU')"},
      {{"AB|12", " AB12", "ŁÓDŹ12345", "AB12CD34EF"}, "(id_dev='AB12CD34EF')"},
  };
  for (const auto& c : cases) EXPECT_EQ(build_id_devs(options_with(c.ids)), c.filter) << c.ids.join(",").toStdString();
}

// Default Options that were never loaded give an empty filter.
TEST(ScanCommands, OptionsNotLoadedGiveNoFilter) { EXPECT_EQ(build_id_devs(Options()), ""); }

TEST(ScanCommands, TheFourCommands) {
  const QString filter = "(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')";
  EXPECT_EQ(login_command(filter), "in|(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')|");
  EXPECT_EQ(logout_command(filter), "out|(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')|");
  EXPECT_EQ(read_command(filter), "read|(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')|");
  EXPECT_EQ(delete_command("12"), "del|12|");
  // An empty filter still gets both bars, so the verb is always followed by an empty argument.
  EXPECT_EQ(login_command(""), "in||");
  EXPECT_EQ(logout_command(""), "out||");
  EXPECT_EQ(read_command(""), "read||");
}
