#include "platform/webengine/PageConfinement.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace platform::pageconfinement {

namespace {

// Removes the named interfaces from the page's global and from every realm
// its scripts can reach. The engine runs the script before the page's own
// in every document it loads, but not in the empty document a new frame
// starts with, which a script can reach at once (frame.contentWindow,
// window[0], the window window.open returned). So the removal follows every
// way to a new realm: after each insertion into a document, on each read of
// a frame's window or document, and for a new window; a mutation observer
// catches frames the parser inserts before the next script runs. A property
// that cannot be deleted is pinned to undefined instead.
QString removalScript(const QString &windowNames, const QString &prototypeMembers)
{
    return QStringLiteral(R"KV((function (names, members) {
  'use strict';
  var mark = Symbol();
  function remove(target, name) {
    if (!target) return;
    try { delete target[name]; } catch (e) {}
    if (name in target)
      try { Object.defineProperty(target, name, {value: undefined, writable: false, configurable: false}); } catch (e) {}
  }
  function root() {
    try { return window.top.document ? window.top : window; } catch (e) { return window; }
  }
  function sweep(w) {
    try {
      for (var i = 0; i < w.length; ++i) { confine(w[i]); sweep(w[i]); }
    } catch (e) {}
  }
  function sweepAll() { sweep(root()); }
  function after(proto, name) {
    var original = proto && proto[name];
    if (typeof original !== 'function') return;
    proto[name] = function () {
      try { return original.apply(this, arguments); } finally { sweepAll(); }
    };
  }
  function afterSetter(proto, name) {
    var d = proto && Object.getOwnPropertyDescriptor(proto, name);
    if (!d || !d.set) return;
    Object.defineProperty(proto, name, {configurable: true, enumerable: d.enumerable, get: d.get,
      set: function (v) { try { d.set.call(this, v); } finally { sweepAll(); } }});
  }
  function beforeGetter(proto, name) {
    var d = proto && Object.getOwnPropertyDescriptor(proto, name);
    if (!d || !d.get) return;
    Object.defineProperty(proto, name, {configurable: true, enumerable: d.enumerable,
      get: function () { var v = d.get.call(this); sweepAll(); return v; }});
  }
  function confine(w) {
    try {
      if (!w || w[mark]) return;
      w[mark] = true;
    } catch (e) { return; }
    try {
      names.forEach(function (name) { remove(w, name); });
      members.forEach(function (m) { var c = w[m[0]]; if (c) remove(c.prototype, m[1]); });
      ['appendChild', 'insertBefore', 'replaceChild'].forEach(function (n) { after(w.Node.prototype, n); });
      ['append', 'prepend', 'after', 'before', 'replaceWith', 'replaceChildren', 'insertAdjacentElement',
       'insertAdjacentHTML'].forEach(function (n) { after(w.Element.prototype, n); });
      ['append', 'prepend', 'replaceChildren'].forEach(function (n) {
        after(w.DocumentFragment.prototype, n); after(w.Document.prototype, n); });
      ['write', 'writeln'].forEach(function (n) { after(w.Document.prototype, n); });
      ['insertNode', 'surroundContents'].forEach(function (n) { after(w.Range.prototype, n); });
      ['innerHTML', 'outerHTML'].forEach(function (n) { afterSetter(w.Element.prototype, n); });
      afterSetter(w.ShadowRoot && w.ShadowRoot.prototype, 'innerHTML');
      ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function (c) {
        if (!w[c]) return;
        beforeGetter(w[c].prototype, 'contentWindow');
        beforeGetter(w[c].prototype, 'contentDocument');
      });
      var open = w.open;
      w.open = function () { var opened = open.apply(this, arguments); confine(opened); return opened; };
      new w.MutationObserver(sweepAll).observe(w.document, {childList: true, subtree: true});
    } catch (e) {}
  }
  confine(window);
  sweepAll();
})(%1, %2);)KV")
        .arg(windowNames, prototypeMembers);
}

const QString kServiceWorkers = QStringLiteral("'ServiceWorker', 'ServiceWorkerContainer', 'ServiceWorkerRegistration'");

void addScript(QWebEnginePage &page, const QString &name, const QString &source)
{
    QWebEngineScriptCollection &scripts = page.scripts();
    for (const QWebEngineScript &existing : scripts.find(name))
        scripts.remove(existing);
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

const QString kScriptName = QStringLiteral("kv-confinement");

} // namespace

void withoutServiceWorkers(QWebEnginePage &page)
{
    addScript(page, kScriptName,
              removalScript(QStringLiteral("[%1]").arg(kServiceWorkers), QStringLiteral("[['Navigator', 'serviceWorker']]")));
}

void confine(QWebEnginePage &page)
{
    addScript(page, kScriptName,
              removalScript(QStringLiteral("[%1, 'Worker', 'SharedWorker', 'WebTransport', 'RTCPeerConnection', 'webkitRTCPeerConnection',"
                                           " 'RTCDataChannel', 'RTCIceCandidate', 'RTCSessionDescription',"
                                           " 'RTCRtpSender', 'RTCRtpReceiver', 'RTCRtpTransceiver']")
                                .arg(kServiceWorkers),
                            QStringLiteral("[['Navigator', 'serviceWorker']]")));
}

} // namespace platform::pageconfinement
