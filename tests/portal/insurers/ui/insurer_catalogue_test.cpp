// The insurer catalogue built from readable sources: the store layer reads
// it back with the exact table layout, scripts keep CR LF line ends, logos
// are drawn when absent, and the supplied demo catalogue builds and loads.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <QImage>
#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "platform/ini_file.h"
#include "portal/insurers/insurer_list.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "portal/insurers/ui/insurer_list_logo.h"
#include "support/temp_folder.h"
#include "support/demo_folder.h"

using namespace portal;

namespace {

// Makes the parent folders first, so the sources can be laid out in nested subfolders; Truncate
// lets a later write replace a definition, as the refusal test does.
void write_file(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QString demo_catalogue_dir() {
  return test_support::demo_folder(QStringLiteral("catalogue"));
}

// Connects a store to the file with the TU model and creates any missing tables, returning null
// when either step fails so callers can ASSERT on the result.
std::unique_ptr<store::Store> open_catalogue(const QString& path) {
  auto model = store::CreateTuModel();
  auto db = store::Store::connect(*model, {path, {}, true, {}});
  if (!db || !db->create_missing_tables()) return nullptr;
  return db;
}

struct TextCase {
  const char* in;
  const char* out;
};

class ToCrLf : public ::testing::TestWithParam<TextCase> {};
}  // namespace
TEST_P(ToCrLf, EveryLineBreakBecomesCrLf) { EXPECT_EQ(to_crlf(GetParam().in), GetParam().out); }
// Trailing line breaks are dropped, and a bare LF or a bare CR becomes CR LF, while blank lines
// inside the text and surrounding spaces are kept: "a\r\nb\r\n\r\n" gives "a\r\nb".
INSTANTIATE_TEST_SUITE_P(Cases, ToCrLf,
                         ::testing::Values(TextCase{"a\nb\n", "a\r\nb"}, TextCase{"a\r\nb\r\n\r\n", "a\r\nb"},
                                           TextCase{"a\rb", "a\r\nb"}, TextCase{"a\n\nb", "a\r\n\r\nb"},
                                           TextCase{"", ""}, TextCase{"  x  ", "  x  "}));

// A relative path is joined to the base with exactly one slash, whether the slash is on the base
// or on the path. An absolute address passes through unchanged, and an empty path stays empty.
TEST(PortalAddress, RelativeGoesUnderTheBase) {
  EXPECT_EQ(portal_address("http://127.0.0.1:8765", "warta/logowanie.html"),
            "http://127.0.0.1:8765/warta/logowanie.html");
  EXPECT_EQ(portal_address("http://127.0.0.1:8765/", "/warta/a.html"), "http://127.0.0.1:8765/warta/a.html");
  EXPECT_EQ(portal_address("http://127.0.0.1:8765", "https://portal.example/x"), "https://portal.example/x");
  EXPECT_EQ(portal_address("http://127.0.0.1:8765", ""), "");
}

TEST(BuildCatalogue, OutputIsReadByTheStoreLayer) {
  test_support::TempFolder dir;
  const QString src = dir.file("zrodla");
  // Alfa has the full set of fields, a script and params. Beta has only a few keys and its own
  // logo. "bez_definicji" has a script but no definicja.ini, so it must be skipped, which leaves
  // two entries.
  write_file(src + "/alfa/definicja.ini",
             "[TU]\nnazwa=Alfa\nadres=alfa/logowanie.html\nwidoczne=1\nwait=1.5\n"
             "Slownik_poj=osobowy#1#1,2\nWymagane=nazwisko|kod\nUwagi=Uwaga\noc=0\npojazd=\n");
  write_file(src + "/alfa/script.txt", "objwait[#login]\nclick[#go]\n");
  write_file(src + "/alfa/params.txt", "format_daty[dd.mm.yyyy]\n");
  write_file(src + "/beta/definicja.ini", "[TU]\nnazwa=Beta\nadres=https://beta.example/\nwidoczne=0\n");
  write_file(src + "/bez_definicji/script.txt", "x");
  // Beta's own logo is solid red, so a stored pixel tells it apart from a drawn one.
  QImage own(150, 40, QImage::Format_RGB32);
  own.fill(Qt::red);
  own.save(src + "/beta/logo.png", "PNG");

  QString error;
  auto entries = read_catalogue(src, "http://127.0.0.1:8765", &error);
  ASSERT_TRUE(entries) << error.toStdString();
  ASSERT_EQ(entries->size(), 2u);
  // Alfa comes first and has no logo until draw_missing_logos draws one.
  EXPECT_TRUE((*entries)[0].logo.isEmpty());
  draw_missing_logos(*entries);
  const QString out = dir.file("serwery.db");
  // The output path holds a file that is not a store, so the write can pass only by replacing it.
  write_file(out, "stary katalog");  // replaced
  ASSERT_TRUE(write_catalogue(*entries, out, &error)) << error.toStdString();

  auto db = open_catalogue(out);
  ASSERT_TRUE(db);
  // The user tables are there.
  EXPECT_TRUE(db->one_field_value(store::AuthUser(), u"ID", {}).has_value());
  const auto rows = db->retrieve_list(store::TU(), "order by ID");
  ASSERT_EQ(rows.size(), 2u);
  const store::Record& a = rows[0];
  EXPECT_EQ(a.text(u"nazwa"), "Alfa");
  // The relative "alfa/logowanie.html" was joined to the base address passed to read_catalogue.
  EXPECT_EQ(a.text(u"adres"), "http://127.0.0.1:8765/alfa/logowanie.html");
  EXPECT_TRUE(a.boolean(u"widoczne"));
  // "tak" is not in the definition and reads as false.
  EXPECT_FALSE(a.boolean(u"tak"));
  EXPECT_EQ(a.number(u"wait"), 1.5);
  EXPECT_EQ(a.text(u"Slownik_poj"), QString::fromUtf8("osobowy#1#1,2"));
  EXPECT_EQ(a.text(u"Wymagane"), "nazwisko|kod");
  EXPECT_EQ(a.text(u"Uwagi"), "Uwaga");
  // The script's LF line ends are stored as CR LF, with the trailing break dropped, as to_crlf
  // does.
  EXPECT_EQ(a.text(u"Sek"), "objwait[#login]\r\nclick[#go]");
  EXPECT_EQ(a.text(u"Params"), "format_daty[dd.mm.yyyy]");
  QImage drawn;
  ASSERT_TRUE(drawn.loadFromData(a.blob(u"logo"), "PNG"));
  // Alfa had no logo, so the stored PNG is a drawn one at the standard logo size.
  EXPECT_EQ(drawn.size(), QSize(kLogoWidth, kLogoHeight));

  const store::Record& b = rows[1];
  EXPECT_EQ(b.text(u"adres"), "https://beta.example/");
  EXPECT_FALSE(b.boolean(u"widoczne"));
  QImage kept;
  ASSERT_TRUE(kept.loadFromData(b.blob(u"logo"), "PNG"));
  // Beta's own red image is stored as it was, not redrawn.
  EXPECT_EQ(kept.pixelColor(5, 5), QColor(Qt::red));

  MemTable ttu;
  // Beta has widoczne=0, so only Alfa is loaded; its required fields and wait of 1.5 reach the
  // in-memory table.
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(dir.file("wait.ini")), "x", {}));
  ASSERT_EQ(ttu.row_count(), 1);
  EXPECT_EQ(ttu.text(0, u"nazwa"), "Alfa");
  EXPECT_EQ(ttu.text(0, u"wymagane"), "nazwisko|kod");
  EXPECT_EQ(ttu.number(0, u"wait"), 1.5);
}

