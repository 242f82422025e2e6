#pragma once
#include <QString>
#include <QTextDocument>

class QPagedPaintDevice;
class QPrinter;

// An invoice's document on its page: one layout serves the page view, the
// printer and the PDF file.
namespace services {

// A text document that loads nothing: pictures and style sheets that an
// invoice names (a local file among them) stay out.
// Pictures take their place on the page and stay blank.
class InertTextDocument : public QTextDocument {
 public:
  explicit InertTextDocument(QObject* parent = nullptr);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

enum class DocumentFormat { Empty, Rtf, Html, PlainText };

// What the text of an invoice's "dok" is: RTF when it begins with "{\rtf",
// HTML when it begins with "<" (blanks and line breaks before either
// allowed), plain text otherwise.
DocumentFormat document_format(const QString& text);

// Sets `document` up as an invoice page: A4 with the invoice margins, laid
// out in the page's own units (page_layout_units.h), so that it keeps its
// proportions whatever the screen.
void prepare_invoice_page(QTextDocument& document);

// The longest "dok" shown, whatever its format.
inline constexpr qsizetype kMaxInvoiceDocumentChars = 16 * 1024 * 1024;

// prepare_invoice_page, then the document from `dok` by its format. False
// (and an empty page, with the reason in `error`) for a document that is too
// long or that the reader refuses.
bool load_invoice_document(QTextDocument& document, const QString& dok, QString* error = nullptr);

// Paints every page of `document` on `device`, a page of the document on a
// page of the device, scaled to fit. False when the device cannot be painted
// on (an unwritable file, a printer that refuses).
bool paint_invoice_pages(const QTextDocument& document, QPagedPaintDevice& device);

// Writes the document to the PDF file `path`. False, with the agent's message
// in `error`, when the file was not written.
bool export_invoice_pdf(const QTextDocument& document, const QString& path, QString* error = nullptr);

// A printer for invoices: A4, the whole sheet addressable (the document
// brings its own margins).
void prepare_invoice_printer(QPrinter& printer);

}  // namespace services
