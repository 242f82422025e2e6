#include "portal/tabs/input_state_script.h"

#include <QVariantList>

namespace portal {

namespace {

const char kCounter[] = R"JS((function () {
  if (window.velmaroInput) return;
  var state = { document: Date.now().toString(36) + "." + Math.random().toString(36).slice(2), received: 0, kept: null };
  var count = function (event) { if (event.isTrusted) state.received++; };
  window.addEventListener("keyup", count, true);
  window.addEventListener("pointerup", count, true);
  window.velmaroInput = state;
})();
)JS";

const char kRead[] = R"JS((function () {
  var state = window.velmaroInput;
  if (!state) return null;
  state.kept = document.activeElement;
  return [document.hasFocus(), state.document, state.received];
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

QString focus_keep_code() { return QString::fromLatin1(kKeepFocus); }

PageInputState parse_input_state(const QVariant& answer) {
  PageInputState state;
  const QVariantList list = answer.toList();
  if (list.size() != 3) return state;
  state.known = true;
  state.focused = list.at(0).toBool();
  state.document = list.at(1).toString();
  state.received = list.at(2).toLongLong();
  return state;
}

}  // namespace portal
