#pragma once

// How wide a window must be for the window manager to show its whole title.
// A window manager draws the title in its own font in the title bar, beside
// its buttons, and cuts what does not fit ("Hasło administratora" shown as
// "Has…aro"). The program cannot ask the window manager what it needs, so
// it counts generously, in proportion to the title font:
//  - the caption as measured in the title font (the caller measures it in
//    the desktop's font made bold, at the desktop's resolution), with a
//    tenth more for another text renderer's rounding and hinting;
//  - the title bar as high as one and a half lines of that font;
//  - four buttons, each as wide as the bar is high: the window icon,
//    minimise, maximise and close (a full title bar; a dialog often shows
//    fewer);
//  - the borders, the gaps between the buttons and the label's own padding,
//    counted together as two more bar heights.
// Openbox's default theme, for one, leaves its label all but 104 pixels of
// the window's width at 96 dots per inch and all but 140 at 144, and draws
// its 8-point title 2 pixels in from the label's ends: on a desktop font of
// 9 points this counts "Hasło administratora" 47 pixels wider than openbox
// needs at 96 dots per inch and 92 at 144.
namespace platform {

// The caption as the title font measures it, in pixels.
struct TitleText {
  int width = 0;        // the caption's advance
  int line_height = 0;  // the font's line spacing
};

// The title bar's height for a title font of `line_height` pixels.
int title_bar_height(int line_height);

// The width a window needs for `text` to show whole in its title bar; 0 for
// an empty caption, which needs nothing.
int title_bar_width(const TitleText& text);

}  // namespace platform
