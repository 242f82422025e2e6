#include "portal/tabs/input_state_script.h"

#include <QVariantList>

namespace portal {

namespace {

// The probe is a lone release of a key no keyboard of the agents has and no
// script sends. This listener is the first one the page's window gets (the
// script runs before any of the page's own), so the page never sees it.
const char kCounter[] = R"JS((function () {
  if (window.velmaroInput) return;
  var state = { document: Date.now().toString(36) + "." + Math.random().toString(36).slice(2), received: 0,
                probes: 0, kept: null };
  var count = function (event) {
    if (!event.isTrusted) return;
    if (event.type === "keyup" && event.key === "F24") {
      state.probes++;
      event.stopImmediatePropagation();
      event.preventDefault();
      return;
    }
    state.received++;
  };
  window.addEventListener("keyup", count, true);
  window.addEventListener("pointerup", count, true);
  window.velmaroInput = state;
})();
)JS";

const char kRead[] = R"JS((function () {
  var state = window.velmaroInput;
  if (!state) return null;
  state.kept = document.activeElement;
  return [document.hasFocus(), state.document, state.received, state.probes > 0];
})();
)JS";

const char kKeepFocus[] = R"JS((function () {
  var state = window.velmaroInput;
  if (!state || !state.kept || !state.kept.isConnected || document.activeElement === state.kept) return;
  if (typeof state.kept.focus === "function") state.kept.focus();
})();
)JS";

}  // namespace

QWebEngineScript input_state_script() {
  QWebEngineScript script;
  script.setName(QStringLiteral("velmaro-input-state"));
  script.setSourceCode(QString::fromLatin1(kCounter));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(kInputStateWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

QString input_state_read_code() { return QString::fromLatin1(kRead); }

int input_probe_key() { return Qt::Key_F24; }

QString focus_keep_code() { return QString::fromLatin1(kKeepFocus); }

PageInputState parse_input_state(const QVariant& answer) {
  PageInputState state;
  const QVariantList list = answer.toList();
  if (list.size() != 4) return state;
  state.known = true;
  state.focused = list.at(0).toBool();
  state.document = list.at(1).toString();
  state.received = list.at(2).toLongLong();
  state.takes_input = list.at(3).toBool();
  return state;
}

}  // namespace portal
