// The invoice document on its page: what "dok" is read as, nothing loaded
// from outside, and the PDF file a person gets.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

#include "services/html_reader.h"
#include "services/ui/invoice_document.h"
#include "support/demo_folder.h"
#include "support/temp_folder.h"

using services::DocumentFormat;

namespace {

// Decodes as Latin-1 so each byte becomes one character and RTF escapes reach the reader as
// written. A failed open is only a non-fatal failure, so the caller then gets whatever the
// unopened file reads, which is empty text.
QString demo_invoice(const QString& name) {
  QFile file(test_support::demo_folder(QStringLiteral("app_server/") + name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromLatin1(file.readAll());
}

// The output of one of poppler's tools for `pdf`.
QString poppler(const QString& tool, const QStringList& args) {
  // Runs synchronously with a one-minute limit. The checks are non-fatal, so a missing tool or
  // failed run still returns whatever standard output held, possibly nothing, and callers must
  // cope with empty text.
  QProcess p;
  p.start(tool, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString() << " did not run; is poppler-utils installed?";
  EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line. With no match it gives -1, which no real page
// count equals, so a comparison with it fails instead of passing by chance.
int pdf_pages(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One input text and the format it must be classified as.
struct FormatCase {
  const char* text;
  DocumentFormat format;
};

class DocumentFormatOf : public ::testing::TestWithParam<FormatCase> {};
}  // namespace

// The format comes from the text's start after leading whitespace: the cases put spaces and CR LF
// before RTF and HTML. "{rtf nie}" lacks the backslash of "{\rtf", so it stays plain text.
TEST_P(DocumentFormatOf, IsToldByTheBeginning) {
  EXPECT_EQ(services::document_format(QString::fromUtf8(GetParam().text)), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(InvoiceDocument, DocumentFormatOf,
                         ::testing::Values(FormatCase{"", DocumentFormat::Empty}, FormatCase{" \r\n", DocumentFormat::Empty},
                                           FormatCase{"{\\rtf1 x}", DocumentFormat::Rtf},
                                           FormatCase{"\r\n {\\rtf1 x}", DocumentFormat::Rtf},
                                           FormatCase{"<html><b>x</b></html>", DocumentFormat::Html},
                                           FormatCase{"  <p>x</p>", DocumentFormat::Html},
                                           FormatCase{"{rtf nie}", DocumentFormat::PlainText},
                                           FormatCase{"Faktura nr 1", DocumentFormat::PlainText}));

TEST(InvoiceDocument, HtmlLoadsNoPictureOrFileFromOutside) {
  test_support::TempFolder dir;
  // A real red 20 by 20 picture on disk, referenced once as a file URL and once as a bare path, so
  // both ways of naming it are covered.
  const QString picture = dir.file("obraz.png");
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture));
  const QUrl url = QUrl::fromLocalFile(picture);
  const QString html = QStringLiteral("<p>Faktura</p><img src=\"%1\"><img src=\"%2\">").arg(url.toString(), picture);

  // A plain text document would read the file: the check below means something.
  QTextDocument plain;
  plain.setHtml(html);
  ASSERT_TRUE(plain.resource(QTextDocument::ImageResource, url).isValid());

  // The same HTML goes into the inert document, which must refuse both references that the plain
  // document above resolved.
  services::InertTextDocument inert;
  ASSERT_TRUE(services::load_invoice_document(inert, html));
  // Laid out and painted, as the page view does.
  QImage page(200, 200, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  inert.drawContents(&painter);
  painter.end();
  // The page point is still the white fill, so no red pixel was painted there.
  EXPECT_EQ(page.pixelColor(30, 40), QColor(Qt::white));
  EXPECT_FALSE(inert.resource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(inert.resource(QTextDocument::ImageResource, QUrl(picture)).isValid());
  // The text itself still loads; only outside resources are refused.
  EXPECT_TRUE(inert.toPlainText().contains("Faktura"));
}

TEST(InvoiceDocument, PageIsA4WithTheInvoiceMargins) {
  QTextDocument d;
  ASSERT_TRUE(services::load_invoice_document(d, QStringLiteral("tekst")));
  // A4 in inches of the device the page is laid out on.
  const QPaintDevice* device = d.documentLayout()->paintDevice();
  ASSERT_NE(device, nullptr);
  // Dividing the page size by the device's logical DPI gives inches, so the check holds at any
  // resolution. 11906 / 1440 is about 8.27 inches wide and 16838 / 1440 about 11.69 inches high,
  // counting 1440 twips to the inch.
  EXPECT_NEAR(d.pageSize().width() / device->logicalDpiX(), 11906 / 1440.0, 1e-3);
  EXPECT_NEAR(d.pageSize().height() / device->logicalDpiY(), 16838 / 1440.0, 1e-3);
  const QTextFrameFormat root = d.rootFrame()->frameFormat();
  // At 96 dots per inch one pixel is 1440 / 96 = 15 twips, so a 1000-twip left margin is about
  // 66.67 pixels and a 720-twip top margin 48 pixels.
  EXPECT_NEAR(root.leftMargin(), 1000 / 15.0, 0.01);
  EXPECT_NEAR(root.topMargin(), 720 / 15.0, 0.01);
}

TEST(InvoiceDocument, PdfOfTheLongDemoInvoiceHasItsPagesTextAndFonts) {
  services::InertTextDocument d;
  QString error;
  ASSERT_TRUE(services::load_invoice_document(d, demo_invoice("FV_3_03_2024.rtf"), &error)) << error.toStdString();
  // The demo invoice must need at least two pages. The PDF below must then have exactly as many
  // pages as the laid-out document.
  const int pages = d.pageCount();
  EXPECT_GE(pages, 2);

  test_support::TempFolder dir;
  const QString pdf = dir.file("faktura.pdf");
  ASSERT_TRUE(services::export_invoice_pdf(d, pdf, &error)) << error.toStdString();
  EXPECT_EQ(pdf_pages(pdf), pages);

  // The "-" argument makes pdftotext write to standard output. The expected strings hold Polish
  // letters and amounts, so a wrong encoding anywhere on the way fails the search.
  const QString text = poppler("pdftotext", {pdf, "-"});
  for (const char* expected : {"FAKTURA VAT nr FV/3/03/2024", "Łódź", "Termin płatności: 2024-04-14",
                               "Razem do zapłaty: 18 634,50 zł", "sześćdziesiąt"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  // Every font a CID TrueType font, embedded ("emb" is the fifth column from the end).
  const QStringList font_lines = poppler("pdffonts", {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
  EXPECT_FALSE(font_lines.isEmpty());
  for (const QString& line : font_lines) {
    // Counting from the end keeps the column right even though the font type "CID TrueType" itself
    // contains a space. The last two fields are the object number pair, then come uni, sub and
    // emb.
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 8) << line.toStdString();
    EXPECT_TRUE(line.contains("CID TrueType")) << line.toStdString();
    EXPECT_EQ(fields[fields.size() - 5], "yes") << line.toStdString();
  }
  QFile raw(pdf);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  // The raw bytes must name the Flate filter, so at least one stream in the file is compressed.
  EXPECT_TRUE(raw.readAll().contains("/FlateDecode"));
}

TEST(InvoiceDocument, AnEmptyDocumentStillGivesOnePage) {
  QTextDocument d;
  // Loading an empty text succeeds, and the export still writes a single page.
  ASSERT_TRUE(services::load_invoice_document(d, QString()));
  test_support::TempFolder dir;
  const QString pdf = dir.file("pusta.pdf");
  ASSERT_TRUE(services::export_invoice_pdf(d, pdf));
  EXPECT_EQ(pdf_pages(pdf), 1);
}

TEST(InvoiceDocument, AFileThatCannotBeWrittenIsSaid) {
  QTextDocument d;
  ASSERT_TRUE(services::load_invoice_document(d, QStringLiteral("tekst")));
  test_support::TempFolder dir;
  QString error;
  // The subfolders do not exist, so the write fails. The error must name the file, and nothing may
  // be left at that path.
  const QString pdf = dir.file("brak/folderu/faktura.pdf");
  EXPECT_FALSE(services::export_invoice_pdf(d, pdf, &error));
  EXPECT_TRUE(error.contains("faktura.pdf")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(InvoiceDocument, AnOverlongDocumentOfAnyFormatIsRefused) {
  for (const QString& start : {QStringLiteral("<p>"), QStringLiteral("tekst ")}) {
    QTextDocument d;
    QString error;
    // The text is the limit plus the prefix, three or six characters too long. The same refusal is
    // required from the HTML path and the plain-text path, and each leaves the document empty.
    const QString dok = start + QString(services::kMaxInvoiceDocumentChars, u'x');
    EXPECT_FALSE(services::load_invoice_document(d, dok, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(d.isEmpty());
  }
}

namespace {

QString repeated(const QString& piece, qsizetype times) {
  QString out;
  // Reserving the full size first avoids repeated reallocation while building inputs of megabytes.
  out.reserve(piece.size() * times);
  for (qsizetype i = 0; i < times; ++i) out += piece;
  return out;
}

// Counts tables along the deepest chain of frames, adding 0 for frames that are not tables. A
// table holding a table gives 2. The recursion goes as deep as the frames nest.
int table_depth(const QTextFrame* frame) {
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames())
    deepest = std::max(deepest, table_depth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
  return deepest;
}

// The case name for the trace, the document text, and a piece of text that must survive the
// reader's cuts.
struct HostileInvoice {
  const char* name;
  QString dok;
  const char* kept_text;
};

}  // namespace

// An HTML invoice nested thousands deep, or as long as a document may be,
// reaches the page only as far as the reader keeps it: it is laid out on
// its pages whole, with a table inside a table at most, and no more
// paragraphs than the reader's bound.
TEST(InvoiceDocument, HostileHtmlIsLaidOutWithinTheReadersBounds) {
  const qsizetype longest = services::kMaxInvoiceDocumentChars;
  // Each count divides the limit by the piece's length, so every input stays at or just under the
  // limit. "<table><tr><td>a<td>b" is 21 characters, "<ol><li>Pozycja" 15, and
  // "<tr><td>1<td>Usługa<td>100,00" 29. The one-word case is 3 + (longest - 3) = longest.
  const HostileInvoice invoices[] = {
      {"tables 40 deep", repeated("<table><tr><td>", 40) + "Faktura" + repeated("</td></tr></table>", 40), "Faktura"},
      {"tables 5,000 deep", repeated("<table><tr><td>", 5000) + "Faktura" + repeated("</td></tr></table>", 5000),
       "Faktura"},
      {"tables as long as a document may be", repeated("<table><tr><td>a<td>b", longest / 21), "a b"},
      {"lists as long as a document may be", repeated("<ol><li>Pozycja", longest / 15), "Pozycja"},
      {"cells as long as a document may be", "<table>" + repeated("<tr><td>1<td>Usługa<td>100,00", longest / 29),
       "Usługa"},
      {"one word as long as a document may be", "<p>" + repeated("x", longest - 3), "xxx"},
  };
  const services::HtmlBounds& bounds = services::kInvoiceHtmlBounds;
  for (const HostileInvoice& invoice : invoices) {
    SCOPED_TRACE(invoice.name);
    // The case must be classified as HTML so that it really takes the HTML reader's path.
    ASSERT_EQ(services::document_format(invoice.dok), DocumentFormat::Html);
    services::InertTextDocument d;
    ASSERT_TRUE(services::load_invoice_document(d, invoice.dok));
    // Laid out on its pages whole.
    EXPECT_GE(d.pageCount(), 1);
    // The depth bound applies even to the 5,000-deep input.
    EXPECT_LE(table_depth(d.rootFrame()), bounds.max_table_depth);
    EXPECT_LE(d.blockCount(), bounds.max_elements + 1);
    // Characters are bounded by the text bound plus one per element plus a small slack.
    EXPECT_LE(d.characterCount(), bounds.max_text_chars + bounds.max_elements + 8);
    // The kept text shows that the cut keeps the start of the document.
    EXPECT_TRUE(d.toPlainText().contains(QString::fromUtf8(invoice.kept_text)));
  }
}

// A plain-text invoice as long as a document may be, in one line or in
// many, reaches the page within the same bounds as an HTML one: Qt would lay
// out a line of megabytes for minutes.
TEST(InvoiceDocument, HostilePlainTextIsLaidOutWithinTheReadersBounds) {
  const qsizetype longest = services::kMaxInvoiceDocumentChars;
  // "Faktura" plus longest - 7 line breaks is exactly longest characters. "Usługa 100,00\r\n" is
  // 15 characters, hence longest / 15.
  const HostileInvoice invoices[] = {
      {"one line as long as a document may be", repeated("x", longest), "xxx"},
      {"empty lines as long as a document may be", "Faktura" + repeated("\n", longest - 7), "Faktura"},
      {"short lines as long as a document may be", repeated("Usługa 100,00\r\n", longest / 15), "Usługa 100,00"},
  };
  const services::HtmlBounds& bounds = services::kInvoiceHtmlBounds;
  for (const HostileInvoice& invoice : invoices) {
    SCOPED_TRACE(invoice.name);
    // The case must be classified as plain text so the plain-text path is the one tested.
    ASSERT_EQ(services::document_format(invoice.dok), DocumentFormat::PlainText);
    services::InertTextDocument d;
    ASSERT_TRUE(services::load_invoice_document(d, invoice.dok));
    EXPECT_GE(d.pageCount(), 1);
    EXPECT_LE(d.blockCount(), bounds.max_elements + 1);
    EXPECT_LE(d.characterCount(), bounds.max_text_chars + bounds.max_elements + 8);
    for (QTextBlock block = d.begin(); block.isValid(); block = block.next())
      EXPECT_LE(block.length(), bounds.max_block_chars + 1);
    EXPECT_TRUE(d.toPlainText().contains(QString::fromUtf8(invoice.kept_text)));
    // All three cases exceed a bound, and each must end in an ellipsis marking the cut.
    EXPECT_TRUE(d.toPlainText().endsWith(QStringLiteral("\u2026")));
  }
}
