// The invoice list against a local HTTPS application server: what it shows,
// which row a double click opens, an unreachable server, and the replies it
// cannot show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "app/font_standardisation.h"
#include "platform/http_client.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/invoice_list_model.h"
#include "services/ui/wait_cursor_feedback.h"
#include "support/desktop_font.h"
#include "support/fake_app_server.h"
#include "support/program_look.h"

namespace {

// The rows cover a positive, a negative and a zero amount, and a zapl given as a JSON boolean. kom
// is a column the list keeps but does not show.
const char* kTwoInvoices =
    R"([{"id":1,"numer":"FV/12/2019","data_sprze":"2019-11-12","data_platnosci":"2019-11-26","brutto":1234.5,"zapl":"TAK","dok":"{\\rtf1 a}","kom":"x"},
        {"id":2,"numer":"FVK/1/2019","data_sprze":"2019-12-02","data_platnosci":"2019-12-16","brutto":-10,"zapl":"NIE","dok":"{\\rtf1 b}","kom":"y"},
        {"id":3,"numer":"FV/13/2019","data_sprze":"2019-12-31","data_platnosci":"2020-01-14","brutto":0,"zapl":true,"dok":"","kom":"z"}])";

// One list opened against `server`, with the notices the agent would see.
struct OpenList {
  // Members are built in declaration order, so http and feedback exist before the constructor body
  // makes client from them, and client before dialog. Destruction runs in reverse, so the dialog
  // goes before the client it uses.
  platform::CurlHttpClient http;
  QStringList notices;
  // Each failure text the client reports is appended to notices.
  services::WaitCursorFeedback feedback{[this](const QString& text) { notices << text; }};
  std::unique_ptr<services::AppServerClient> client;
  std::unique_ptr<Tfakt_online_dlg> dialog;

  // The dialog calls the server while it is being constructed, so by the time this returns the
  // list is loaded or has failed.
  explicit OpenList(const services::AppServerSettings& settings, const services::DialogFonts& fonts = {}) {
    client = std::make_unique<services::AppServerClient>(http, settings, feedback);
    dialog = std::make_unique<Tfakt_online_dlg>(*client, "DEMO000001", fonts);
  }
};

// The real client, noting the cursor over the program as each exchange goes
// out and as its answer is back (the server has handled it in between).
struct CursorAtExchange : platform::HttpClient {
  // Records the override cursor shape just before and just after each real exchange, giving two
  // entries per request.
  platform::HttpReply send(const platform::HttpRequest& request) override {
    const int going_out = shape_now();
    platform::HttpReply reply = real.send(request);
    shapes << going_out << shape_now();
    return reply;
  }
  // Returns -1 when no override cursor is set.
  static int shape_now() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
  }

  platform::CurlHttpClient real;
  QList<int> shapes;
};

// Press and double-click events carry LeftButton as the held button; release carries NoButton,
// since no button is down afterwards. sendEvent delivers the event synchronously.
void mouse(QWidget* target, QEvent::Type type, const QPoint& at) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A click, then a second click that the system reports as a double click.
void double_click(QWidget* target, const QPoint& at) {
  // Delivers the same sequence a real double click produces: press, release, double click,
  // release.
  mouse(target, QEvent::MouseButtonPress, at);
  mouse(target, QEvent::MouseButtonRelease, at);
  mouse(target, QEvent::MouseButtonDblClick, at);
  mouse(target, QEvent::MouseButtonRelease, at);
}

}  // namespace

// Opening the list must call fakt exactly with the target shown below. It leaves no notice and no
// override cursor, and ok stays false because nothing was chosen.
TEST(InvoiceList, ShowsTheFiveColumnsOfEveryInvoice) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, kTwoInvoices);
  OpenList list(server.settings());
  Tfakt_online_dlg& d = *list.dialog;
  EXPECT_EQ(d.windowTitle(), "Faktury");
  EXPECT_FALSE(d.ok);
  EXPECT_TRUE(list.notices.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(server.last_target("fakt"), "/root/fakt?nr=DEMO000001&p=M");

  services::InvoiceListModel& m = *d.ds_tf;
  ASSERT_EQ(m.rowCount(), 3);
  ASSERT_EQ(m.columnCount(), 5);
  QStringList captions;
  for (int c = 0; c < 5; ++c) captions << m.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(captions, (QStringList{"Numer", "Data wyst.", "Termin płatności", "Kwota", "Opłacona"}));
  EXPECT_EQ(m.text(0, 0), "FV/12/2019");
  EXPECT_EQ(m.text(0, 1), "2019-11-12");
  EXPECT_EQ(m.text(0, 2), "2019-11-26");
  // 1234.5 shows a non-breaking space as the group separator and a decimal comma. -10 shows in
  // parentheses, and 0 as a single space.
  EXPECT_EQ(m.text(0, 3), QStringLiteral("1\u00A0234,50"));
  EXPECT_EQ(m.text(1, 3), "(10,00)");
  EXPECT_EQ(m.text(2, 3), " ");
  EXPECT_EQ(m.text(0, 4), "TAK");
  // Amounts are right-aligned, while the number column is centred.
  EXPECT_EQ(m.data(m.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  // The reply's other columns are kept, not shown.
  EXPECT_TRUE(d.tt.has_column(u"kom"));
  // The first row is current after loading, and the navigator reads "1 z 3".
  EXPECT_EQ(d.current_row(), 0);
  EXPECT_EQ(d.findChild<QLabel*>("nav_info")->text(), "1 z 3");
}

// Four shapes come from two exchanges, the time stamp and the invoices, each seen going out and
// coming back. All four must be the wait cursor, and no override may remain once construction is
// done.
TEST(InvoiceList, HourglassShowsWhileTheServerIsCalled) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, kTwoInvoices);
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  CursorAtExchange http;
  QStringList notices;
  services::WaitCursorFeedback feedback{[&](const QString& text) { notices << text; }};
  services::AppServerClient client(http, server.settings(), feedback);
  Tfakt_online_dlg dialog(client, "DEMO000001", services::DialogFonts{});
  EXPECT_EQ(server.hits("fakt"), 1);
  // The time stamp and the invoices, each from going out to the answer.
  EXPECT_EQ(http.shapes, QList<int>(4, Qt::WaitCursor));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(notices.isEmpty());
}

