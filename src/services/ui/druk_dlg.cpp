#include "services/ui/druk_dlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "services/invoice_page.h"
#include "services/invoice_table.h"

Tdruk_dlg::Tdruk_dlg(int typ_, MemTable& tf_, int row_, const services::DialogFonts& fonts, QWidget* parent)
    : QDialog(parent), typ(typ_), tf(tf_), row(row_), preview_printer_(QPrinter::HighResolution),
      printer_(QPrinter::HighResolution) {
  setObjectName(QStringLiteral("druk_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Faktura"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  services::prepare_invoice_printer(preview_printer_);
  services::prepare_invoice_printer(printer_);

  wp = new QPrintPreviewWidget(&preview_printer_, this);
  wp->setObjectName(QStringLiteral("wp"));
  wp->setViewMode(QPrintPreviewWidget::SinglePageView);
  connect(wp, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { services::paint_invoice_pages(document_, *printer); });

  btn_pisma_print1 = new QPushButton(QStringLiteral("Drukuj"), this);
  btn_pisma_print1->setObjectName(QStringLiteral("btn_pisma_print1"));
  btn_pisma_print1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  cxButton1 = new QPushButton(QStringLiteral("PDF"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  for (QPushButton* b : {btn_pisma_print1, cxButton1, BitBtn2}) b->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btn_pisma_print1);
  buttons->addWidget(cxButton1);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wp, 1);
  layout->addLayout(buttons);

  connect(btn_pisma_print1, &QPushButton::clicked, this, &Tdruk_dlg::btn_pisma_print1Click);
  connect(cxButton1, &QPushButton::clicked, this, &Tdruk_dlg::cxButton1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  ask_printer = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  ask_pdf_path = [this]() -> QString {
    QFileDialog dialog(this, QStringLiteral("Zapisz fakturę jako PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Pliki PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  };
  show_warning = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Faktura"), text); };

  // Designed at 96 dots per inch: the A4 page at the view's zoom, the
  // buttons beside it. The standardisation grows it with the font (and keeps
  // it on the screen); nothing else scales it again.
  setFixedSize(kDesignedSize);

  FormCreate(fonts);
}

// The page view paints from the document and the printer members, which go
// before Qt deletes the child widgets: the view goes first.
Tdruk_dlg::~Tdruk_dlg() { delete wp; }

void Tdruk_dlg::FormCreate(const services::DialogFonts& fonts) {
  const double factor = fonts.apply(this);
  if (fonts.share_scale) fonts.share_scale(factor);

  // A reply without the document column, or a row that is gone, shows an empty page.
  const QString column = QString::fromLatin1(services::kInvoiceDocumentColumn);
  const QString dok = tf.is_open() && row >= 0 && row < tf.row_count() ? tf.text(row, column) : QString();
  if (!services::load_invoice_document(document_, dok, &load_error_)) services::prepare_invoice_page(document_);

  zoom_ = services::invoice_zoom(factor);
  wp->setZoomMode(QPrintPreviewWidget::CustomZoom);
  // The zoom counts from the page as the designed window shows it, at 96
  // dots per inch; the preview counts from the screen's resolution.
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : kDesignDpi;
  wp->setZoomFactor(zoom_ / 100.0 * kDesignDpi / dpi);
}

void Tdruk_dlg::btn_pisma_print1Click() {
  if (!ask_printer || !ask_printer(printer_)) return;
  if (!services::paint_invoice_pages(document_, printer_)) {
    show_warning(QStringLiteral("Nie udało się wydrukować faktury."));
  }
}

void Tdruk_dlg::cxButton1Click() {
  const QString path = ask_pdf_path ? ask_pdf_path() : QString();
  if (!path.isEmpty()) exp_pdf(path);
}

bool Tdruk_dlg::exp_pdf(const QString& ff) {
  QString error;
  if (services::export_invoice_pdf(document_, ff, &error)) return true;
  show_warning(error);
  return false;
}
