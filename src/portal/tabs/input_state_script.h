#pragma once
#include <QString>
#include <QVariant>
#include <QWebEngineScript>

#include "portal/tabs/page_action_path.h"

namespace portal {

// The program's own script in every page's main frame, in a world of its own
// that the portal's scripts cannot see or change. It counts the keys and
// clicks the page receives (trusted key-up and pointer-up events, caught
// before any handler of the page) and names the document they belong to, so
// that the ordered path can tell when the keys it sent have arrived. It also
// takes the path's probe (see input_probe_key) out of the page's sight and
// notes that one has arrived: the page takes input from then on.
QWebEngineScript input_state_script();

// The world the script lives in; its readings run there too.
inline constexpr quint32 kInputStateWorld = QWebEngineScript::ApplicationWorld;

// Reads the state and remembers the page's focused element: [hasFocus,
// document, received, a probe has arrived], or null on a page without the
// script.
QString input_state_read_code();
// The Qt key whose lone release is the probe.
int input_probe_key();
// Puts the focus back on the element remembered by the last reading when
// giving the page the focus moved it elsewhere.
QString focus_keep_code();
// The reading's answer as the path uses it.
PageInputState parse_input_state(const QVariant& answer);

}  // namespace portal
