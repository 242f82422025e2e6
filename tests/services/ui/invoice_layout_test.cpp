// The invoice page keeps its layout whatever the desktop's font resolution:
// the PDF of the long demo invoice, written by this test program itself in a
// child process at 96, 120 and 144 dots per inch and under Qt's own scaling,
// has its words in the same places, and no header word is broken.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "services/invoice_page.h"
#include "services/ui/invoice_document.h"
#include "support/child_test_run.h"
#include "support/demo_folder.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kPdfPathVariable = "VELMARO_TEST_INVOICE_PDF";

struct Word {
  QString text;
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
};

struct PdfPage {
  double width = 0;
  std::vector<Word> words;
};

// The first page of `pdf` as poppler's text tool finds it: the page width
// and every word with its box, in points.
std::optional<PdfPage> first_page_words(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
  PdfPage page;
  QXmlStreamReader xml(p.readAllStandardOutput());
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == QLatin1String("page")) page.width = a.value("width").toDouble();
    if (xml.name() != QLatin1String("word")) continue;
    Word w;
    w.x_min = a.value("xMin").toDouble();
    w.y_min = a.value("yMin").toDouble();
    w.x_max = a.value("xMax").toDouble();
    w.text = xml.readElementText();
    page.words.push_back(w);
  }
  if (xml.hasError() || page.width <= 0) return std::nullopt;
  return page;
}

const Word* find_word(const PdfPage& page, const QString& text) {
  const auto it = std::find_if(page.words.begin(), page.words.end(), [&](const Word& w) { return w.text == text; });
  return it == page.words.end() ? nullptr : &*it;
}

// The words on the line of `first` (the same top, to a point).
QStringList words_on_line_of(const PdfPage& page, const Word& first) {
  QStringList line;
  for (const Word& w : page.words) {
    if (std::abs(w.y_min - first.y_min) < 1.0) line << w.text;
  }
  return line;
}

struct Resolution {
  const char* name;
  const char* font_dpi;       // QT_FONT_DPI
  const char* qt_scaling;     // QT_ENABLE_HIGHDPI_SCALING
  const char* scale_factor;   // QT_SCALE_FACTOR; empty: not set
};

// Writes the demo invoice's PDF at `path` in a child process of this test
// program that runs at `resolution`.
bool write_pdf_at(const Resolution& resolution, const QString& path, QString* output) {
  QProcessEnvironment env = test_support::child_test_environment();
  env.insert(QString::fromLatin1(kPdfPathVariable), path);
  env.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(resolution.font_dpi));
  env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QString::fromLatin1(resolution.qt_scaling));
  if (*resolution.scale_factor) env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(resolution.scale_factor));
  else env.remove(QStringLiteral("QT_SCALE_FACTOR"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=InvoiceLayoutChild.DISABLED_WritesTheDemoInvoicePdf"});
  const bool finished = child.waitForFinished(120000);
  *output = QString::fromLocal8Bit(child.readAll());
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && QFile::exists(path);
}

// What each run must show on its own: the header block's tab stop where the
// invoice puts it, and the item table's header on one line.
void expect_invoice_layout(const PdfPage& page, const char* name) {
  const Word* tab = find_word(page, QStringLiteral("Miejsce"));
  ASSERT_NE(tab, nullptr) << name;
  // The invoice sets its tab stop 5400 twips into the text, whose left
  // margin is 1000 twips: 320 points of the 595-point page.
  EXPECT_NEAR(tab->x_min, (services::kInvoiceLeftMarginTwips + 5400) / 20.0, 1.5) << name;
  const Word* lp = find_word(page, QStringLiteral("Lp."));
  ASSERT_NE(lp, nullptr) << name << ": the header \"Lp.\" is broken";
  const QStringList header = words_on_line_of(page, *lp);
  for (const char* word : {"Lp.", "Nazwa", "towaru", "lub", "usługi", "Ilość", "Cena", "netto", "VAT", "brutto"}) {
    EXPECT_TRUE(header.contains(QString::fromUtf8(word))) << name << ": \"" << word << "\" not on the header line "
                                                          << header.join(u' ').toStdString();
  }
  // The table ends at 9900 twips into the text (less its cell's padding).
  double table_right = 0;
  for (const Word& w : page.words) {
    if (std::abs(w.y_min - lp->y_min) < 1.0) table_right = std::max(table_right, w.x_max);
  }
  EXPECT_NEAR(table_right, (services::kInvoiceLeftMarginTwips + 9900 - 70) / 20.0, 2.0) << name;
}

}  // namespace

// Run by the test below in a child process; does nothing on its own.
TEST(InvoiceLayoutChild, DISABLED_WritesTheDemoInvoicePdf) {
  const QString path = qEnvironmentVariable(kPdfPathVariable);
  ASSERT_FALSE(path.isEmpty());
  QFile file(test_support::demo_folder(QStringLiteral("app_server/FV_3_03_2024.rtf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  services::InertTextDocument d;
  QString error;
  ASSERT_TRUE(services::load_invoice_document(d, QString::fromLatin1(file.readAll()), &error)) << error.toStdString();
  ASSERT_TRUE(services::export_invoice_pdf(d, path, &error)) << error.toStdString();
}

TEST(InvoiceLayout, PdfIsTheSameAtEveryDesktopFontResolution) {
  const Resolution resolutions[] = {
      {"96 dpi", "96", "0", ""},
      {"120 dpi", "120", "0", ""},
      {"144 dpi", "144", "0", ""},
      {"Qt scaling 1.5", "96", "1", "1.5"},
  };
  test_support::TempFolder dir;
  std::optional<PdfPage> reference;
  int reference_pages = 0;
  for (const Resolution& r : resolutions) {
    SCOPED_TRACE(r.name);
    const QString pdf = dir.file(QStringLiteral("faktura-%1.pdf").arg(QString::fromLatin1(r.font_dpi) + r.scale_factor));
    QString output;
    ASSERT_TRUE(write_pdf_at(r, pdf, &output)) << output.toStdString();
    const std::optional<PdfPage> page = first_page_words(pdf);
    ASSERT_TRUE(page) << "pdftotext could not read " << pdf.toStdString() << "; is poppler-utils installed?";
    expect_invoice_layout(*page, r.name);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    if (!reference) {
      reference = page;
      reference_pages = pages.captured(1).toInt();
      continue;
    }
    // Every word of the first page across the page where it is at 96 dots
    // per inch, to a point, and down the page too above the item table (whose
    // rows Qt's own border arithmetic may shift by a fraction of a point
    // each); the pages broken alike.
    EXPECT_EQ(pages.captured(1).toInt(), reference_pages);
    ASSERT_EQ(page->words.size(), reference->words.size());
    const Word* table_top = find_word(*reference, QStringLiteral("Lp."));
    ASSERT_NE(table_top, nullptr);
    for (size_t i = 0; i < page->words.size(); ++i) {
      const Word& got = page->words[i];
      const Word& want = reference->words[i];
      EXPECT_EQ(got.text, want.text);
      EXPECT_NEAR(got.x_min, want.x_min, 1.0) << got.text.toStdString();
      EXPECT_NEAR(got.x_max, want.x_max, 1.0) << got.text.toStdString();
      if (want.y_min <= table_top->y_min) {
        EXPECT_NEAR(got.y_min, want.y_min, 1.0) << got.text.toStdString();
      }
    }
  }
}