// open_invoice receives the dialog's own tt table and a row index. The button opens the current
// row 0. The dialog is shown first so the second row has a visual rect to double-click, which
// opens row 1 and moves the navigator.
TEST(InvoiceList, DoubleClickAndButtonOpenTheCurrentRow) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, kTwoInvoices);
  OpenList list(server.settings());
  Tfakt_online_dlg& d = *list.dialog;
  QList<int> opened;
  d.open_invoice = [&](MemTable& table, int row) {
    EXPECT_EQ(&table, &d.tt);
    opened << row;
  };
  d.show();
  d.btn_faktura->click();
  const QRect second = d.cxgrid1->visualRect(d.ds_tf->index(1, 0));
  double_click(d.cxgrid1->viewport(), second.center());
  EXPECT_EQ(opened, (QList<int>{0, 1}));
  EXPECT_EQ(d.findChild<QLabel*>("nav_info")->text(), "2 z 3");
}

// A 503 on the time stamp fails the call before the invoices. It gives exactly one notice with
// kInvoicesFailureText, an empty list, and a button that opens nothing.
TEST(InvoiceList, UnreachableServerLeavesAnEmptyListThatOpensNothing) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer_timestamp(503, "");
  OpenList list(server.settings());
  Tfakt_online_dlg& d = *list.dialog;
  EXPECT_EQ(list.notices, QStringList{QString::fromUtf8(services::kInvoicesFailureText)});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(d.ds_tf->rowCount(), 0);
  EXPECT_EQ(d.findChild<QLabel*>("nav_info")->text(), "0 z 0");
  int opened = 0;
  d.open_invoice = [&](MemTable&, int) { ++opened; };
  d.btn_fakturaClick();
  EXPECT_EQ(opened, 0);
}

namespace {
// A reply the list cannot show is a failed call, told as one; a reply that
// is an empty table is an empty list, told nothing.
struct ReplyCase {
  const char* what;
  std::string reply;
  bool failed_call;
};

// A first row of `keys` members, then empty rows up to `bytes` of reply.
std::string wide_then_empty(int keys, int bytes) {
  std::string json = "[{";
  for (int k = 0; k < keys; ++k) json += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":0";
  json += "}";
  while (json.size() + 4 <= static_cast<size_t>(bytes)) json += ",{}";
  return json + "]";
}
}  // namespace

TEST(InvoiceList, AReplyItCannotShowIsAFailedCallAndOnlyAnEmptyTableAnEmptyList) {
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  const ReplyCase cases[] = {
      {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), true},
      {"a cell nested too deep", R"([{"dok":)" + std::string(100000, '[') + std::string(100000, ']') + "}]", true},
      {"not a table: a page", "<html>Przerwa techniczna</html>", true},
      {"not a table: an object", R"({"nip":"5250001009"})", true},
      {"not a table: nothing", "", true},
      {"too large", wide_then_empty(1000, 1024 * 1024), true},
      {"an empty table", "[]", false},
      {"an empty non-expanded table", R"({"fieldCount":0,"values":[],"rowCount":0})", false},
      {"columns without rows", R"({"fieldCount":2,"values":["numer","brutto"],"rowCount":0})", false},
  };
  // Heights are given negated; the font check below expects pixel size -height + 3, so 15 px for
  // -12 and 23 px for -20.
  const std::pair<const char*, int> desktops[] = {{"DejaVu Sans", -12}, {"DejaVu Serif", -20}};
  for (const auto& [face, height] : desktops) {
    const test_support::DesktopFont desktop(QString::fromLatin1(face), height);
    for (const ReplyCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on a desktop font of " + face + " " + std::to_string(-height) + " px");
      test_support::FakeAppServer server;
      ASSERT_TRUE(server.ok());
      server.answer("fakt", 200, c.reply);
      // Fonts follow dialog_font_rule, with no callback for passing a factor on.
      OpenList list(server.settings(), services::DialogFonts{dialog_font_rule(), {}});
      Tfakt_online_dlg& d = *list.dialog;
      d.show();
      EXPECT_EQ(server.hits("fakt"), 1);
      // Notices are joined with '|', so a second notice would break the match. A failed call must
      // show the failure text exactly once, and an empty table must show nothing.
      EXPECT_EQ(list.notices.join(u'|').toStdString(), c.failed_call ? services::kInvoicesFailureText : "");
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      EXPECT_EQ(d.ds_tf->rowCount(), 0);
      EXPECT_EQ(d.findChild<QLabel*>("nav_info")->text(), "0 z 0");
      // The list wears the desktop's font, the main window's adjustment added.
      EXPECT_EQ(QFontInfo(d.font()).pixelSize(), -height + 3);
      int opened = 0;
      d.open_invoice = [&](MemTable&, int) { ++opened; };
      // With no rows there is no current row, so the button opens nothing.
      d.btn_fakturaClick();
      EXPECT_EQ(opened, 0);
    }
  }
}
