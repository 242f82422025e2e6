// The invoice view: the row's document on the page, its zoom, printing and
// PDF through the same pages, and the paths that must not crash.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "data/memtable/memtable.h"
#include "services/ui/invoice_document.h"
#include "services/ui/druk_dlg.h"
#include "support/demo_folder.h"
#include "support/temp_folder.h"

namespace {

// The failed open is recorded with EXPECT, not ASSERT, so the caller still gets a text back, empty
// in that case, and the test goes on.
QString demo_invoice(const QString& name) {
  QFile file(test_support::demo_folder(QStringLiteral("app_server/") + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromLatin1(file.readAll());
}

// An invoice table as the list hands it over.
MemTable invoices(bool with_document = true) {
  // Builds two rows with ids 1 and 2 (row index plus one) and numer holding the sample's file
  // name. The Memo column dok, filled with each file's text, is left out when with_document is
  // false, which the empty-view test relies on.
  MemTable t;
  std::vector<memtable::Column> columns = {{"id", memtable::ColumnType::Integer, 0}, memtable::text_column("numer")};
  if (with_document) columns.push_back({"dok", memtable::ColumnType::Memo, 0});
  t.set_columns(columns);
  t.open();
  for (const char* file : {"FV_1_01_2024.rtf", "FV_3_03_2024.rtf"}) {
    const int r = t.append_row();
    t.set_value(r, u"id", r + 1);
    t.set_value(r, u"numer", QString::fromLatin1(file));
    if (with_document) t.set_value(r, u"dok", demo_invoice(QString::fromLatin1(file)));
  }
  return t;
}

// The first callable answers every widget with `factor`. The second stores into *shared whatever
// factor the view passes on, so a test can check what was handed along.
services::DialogFonts scaled_fonts(double factor, double* shared) {
  return {[factor](QWidget*) { return factor; }, [shared](double f) { *shared = f; }};
}

}  // namespace

// Row 1 is the second sample, FV_3_03_2024, so its number must be in the document. With a factor
// of 1.25 the view reports zoom 106 and passes 1.25 on. After an update, the preview's page count
// must equal the document's, so the preview lays out the same pages.
TEST(InvoiceView, ShowsTheDocumentOfItsRowAtTheScaledZoom) {
  MemTable t = invoices();
  double shared = 0;
  Tdruk_dlg view(0, t, 1, scaled_fonts(1.25, &shared), nullptr);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Faktura"));
  EXPECT_TRUE(view.load_error().isEmpty());
  EXPECT_TRUE(view.document().toPlainText().contains("FV/3/03/2024"));
  EXPECT_GE(view.document().pageCount(), 2);
  EXPECT_EQ(view.zoom(), 106);
  EXPECT_DOUBLE_EQ(shared, 1.25);
  EXPECT_DOUBLE_EQ(view.wp->zoomFactor(), 1.06);
  view.wp->updatePreview();
  EXPECT_EQ(view.wp->pageCount(), view.document().pageCount());
}

// With no dok column there is nothing to load: no error, an empty document, and a preview of a
// single blank page.
TEST(InvoiceView, WithoutADocumentColumnTheViewIsEmpty) {
  MemTable t = invoices(false);
  double shared = 0;
  Tdruk_dlg view(0, t, 0, scaled_fonts(1.0, &shared), nullptr);
  EXPECT_TRUE(view.document().isEmpty());
  EXPECT_TRUE(view.load_error().isEmpty());
  view.wp->updatePreview();
  EXPECT_EQ(view.wp->pageCount(), 1);
}

// A document of "{\rtf1 " followed by a thousand opening braces is refused as a whole. load_error
// carries the reason and the document stays empty, not partly filled.
TEST(InvoiceView, ARefusedDocumentLeavesAnEmptyPageAndSaysWhy) {
  MemTable t = invoices();
  t.set_value(0, u"dok", QStringLiteral("{\\rtf1 ") + QString(1000, u'{'));
  double shared = 0;
  Tdruk_dlg view(0, t, 0, scaled_fonts(1.0, &shared), nullptr);
  EXPECT_FALSE(view.load_error().isEmpty());
  EXPECT_TRUE(view.document().isEmpty());
}

// An HTML invoice nested thousands deep, or as long as a document may be,
// opens as what the reader keeps of it: every page drawn in the view.
TEST(InvoiceView, AHostileHtmlDocumentOpensOnItsPages) {
  // Concatenates `piece` `times` times.
  const auto repeated = [](const QString& piece, qsizetype times) {
    QString out;
    for (qsizetype i = 0; i < times; ++i) out += piece;
    return out;
  };
  // The first document nests 5000 tables. The second opens with 22 characters
  // ("<table><tr><td><table>") and then repeats a 29-character row. The integer division keeps 22
  // + 29·n at or under kMaxInvoiceDocumentChars.
  const QString documents[] = {
      repeated("<table><tr><td>", 5000) + "Faktura" + repeated("</td></tr></table>", 5000),
      "<table><tr><td><table>" +
          repeated("<tr><td>1<td>Usługa<td>100,00", (services::kMaxInvoiceDocumentChars - 22) / 29),
  };
  for (const QString& dok : documents) {
    MemTable t = invoices();
    t.set_value(0, u"dok", dok);
    double shared = 0;
    Tdruk_dlg view(0, t, 0, scaled_fonts(1.0, &shared), nullptr);
    EXPECT_TRUE(view.load_error().isEmpty());
    EXPECT_FALSE(view.document().isEmpty());
    // The view is shown before it is grabbed, so its widgets and every preview page are actually
    // painted.
    view.show();
    view.wp->updatePreview();
    EXPECT_EQ(view.wp->pageCount(), view.document().pageCount());
    EXPECT_FALSE(view.grab().isNull());
  }
}

// ask_printer takes the print dialog's place. It points the chosen printer at a PDF file in a
// temporary folder, so the printed pages can be counted.
TEST(InvoiceView, PrintingGoesThroughTheChosenPrinterWithTheSamePages) {
  MemTable t = invoices();
  double shared = 0;
  Tdruk_dlg view(0, t, 1, scaled_fonts(1.0, &shared), nullptr);
  test_support::TempFolder dir;
  const QString printed = dir.file("wydruk.pdf");
  QStringList warnings;
  view.show_warning = [&](const QString& text) { warnings << text; };
  // The print dialog's part: a printer that writes a file.
  view.ask_printer = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    return true;
  };
  view.btn_pisma_print1Click();
  EXPECT_TRUE(warnings.isEmpty());
  QFile file(printed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // Page objects are counted as "/Type /Page" followed by a line end, which leaves out the "/Type
  // /Pages" tree node. The count must match the document's pages, so printing uses the same
  // pagination as the view.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"), view.document().pageCount());

  // Cancelling the print dialog prints nothing.
  QFile::remove(printed);
  // Returning false is a cancelled dialog. The file was removed just before, so its absence shows
  // nothing was written.
  view.ask_printer = [](QPrinter&) { return false; };
  view.btn_pisma_print1Click();
  EXPECT_FALSE(QFile::exists(printed));
}

TEST(InvoiceView, PdfExportWritesTheFileOrSaysItCouldNot) {
  MemTable t = invoices();
  double shared = 0;
  Tdruk_dlg view(0, t, 0, scaled_fonts(1.0, &shared), nullptr);
  QStringList warnings;
  view.show_warning = [&](const QString& text) { warnings << text; };
  test_support::TempFolder dir;

  // A writable path gives a non-empty file and no warning.
  view.ask_pdf_path = [&] { return dir.file("faktura.pdf"); };
  view.cxButton1Click();
  EXPECT_TRUE(warnings.isEmpty());
  EXPECT_GT(QFileInfo(dir.file("faktura.pdf")).size(), 0);

  // A path in a folder that does not exist gives exactly one warning, and that warning names the
  // file.
  view.ask_pdf_path = [&] { return dir.file("nie/ma/takiego/folderu.pdf"); };
  view.cxButton1Click();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains("folderu.pdf"));

  // A cancelled save dialog does nothing.
  view.ask_pdf_path = [] { return QString(); };
  view.cxButton1Click();
  EXPECT_EQ(warnings.size(), 1);
}
