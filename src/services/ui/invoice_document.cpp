#include "services/ui/invoice_document.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <algorithm>

#include "services/html_reader.h"
#include "services/invoice_page.h"
#include "services/plain_text_reader.h"
#include "services/ui/page_layout_units.h"
#include "services/ui/rtf_reader.h"

namespace services {

namespace {

QPageLayout a4_without_margins() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

// Qt's own picture handler reads a picture's file itself when no resource
// answers; this one draws nothing, whatever the picture names.
class BlankPictures : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  explicit BlankPictures(QObject* parent) : QObject(parent), format_dpi_(text_format_dpi()) {}

  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QTextImageFormat picture = format.toImageFormat();
    // The picture's size comes as a format's lengths; the layout takes it in
    // the units of the device it measures on.
    const QPaintDevice* device = document ? document->documentLayout()->paintDevice() : nullptr;
    const double scale = device ? double(device->logicalDpiY()) / format_dpi_ : 1.0;
    return QSizeF(std::clamp(picture.width(), 0.0, kMaxPictureSide) * scale,
                  std::clamp(picture.height(), 0.0, kMaxPictureSide) * scale);
  }
  void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}

 private:
  static constexpr double kMaxPictureSide = 600;
  const int format_dpi_;
};

InertTextDocument::InertTextDocument(QObject* parent) : QTextDocument(parent) {
  documentLayout()->registerHandler(QTextFormat::ImageObject, new BlankPictures(this));
}

QVariant InertTextDocument::loadResource(int, const QUrl&) { return {}; }

DocumentFormat document_format(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  if (i == text.size()) return DocumentFormat::Empty;
  if (QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"))) return DocumentFormat::Rtf;
  if (text[i] == u'<') return DocumentFormat::Html;
  return DocumentFormat::PlainText;
}

void prepare_invoice_page(QTextDocument& document) {
  document.clear();
  // Text is measured on the page's own device, so the fonts keep their size
  // against the page on every screen.
  document.documentLayout()->setPaintDevice(page_layout_device());
  document.setUseDesignMetrics(true);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(10);
  document.setDefaultFont(font);
  document.setPageSize(QSizeF(twips_at(kInvoicePageWidthTwips, kPageLayoutDpi),
                              twips_at(kInvoicePageHeightTwips, kPageLayoutDpi)));
  // The page size is taken in the layout's units, the margins as the
  // formats' lengths.
  const int format_dpi = text_format_dpi();
  QTextFrameFormat root = document.rootFrame()->frameFormat();
  root.setLeftMargin(twips_at(kInvoiceLeftMarginTwips, format_dpi));
  root.setRightMargin(twips_at(kInvoiceRightMarginTwips, format_dpi));
  root.setTopMargin(twips_at(kInvoiceTopMarginTwips, format_dpi));
  root.setBottomMargin(twips_at(kInvoiceBottomMarginTwips, format_dpi));
  document.rootFrame()->setFrameFormat(root);
}

bool load_invoice_document(QTextDocument& document, const QString& dok, QString* error) {
  prepare_invoice_page(document);
  if (dok.size() > kMaxInvoiceDocumentChars) {
    if (error) *error = QStringLiteral("Dokumentu faktury nie można wyświetlić: jest zbyt duży.");
    return false;
  }
  switch (document_format(dok)) {
    case DocumentFormat::Empty:
      return true;
    case DocumentFormat::Rtf:
      return read_rtf(dok, document, error);
    case DocumentFormat::Html:
      // Qt's layout sees only what our reader keeps of it, within its bounds.
      document.setHtml(read_html(dok, kInvoiceHtmlBounds).html);
      return true;
    case DocumentFormat::PlainText: {
      QTextCursor cursor(&document);
      QTextCharFormat format;
      format.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
      // Within the same bounds as an HTML invoice: one line of megabytes
      // would hold the window for as long as Qt lays it out.
      const QStringList lines = read_plain_text(dok, kInvoiceHtmlBounds);
      for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        cursor.insertText(lines[i], format);
      }
      return true;
    }
  }
  return true;
}

bool paint_invoice_pages(const QTextDocument& document, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QSizeF page = document.pageSize();
  const double scale = std::min(device.width() / page.width(), device.height() / page.height());
  const int pages = std::max(1, document.pageCount());
  for (int i = 0; i < pages; ++i) {
    if (i > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    painter.save();
    painter.scale(scale, scale);
    const QRectF view(0, i * page.height(), page.width(), page.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end();
}

bool export_invoice_pdf(const QTextDocument& document, const QString& path, QString* error) {
  bool painted = false;
  {
    QPdfWriter writer(path);
    writer.setPageLayout(a4_without_margins());
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Velmaro"));
    writer.setTitle(QStringLiteral("Faktura"));
    painted = paint_invoice_pages(document, writer);
  }  // the file is complete only once the writer is gone
  const QFileInfo written(path);
  if (painted && written.isFile() && written.size() > 0) return true;
  if (error) *error = QStringLiteral("Nie udało się zapisać pliku PDF %1.").arg(QDir::toNativeSeparators(path));
  return false;
}

void prepare_invoice_printer(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageLayout(a4_without_margins());
}

}  // namespace services

#include "invoice_document.moc"
