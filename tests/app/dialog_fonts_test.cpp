// Every dialog and window of the program, created as its opener creates it,
// in the program's skins: standardised to the desktop's font (or left in its
// designed font), its designed size grown by the factor from its designed
// font to the new one, and placed as its position mode says.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/save_name_dialog.h"
#include "app/signin/logowanie_dlg.h"
#include "app/skins.h"
#include "data/memtable/memtable.h"
#include "data/options/options.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/ui/dialog_font.h"
#include "scanning/scanner_service_client.h"
#include "scanning/ui/aztec_dlg.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/app_server_client.h"
#include "services/installer_download.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/druk_dlg.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/upd_dlg.h"
#include "services/ui/wait_cursor_feedback.h"
#include "support/application_look_guard.h"
#include "support/desktop_font.h"
#include "support/fake_agreement_server.h"
#include "support/fake_app_server.h"
#include "support/manual_poll_timer.h"
#include "support/memory_options_store.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/user_edit_dlg.h"
#include "users/ui/users_dlg.h"
#include "users/users_test_support.h"

namespace {

// A name as long as the save dialog suggests for a long surname and given
// names, with the plate.
const QString kLongSuggestedName =
    QStringLiteral("Wiśniewska-Konopnicka Małgorzata Aleksandra; WPI 12345AB");

// A window of the program with everything it was given, freed after it.
struct Opened {
  std::vector<std::shared_ptr<void>> needs;
  std::unique_ptr<QWidget> window;

