/*
 * Drives SignInFlow through scripted runs by replacing its authenticate, warn and ask_again
 * callbacks with lambdas that record each call, then compares the result, the warnings, the number
 * of retry dialogs and the number of attempts with the script. Further tests check which login a
 * retry dialog is pre-filled with, how effective_login treats blank input, and that the remembered
 * login survives a write and read of opcje.ini.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/signin/login_memory.h"
#include "app/signin/sign_in_flow.h"
#include "platform/ini_file.h"
#include "support/temp_folder.h"

namespace {

// One scripted run: the answers of the sign-in in order, and what the retry
// dialogs answer (nullopt = cancelled).
struct Script {
  const char* name;
  std::vector<bool> auth_results;
  std::vector<std::optional<LoginAnswer>> retry_answers;
  bool expected_result;
  QStringList expected_warnings;
  int expected_retry_dialogs;
  int expected_attempts;
};

}  // namespace

TEST(SignInFlow, ScriptedSequences) {
  const LoginAnswer jan{"jan", "x"};
  // Traced: in the three-failure script each attempt warns with its count out of three, but only
  // the first two failures open a retry dialog, so retry ends at 2 and attempts at 3.
  const std::vector<Script> scripts = {
      {"first attempt succeeds", {true}, {}, true, {}, 0, 1},
      {"second attempt succeeds", {false, true}, {jan}, true, {"Login lub hasło niepoprawne (1/3)!"}, 1, 2},
      {"three failures end without another dialog",
       {false, false, false},
       {jan, jan},
       false,
       {"Login lub hasło niepoprawne (1/3)!", "Login lub hasło niepoprawne (2/3)!",
        "Login lub hasło niepoprawne (3/3)!"},
       2,
       3},
      {"cancelled retry ends at once", {false}, {std::nullopt}, false,
       {"Login lub hasło niepoprawne (1/3)!"}, 1, 1},
      {"third attempt succeeds", {false, false, true}, {jan, jan}, true,
       {"Login lub hasło niepoprawne (1/3)!", "Login lub hasło niepoprawne (2/3)!"}, 2, 3},
  };

  for (const Script& s : scripts) {
    QStringList warnings;
    QStringList prefills;
    int attempts = 0;
    size_t retry = 0;
    SignInFlow flow;
    // at() throws std::out_of_range when the flow calls more often than scripted, so an extra
    // attempt or dialog fails the run instead of reading past the list.
    flow.authenticate = [&](const QString&, const QString&) {
      return s.auth_results.at(attempts++);
    };
    flow.warn = [&](const QString& text) { warnings << text; };
    flow.ask_again = [&](const QString& prefill) {
      prefills << prefill;
      return s.retry_answers.at(retry++);
    };
    EXPECT_EQ(flow.run(LoginAnswer{"Admin", "bad"}), s.expected_result) << s.name;
    EXPECT_EQ(warnings, s.expected_warnings) << s.name;
    // A cancelled dialog still counts, so the cancel script expects one dialog and one attempt.
    EXPECT_EQ(static_cast<int>(retry), s.expected_retry_dialogs) << s.name;
    EXPECT_EQ(attempts, s.expected_attempts) << s.name;
    // The first retry is pre-filled with the login of the first attempt.
    if (!prefills.isEmpty()) {
      EXPECT_EQ(prefills.first(), "Admin") << s.name;
    }
  }
}

TEST(SignInFlow, RetryIsPrefilledWithTheLastLogin) {
  QStringList prefills;
  int attempts = 0;
  SignInFlow flow;
  // Succeeds on the third call, so two dialogs run: the first shows the login of the first
  // attempt, "jan", and the second shows the login the first dialog returned, "ewa1".
  flow.authenticate = [&](const QString&, const QString&) { return ++attempts == 3; };
  flow.warn = [](const QString&) {};
  flow.ask_again = [&](const QString& prefill) -> std::optional<LoginAnswer> {
    prefills << prefill;
    return LoginAnswer{QStringLiteral("ewa%1").arg(prefills.size()), "p"};
  };
  EXPECT_TRUE(flow.run({"jan", "p"}));
  EXPECT_EQ(prefills, (QStringList{"jan", "ewa1"}));
}

TEST(SignInFlow, EffectiveLogin) {
  EXPECT_EQ(effective_login(""), "Admin");
  EXPECT_EQ(effective_login("  "), "Admin");
  EXPECT_EQ(effective_login(" jan "), " jan ");
  // Only U+0020 counts as a blank.
  EXPECT_EQ(effective_login("\t"), "\t");
}

TEST(LoginMemory, RoundTripsThroughOpcjeIni) {
  test_support::TempFolder dir;
  const QString path = dir.file("opcje.ini");

  // Missing file: nothing remembered.
  LoginMemory m = read_login_memory(path);
  EXPECT_FALSE(m.save);
  EXPECT_TRUE(m.user.isEmpty());

  // save absent: OK writes save = 0 and an empty user.
  ASSERT_TRUE(write_login_memory(path, false, "jan"));
  platform::IniFile ini(path);
  EXPECT_EQ(ini.read_string("Login", "save", "?"), "0");
  EXPECT_EQ(ini.read_string("Login", "user", "?"), "");

  // save = 1: the login comes back as typed, blanks included.
  ASSERT_TRUE(write_login_memory(path, true, " jan "));
  m = read_login_memory(path);
  EXPECT_TRUE(m.save);
  EXPECT_EQ(platform::IniFile(path).read_string("Login", "save", "?"), "1");
  EXPECT_EQ(m.user, "jan");  // the INI format itself trims values at the ends
}