TEST(BuildCatalogue, DefinitionWithoutNameIsRefused) {
  test_support::TempFolder dir;
  // A definition without nazwa is refused with an error text. The second definition is also
  // refused, because its wait is not a number.
  write_file(dir.file("src/a/definicja.ini"), "[TU]\nadres=a.html\n");
  QString error;
  EXPECT_FALSE(read_catalogue(dir.file("src"), "http://h", &error));
  EXPECT_FALSE(error.isEmpty());
  write_file(dir.file("src/a/definicja.ini"), "[TU]\nnazwa=A\nwait=szybko\n");
  EXPECT_FALSE(read_catalogue(dir.file("src"), "http://h", &error));
}

TEST(DemoCatalogue, BuildsWithTheInsurersTheRulesName) {
  QString error;
  const auto entries = read_catalogue(demo_catalogue_dir(), "http://127.0.0.1:8765", &error);
  ASSERT_TRUE(entries) << error.toStdString();
  QStringList names;
  for (const CatalogueEntry& e : *entries) {
    names << e.nazwa;
    EXPECT_TRUE(e.widoczne) << e.nazwa.toStdString();
    EXPECT_TRUE(e.adres.startsWith("http://127.0.0.1:8765/")) << e.adres.toStdString();
    EXPECT_FALSE(e.Sek.isEmpty());
    // The two counts are equal only if every LF belongs to a CR LF pair.
    EXPECT_EQ(e.Sek.count(u'\n'), e.Sek.count(QStringLiteral("\r\n")));
    // The portal the address names is part of the demo.
    const QString page = QFileInfo(demo_catalogue_dir() + "/../portals/" + e.adres.mid(22)).absoluteFilePath();
    EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
  }
  for (const char* name : {"Compensa", "InterRisk", "Balcia", "Warta", "Link4"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;

  test_support::TempFolder dir;
  ASSERT_TRUE(write_catalogue(*entries, dir.file("serwery.db"), &error)) << error.toStdString();
  auto db = open_catalogue(dir.file("serwery.db"));
  ASSERT_TRUE(db);
  MemTable ttu;
  ASSERT_TRUE(zaladuj_tu(ttu, db.get(), platform::IniFile(dir.file("wait.ini")), "x", {}));
  // Every demo entry is visible, so each one becomes a row.
  EXPECT_EQ(ttu.row_count(), static_cast<int>(entries->size()));
}

// Every insurer of the catalogue shows its whole name on its badge, on every
// screen (the test runs again at every resolution with the others of its
// suite): laid out in the picture's own metrics the name fits the band
// beside the mark, and the picture shows all of it, not up to the band's edge.
TEST(InsurerGridText, EveryCatalogueNameFitsItsBadge) {
  QString error;
  auto entries = read_catalogue(demo_catalogue_dir(), "http://127.0.0.1:8765", &error);
  ASSERT_TRUE(entries) << error.toStdString();
  ASSERT_FALSE(entries->empty());
  draw_missing_logos(*entries);
  // The band is the logo less 1 pixel at each side and 4 at the top and bottom; the name's area
  // must lie inside it.
  const QRectF band(1, 4, kLogoWidth - 2, kLogoHeight - 8);
  for (const CatalogueEntry& entry : *entries) {
    SCOPED_TRACE(entry.nazwa.toStdString());
    QImage device(kLogoWidth, kLogoHeight, QImage::Format_ARGB32);
    // The font, area and flags are laid out against an image of the logo's size, so the metrics
    // are those of the picture.
    const NameBadgeText text = name_badge_text(entry.nazwa, &device);
    EXPECT_TRUE(band.contains(text.area));
    const QRectF laid = QFontMetricsF(text.font, &device).boundingRect(text.area, text.flags, entry.nazwa);
    EXPECT_TRUE(text.area.contains(laid)) << "the name takes " << laid.width() << "x" << laid.height()
                                          << " px of a room of " << text.area.width() << "x" << text.area.height();

    // The name's white on the band, right of the mark, between the band's
    // rounded corners.
    QImage badge;
    ASSERT_TRUE(badge.loadFromData(entry.logo, "PNG"));
    // Both bounds start past the opposite edges, so the first light pixel found sets them both.
    int left = kLogoWidth, right = -1;
    // Scanning starts 12 rows in from the top and bottom and at column 34, which keeps out the
    // band's rounded corners and the mark at the left.
    for (int y = 12; y < kLogoHeight - 12; ++y) {
      for (int x = 34; x < kLogoWidth - 2; ++x) {
        const QColor c = badge.pixelColor(x, y);
        // A pixel counts as part of the name only when even its darkest channel is at least 215.
        if (std::min({c.red(), c.green(), c.blue()}) < 215) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    ASSERT_GE(right, left) << "no name on the badge";
    // The rightmost light pixel must stop more than one pixel short of the area's right edge, so
    // the name is not cut off at the band.
    EXPECT_LT(right, text.area.right() - 1) << "the name runs to the band's edge";
    // The painted width may fall short of the laid-out width by at most 4 pixels.
    EXPECT_GE(right - left + 1, laid.width() - 4)
        << "the name shows " << right - left + 1 << " of " << laid.width() << " px";
  }
}