  template <typename T>
  T* keep(std::shared_ptr<T> thing) {
    needs.push_back(thing);
    return thing.get();
  }
};

// Creates a window as its opener does, over `owner` where it has one.
using Open = std::function<Opened(QWidget* owner)>;

enum class Placement { CentredOnOwner, CentredOnScreen, LeftToWindowManager };

// The font a window wears: the desktop's by the program's rule, the one it
// was designed in, or the application's (the system's standard dialogs).
enum class Font { Standardised, Designed, Application };

struct Row {
  const char* dialog;
  Open open;
  Font font;
  QSize designed_size;     // empty: sized by its contents only
  const char* control;     // a control that follows the window's font
  Placement placement;
  std::vector<QString> own_fonts = {};  // controls in a font of their own by design
};

users::DialogEnv users_env(users_test::FakePrompts& prompts) {
  users::DialogEnv env;
  env.prompts = &prompts;
  env.standardize_font = dialog_font_rule();
  return env;
}

MemTable insurers() {
  MemTable ttu;
  ttu.set_columns({{QStringLiteral("id"), memtable::ColumnType::Integer, 0}, memtable::text_column("nazwa")});
  ttu.open();
  for (const char* name : {"Allianz", "Warta"}) {
    const int r = ttu.append_row();
    ttu.set_value(r, u"id", r + 1);
    ttu.set_value(r, u"nazwa", QString::fromLatin1(name));
  }
  return ttu;
}

MemTable one_invoice() {
  MemTable t;
  t.set_columns({{"id", memtable::ColumnType::Integer, 0}, memtable::text_column("numer")});
  t.open();
  t.set_value(t.append_row(), u"numer", QStringLiteral("FV/1/2024"));
  return t;
}

std::vector<Row> every_window_of_the_program() {
  return {
      {"Tlogowanie_dlg",
       [](QWidget*) {
         Opened o;
         auto dir = o.keep(std::make_shared<test_support::TempFolder>());
         o.window = std::make_unique<Tlogowanie_dlg>(dir->file("opcje.ini"));
         return o;
       },
       Font::Standardised, {252, 138}, "BitBtn2", Placement::CentredOnScreen},
      {"TMainForm",
       [](QWidget*) {
         Opened o;
         auto dir = o.keep(std::make_shared<test_support::TempFolder>());
         platform::set_program_dir(dir->path());
         o.window = std::make_unique<TMainForm>(std::make_unique<store::StoreSet>(
             dir->path(), test_support::store_keys("tajne"), [](const QString&) {}));
         return o;
       },
       Font::Standardised, {1103, 704}, "pg1", Placement::LeftToWindowManager, {"toast2"}},
      {"Tusers_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         o.window = std::make_unique<users::Tusers_dlg>(&store->db(), users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {425, 455}, "BitBtn2", Placement::CentredOnOwner},
      {"Tuser_edit_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         o.window = std::make_unique<users::Tuser_edit_dlg>(&store->db(), false, -1, nullptr,
                                                            users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {509, 159}, "BitBtn2", Placement::CentredOnOwner},
      {"Topc_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         EXPECT_TRUE(store->stores->start_login());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         auto ttu = o.keep(std::make_shared<MemTable>(insurers()));
         o.window = std::make_unique<users::Topc_dlg>(store->stores->Db_login.get(), &store->db(), *ttu,
                                                      users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {626, 398}, "BitBtn2", Placement::CentredOnOwner},
      {"Taztec_dlg",
       [](QWidget* owner) {
         struct Scan {
           scanning::ScannerServiceClient client{std::make_shared<platform::CurlHttpClient>(), {}};  // sends nothing
           Options opc;
           MemTable tt = test_support::fresh_quote_record();
           test_support::ManualPollTimer timer;
         };
         Opened o;
         auto scan = o.keep(std::make_shared<Scan>());
         OptionsStoreAccess access;
         access.find_opc = [] { return std::optional<OptionsRow>(OptionsRow{1, "opc", "{}"}); };
         scan->opc.wczytaj_opc(access);
         o.window = std::make_unique<Taztec_dlg>(scan->client, scan->opc, scan->tt, dialog_font_rule(),
                                                 &scan->timer, owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn2", Placement::CentredOnOwner, {"cxLabel2"}},
      {"Taztec_skaner_umowa_dlg",
       [](QWidget* owner) {
         struct SignUp {
           test_support::MemoryOptionsStore store;
           test_support::FakeAgreementServer server;
           Options opc;
         };
         Opened o;
         auto sign_up = o.keep(std::make_shared<SignUp>());
         sign_up->store.load(sign_up->opc);
         o.window = std::make_unique<Taztec_skaner_umowa_dlg>(
             sign_up->opc, sign_up->server,
             scanning::SignUpIdentity{{"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"}, "Jan Nowak"},
             QStringLiteral("regulaminy.example"), owner);
         return o;
       },
       Font::Designed, {}, "BitBtn2", Placement::CentredOnOwner},
      {"Taztec_skaner_id_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<test_support::MemoryOptionsStore>());
         auto opc = o.keep(std::make_shared<Options>());
         store->load(*opc);
         o.window = std::make_unique<Taztec_skaner_id_dlg>(*opc, dialog_font_rule(), owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn2", Placement::CentredOnOwner},
      {"Tfakt_online_dlg",
       [](QWidget* owner) {
         struct Server {
           test_support::FakeAppServer fake;
           platform::CurlHttpClient http;
           services::WaitCursorFeedback feedback{[](const QString&) {}};
           std::unique_ptr<services::AppServerClient> client;
         };
         Opened o;
         auto server = o.keep(std::make_shared<Server>());
         EXPECT_TRUE(server->fake.ok());
         server->fake.answer("fakt", 200, "[]");
         server->client =
             std::make_unique<services::AppServerClient>(server->http, server->fake.settings(), server->feedback);
         o.window = std::make_unique<Tfakt_online_dlg>(*server->client, "DEMO000001",
                                                       services::DialogFonts{dialog_font_rule(), {}}, owner);
         return o;
       },
       Font::Standardised, {560, 420}, "BitBtn2", Placement::CentredOnOwner},
      {"Tdruk_dlg",
       [](QWidget* owner) {
         Opened o;
         auto invoices = o.keep(std::make_shared<MemTable>(one_invoice()));
         o.window = std::make_unique<Tdruk_dlg>(0, *invoices, 0, services::DialogFonts{dialog_font_rule(), {}}, owner);
         return o;
       },
       Font::Standardised, Tdruk_dlg::kDesignedSize, "BitBtn2", Placement::CentredOnOwner},
      {"Tupd_dlg",
       [](QWidget* owner) {
         Opened o;
         o.window = std::make_unique<Tupd_dlg>(dialog_font_rule(), owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn1", Placement::CentredOnOwner},
      {"Takt_download_dlg",
       [](QWidget* owner) {
         struct Download {
           services::InstallerDownload download{std::make_shared<platform::CurlHttpClient>(), {}};
         };
         Opened o;
         auto download = o.keep(std::make_shared<Download>());
         auto dialog = std::make_unique<Takt_download_dlg>(download->download, owner);
         dialog->Timer1->blockSignals(true);  // shown only: nothing is fetched
         o.window = std::move(dialog);
         return o;
       },
       Font::Designed, {}, "progress_bar", Placement::CentredOnOwner},
      {"save_name_dlg",
       [](QWidget* owner) {
         Opened o;
         o.window = make_save_name_dialog(kLongSuggestedName, owner);
         return o;
       },
       Font::Application, {}, "nazwa_edit", Placement::CentredOnOwner},
  };
}

// Every label, button, field and group of `window` is in the face and
// height given, but for the controls with a font of their own by design and
// what they hold.
void expect_controls_in(const QWidget& window, const QString& face, int pixels, const std::vector<QString>& own_fonts);

int pixel_height(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

void expect_controls_in(const QWidget& window, const QString& face, int pixels, const std::vector<QString>& own_fonts) {
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    const bool shows_text = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QGroupBox*>(w);
    if (!shows_text || w->isWindow()) continue;
    bool by_design = false;
    for (const QWidget* p = w; p && p != &window; p = p->parentWidget())
      by_design = by_design || std::find(own_fonts.begin(), own_fonts.end(), p->objectName()) != own_fonts.end();
    if (by_design) continue;
    const std::string name = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
    EXPECT_EQ(w->font().family(), face) << name;
    EXPECT_EQ(pixel_height(w->font()), pixels) << name;
  }
}

// Where Qt puts a dialog it centres: the middle of `over`, kept on the screen.
QPoint centred_top_left(const QRect& over, const QSize& frame, const QRect& area) {
  const QPoint centred = over.center() - QPoint(frame.width() / 2, frame.height() / 2);
  return clamped_position(centred, frame, area);
}

// The program's skins for one test, as the program wears them.
class ProgramSkins {
 public:
  ProgramSkins() {
    register_program_skins();
    applied_ = apply_application_skin(*qApp);
  }
  ~ProgramSkins() { unregister_program_skins(); }
  bool applied() const { return applied_; }

 private:
  test_support::ApplicationLookGuard look_;
  bool applied_ = false;
};

struct Desktop {
  const char* face;  // empty: the desktop's own font, as the platform reports it
  int height;        // negative pixels
};
}  // namespace

TEST(EveryDialog, TakesTheDesktopFontGrowsFromItsDesignedFontFitsTheScreenAndIsPlacedByItsMode) {
  ProgramSkins skins;
  ASSERT_TRUE(skins.applied());
  const SystemDialogFont platform_font = ReadSystemDialogFont();
  const Desktop desktops[] = {{"DejaVu Serif", -12}, {"DejaVu Sans", -20}, {"", 0}};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  const QFont designed = platform::designed_window_font();
  const int saved_adjustment = font_height_adjustment();
  EXPECT_EQ(every_window_of_the_program().size(), 13u);

  for (const Desktop& desktop : desktops) {
    const bool own_font = *desktop.face == 0;
    std::optional<test_support::DesktopFont> fixed;
    if (!own_font) fixed.emplace(QString::fromLatin1(desktop.face), desktop.height);
    const QString desktop_face = own_font ? platform_font.face : QString::fromLatin1(desktop.face);
    const int desktop_pixels = -(own_font ? platform_font.height : desktop.height);
    const int adjustment = 3;  // as the main window sets it
    set_font_height_adjustment(adjustment);
    for (const Row& row : every_window_of_the_program()) {
      SCOPED_TRACE(std::string(row.dialog) + " on a desktop font of " + desktop_face.toStdString() + " " +
                   std::to_string(desktop_pixels) + " px, " + std::to_string(area.width()) + "x" +
                   std::to_string(area.height()) + " at " + std::to_string(qRound(dpi)) + " dpi");
      QWidget owner;
      owner.setGeometry(area.x() + 40, area.y() + 30, 640, 460);
      owner.show();

      Opened opened = row.open(&owner);
      QWidget& window = *opened.window;
      // What a desktop's title bar and borders will take, known before showing.
      const QMargins frame = expected_frame_margins(&window);

      // Font: the desktop's face at its height less the adjustment, down to
      // the controls; or the designed font as it was; or the application's.
      const QFont application = QApplication::font(&window);
      const QString face = row.font == Font::Standardised ? desktop_face
                           : row.font == Font::Designed   ? designed.family()
                                                          : application.family();
      const int pixels = row.font == Font::Standardised ? desktop_pixels + adjustment
                         : row.font == Font::Designed   ? designed.pixelSize()
                                                        : pixel_height(application);
      EXPECT_EQ(window.font().family(), face);
      EXPECT_EQ(pixel_height(window.font()), pixels);
      const QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(row.control));
      ASSERT_NE(control, nullptr) << row.control;
      EXPECT_EQ(control->font().family(), face);
      EXPECT_EQ(pixel_height(control->font()), pixels);
      expect_controls_in(window, face, pixels, row.own_fonts);
      // The scan dialog's hint: 2 points smaller, at this screen's resolution.
      if (const QWidget* hint = window.findChild<QWidget*>(QStringLiteral("cxLabel2")))
        EXPECT_EQ(pixel_height(hint->font()), pixels - qRound(2 * dpi / 72.0));

      // Size: the designed size grown by the new height over the designed
      // one, as far as the work area allows with the frame around it.
      const QSize room = client_room(area, frame);
      if (row.designed_size.isValid()) {
        const double factor = static_cast<double>(pixels) / designed.pixelSize();
        const QSize grown = QSize(qRound(row.designed_size.width() * factor), qRound(row.designed_size.height() * factor))
                                .boundedTo(room);
        EXPECT_GE(window.width(), grown.width() - 1);
        EXPECT_GE(window.height(), grown.height() - 1);
        EXPECT_LE(window.width(), std::max(grown.width(), window.minimumWidth()));
      }

      // Placement: the standardisation gave no position of its own; Qt
      // centres a dialog when it is shown.
      EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
      if (row.placement == Placement::LeftToWindowManager) {
        window.showMaximized();
      } else {
        window.show();
      }
      QApplication::processEvents();

      // It fits the work area, frame included: the frame it has here, and
      // the one a desktop's window manager gives it.
      EXPECT_TRUE(area.contains(window.frameGeometry()))
          << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
          << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on " << area.width() << "x"
          << area.height();
      if (row.placement != Placement::LeftToWindowManager) {  // a maximised window takes the area
        EXPECT_LE(window.width(), room.width());
        EXPECT_LE(window.height(), room.height());
      }

      if (row.placement != Placement::LeftToWindowManager) {
        const QRect over = row.placement == Placement::CentredOnOwner ? owner.geometry() : area;
        const QPoint expected = centred_top_left(over, window.frameGeometry().size(), area);
        const QPoint offset = window.frameGeometry().topLeft() - expected;
        EXPECT_LE(offset.manhattanLength(), 2) << "at " << window.x() << "," << window.y() << " instead of "
                                               << expected.x() << "," << expected.y();
      }
      window.hide();
    }
  }
  set_font_height_adjustment(saved_adjustment);
}

// The name of a quote to save is read whole: the field is wide enough for
// the suggested name.
TEST(SaveNameDialog, ShowsTheWholeSuggestedName) {
  QWidget owner;
  owner.show();
  const std::unique_ptr<QInputDialog> dialog = make_save_name_dialog(kLongSuggestedName, &owner);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Podaj nazwę"));
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Nazwa"));
  dialog->show();
  QApplication::processEvents();
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("nazwa_edit"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), kLongSuggestedName);
  // The text area: the field less its frame and the two pixels of margin
  // each side that a line edit keeps.
  const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
  EXPECT_GE(field->width() - 2 * frame - 4, field->fontMetrics().horizontalAdvance(kLongSuggestedName));
  EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
}
