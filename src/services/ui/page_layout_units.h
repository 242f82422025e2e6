#pragma once

class QPaintDevice;

// The units an invoice page is laid out in.
//
// The layout measures text on a device of a fixed resolution, so the
// point-sized fonts, line heights and line breaks come out the same whatever
// the screen. Qt reads the lengths in a document's formats (margins, indents,
// tab stops, column widths, cell padding) as pixels at its own font
// resolution, the primary screen's, and converts them to the layout device's:
// so a length on the page is written into a format at that resolution, and
// Qt's conversion brings it back to the page. The layout's resolution is well
// above any screen's, so the coarse steps in which Qt converts tab stops
// stay far below a hair's breadth.
namespace services {

// The resolution, in dots per inch, the page is laid out at: a page's
// lengths in layout units are this many per inch.
inline constexpr int kPageLayoutDpi = 480;

// The device of kPageLayoutDpi that a document's layout measures text on
// (kept for the life of the program).
QPaintDevice* page_layout_device();

// The resolution, in dots per inch, at which Qt reads the lengths of a text
// document's formats; measured from Qt's own layout, so it is the one the
// layout uses whatever the platform makes of the desktop's font settings.
int text_format_dpi();

// A length on the page, given in twips (1/1440 inch), in units of `dpi` dots
// per inch.
inline double twips_at(double twips, double dpi) { return twips * dpi / 1440.0; }

}  // namespace services
