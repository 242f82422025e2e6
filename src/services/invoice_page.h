#pragma once

// The page an invoice is shown, printed and exported on: A4 portrait with the
// margins the invoices are laid out for, in twips (1/1440 inch).
namespace services {

inline constexpr int kInvoicePageWidthTwips = 11906;
inline constexpr int kInvoicePageHeightTwips = 16838;
inline constexpr int kInvoiceLeftMarginTwips = 1000;
inline constexpr int kInvoiceTopMarginTwips = 720;
// Not set by the invoices; the same as the opposite sides.
inline constexpr int kInvoiceRightMarginTwips = kInvoiceLeftMarginTwips;
inline constexpr int kInvoiceBottomMarginTwips = kInvoiceTopMarginTwips;

// The view's zoom before the dialog font's scaling, in percent.
inline constexpr int kInvoiceBaseZoom = 85;
// A broken factor must not make the page view unusable.
inline constexpr int kInvoiceMaxZoom = 1000;

// The zoom in percent for a dialog font scale factor: 85 x factor rounded to
// a whole number, halves to even (1.25 gives 106); at most kInvoiceMaxZoom,
// and 85 for a factor that gives no usable zoom.
int invoice_zoom(double factor);

}  // namespace services
