/*
 * Checks that portal::portal_url accepts a catalogue address only if it already carries a scheme.
 * It trims the surrounding blanks and otherwise keeps the text exactly. It returns no value for
 * scheme-less, relative, blank or unparsable input.
 */
#include "portal/tabs/portal_url.h"

#include <gtest/gtest.h>

namespace {

TEST(PortalUrl, TheCataloguesAddressIsLoadedAsItStands) {
  const struct {
    const char* adres;
    const char* loaded;  // nullptr: the tab stays empty
  } cases[] = {
      {"https://portal.example.pl/logowanie", "https://portal.example.pl/logowanie"},
      {"http://127.0.0.1:8765/compensa/logowanie.html?x=1#a", "http://127.0.0.1:8765/compensa/logowanie.html?x=1#a"},
      {"  https://portal.example.pl/  ", "https://portal.example.pl/"},  // the blanks around it go
      {"portal.example.pl/logowanie", nullptr},                          // no scheme is guessed
      {"www.portal.pl", nullptr},
      {"/compensa/logowanie.html", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"http://[::1", nullptr},  // no address at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adres);
    const std::optional<QUrl> url = portal::portal_url(QString::fromLatin1(c.adres));
    if (!c.loaded) {
      EXPECT_FALSE(url.has_value());
      continue;
    }
    ASSERT_TRUE(url.has_value());
    // Comparing the string form shows that the port, query and fragment survive untouched.
    EXPECT_EQ(url->toString().toStdString(), std::string(c.loaded));
  }
}

}  // namespace
