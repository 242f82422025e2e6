/*
 * Builds the page bridge script. Qt WebChannel's client library is read from its resource, the
 * shim is appended with the object name and length limit filled in, and both are wrapped in one
 * function called with undefined as `module`. bridge_script then packs that text as a main-frame
 * script run at document creation.
 */
#include "portal/tabs/bridge_script.h"

#include <QFile>

#include "portal/slots/bridge_tag.h"

namespace portal {

namespace {

QString channel_client_library() {
  // Shipped by Qt WebChannel as a resource of its library.
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // An unreadable resource gives an empty library text.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// `module` is shadowed so that the library never exports into a page's own
// module object; QWebChannel stays local to the function.
const char kShim[] = R"JS(
  var pending = [];
  var endpoint = null;
  window.myextension = {
    sendresulttobrowser: function (value, tag) {
      value = String(value);
      tag = String(tag);
      // Too long for any list: dropped here, before it costs the program anything.
      if (value.length > %2 || tag.length > %2) return;
      if (endpoint) endpoint.send(value, tag);
      else pending.push([value, tag]);
    }
  };
  if (typeof qt === "undefined" || !qt.webChannelTransport) return;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    endpoint = channel.objects.%1;
    if (!endpoint) return;
    var queued = pending;
    pending = [];
    for (var i = 0; i < queued.length; ++i) endpoint.send(queued[i][0], queued[i][1]);
  });
)JS";

}  // namespace

QString bridge_script_source() {
  // %1 receives the endpoint's object name and both %2 markers receive the length limit.
  return QStringLiteral("(function (module) {\n") + channel_client_library() + QStringLiteral("\n") +
         QString::fromLatin1(kShim).arg(QString::fromLatin1(kBridgeObjectName), QString::number(kMaxBridgeTextLength)) +
         QStringLiteral("\n})(undefined);\n");
}

QWebEngineScript bridge_script() {
  QWebEngineScript script;
  script.setName(QStringLiteral("velmaro-page-bridge"));
  script.setSourceCode(bridge_script_source());
  // At document creation the shim exists before any script of the page itself runs.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace portal
