#pragma once
#include <QDialog>
#include <QSize>
#include <QPrinter>
#include <functional>

#include "data/memtable/memtable.h"
#include "services/ui/dialog_fonts.h"
#include "services/ui/invoice_document.h"

class QPrintPreviewWidget;
class QPushButton;

// The invoice view "Faktura": the invoice document of one row of the invoice
// table on an A4 page, to read, print or save as PDF. Read-only.
class Tdruk_dlg : public QDialog {
  Q_OBJECT
 public:
  // `tf` and `row`: the invoice table and the row to show; `typ` is the kind
  // of document, always 0.
  Tdruk_dlg(int typ, MemTable& tf, int row, const services::DialogFonts& fonts, QWidget* parent = nullptr);

  // The resolution the view is designed at, and its size there: the A4
  // page (210 mm) at 85 % beside 130 pixels of margins, 1000 pixels high.
  static constexpr int kDesignDpi = 96;
  static constexpr QSize kDesignedSize{805, 1000};
  ~Tdruk_dlg() override;

  int typ = 0;
  MemTable& tf;
  const int row;

  QPrintPreviewWidget* wp = nullptr;
  QPushButton* btn_pisma_print1 = nullptr;
  QPushButton* cxButton1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  const QTextDocument& document() const { return document_; }
  // The page view's zoom in percent.
  int zoom() const { return zoom_; }
  // Why the document could not be shown; empty when it could.
  const QString& load_error() const { return load_error_; }

  // "Drukuj": the system's print dialog, then the invoice on the chosen printer.
  void btn_pisma_print1Click();
  // "PDF": asks for a file, then exp_pdf.
  void cxButton1Click();
  // Writes the invoice as a PDF file; a failure is told to the agent.
  bool exp_pdf(const QString& ff);

  // The dialogs this view asks through; tests replace them.
  std::function<bool(QPrinter& printer)> ask_printer;   // true: print
  std::function<QString()> ask_pdf_path;                // empty: cancelled
  std::function<void(const QString& text)> show_warning;

 private:
  void FormCreate(const services::DialogFonts& fonts);

  services::InertTextDocument document_;
  QPrinter preview_printer_;
  QPrinter printer_;
  int zoom_ = 85;
  QString load_error_;
};
