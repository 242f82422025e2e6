#pragma once
#include <QColor>
#include <initializer_list>

// How far a colour stands out from another, as readers of a screen see it:
// the ratio of their relative luminances (each plus 0.05), from 1 (the same)
// to 21 (black on white).
double relative_luminance(const QColor& colour);
double contrast_ratio(const QColor& a, const QColor& b);

// The colour nearest to the first of `backgrounds`, on the way from it to
// `toward`, that stands out from every one of them by at least `ratio`;
// `toward` itself when none on the way does.
QColor standing_out_from(std::initializer_list<QColor> backgrounds, const QColor& toward, double ratio);

// `colour` itself when it stands out from every one of `backgrounds` by
// `ratio`; else the colour nearest to it on the way to `toward` that does,
// or `toward` when none on the way does. Its alpha is kept.
QColor raised_to_contrast(const QColor& colour, std::initializer_list<QColor> backgrounds, const QColor& toward,
                          double ratio);

// The one of `candidates` whose least contrast with `backgrounds` is the
// greatest: the ink that stands out best from all of them. The first
// candidate when there is no background.
QColor most_standing_out(std::initializer_list<QColor> candidates, std::initializer_list<QColor> backgrounds);
