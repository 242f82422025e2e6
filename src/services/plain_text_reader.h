#pragma once
#include <QStringList>
#include <QStringView>

#include "services/html_reader.h"

namespace services {

// Plain text from outside (an invoice sent as text), cut to what a bounded
// layout can take: Qt lays out one long paragraph at a cost that grows
// faster than its length, and every line is a paragraph of its own. The
// lines as they are shown: a line longer than the bound's paragraph goes on
// in the next one, and once the bound's characters or paragraphs are used
// up, the text ends with a line holding an ellipsis. One pass over the text.
QStringList read_plain_text(QStringView text, const HtmlBounds& bounds);

}  // namespace services
