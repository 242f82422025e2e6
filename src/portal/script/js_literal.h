#pragma once
#include <QChar>
#include <QString>

// Every text the program puts into page JavaScript (values of the quote,
// portal passwords, selectors and tags from the catalogue, option values read
// from a page) goes through this one encoder, so that no text can end its
// literal early and run as code in a signed-in portal session.
//
// Returns `text` as a complete JavaScript string literal delimited by `quote`
// (either '"' or '\''): the delimiter itself, the backslash, control
// characters, U+2028/U+2029 and the "/" of "</" are escaped. A text with none
// of those comes out as it went in, between the two quotes.
QString js_literal(const QString& text, QChar quote = u'"');
