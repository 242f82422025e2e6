#pragma once
#include <QString>
#include <QWebEngineScript>

namespace portal {

// Name under which every tab's channel publishes its bridge endpoint.
inline constexpr char kBridgeObjectName[] = "bridge";

// The script every page's main frame gets at document creation, in the page's
// main world (the program's own page scripts run there too and may use the
// portal's objects). It defines `myextension.sendresulttobrowser(value, tag)`,
// turns both arguments into text and queues calls until the tab's channel is
// ready, then forwards each call, in order, to the tab's bridge endpoint.
// Sub-frames never get it.
QWebEngineScript bridge_script();

// The JavaScript text of that script (the channel client library followed by
// the `myextension` shim, all inside one function so the page's globals stay clean).
QString bridge_script_source();

}  // namespace portal
