#pragma once
// The script host: JavaScript in which CreateObject(progid) answers any
// registered class with its late-bound members (properties, methods) and its
// events (obj.Changed.connect(function (value) { ... })), plus print(...),
// sleep(ms) (events keep being processed) and saveImage(widget, path) (a
// widget, a placed control or a picture object).
// A failed call throws an Error whose `number` is the automation error.
//
// By-reference arguments, one rule for every member and event: a variable
// the callee may write is a ref box (`var r = ref(0); x.Get(r); r.value`) or
// an array (its elements are replaced by what the callee left); a plain value
// goes in as a copy. Arrays convert to the member's element type (integers,
// singles, doubles, bytes, texts, Variants) and go where a member takes a
// span. An event's by-reference arguments reach its handler as ref boxes,
// and what the handler leaves in them goes back to the raiser.
//
// CreateWindow(caption) makes a window of the host, on which
// PlaceControl(progid, name) builds a control (with the properties that
// SetSavedProperty(name, property, value) gave it before, as a container
// keeps them); sendKey(name) queues a key stroke ("Enter", "Escape", "Tab", arrows, "F1"…"F12", letters and digits,
// with "Shift+", "Ctrl+", "Alt+") for the widget that has the focus when it
// arrives; waitFor(condition, timeoutMs) lets events run until condition()
// is true (asked also inside a modal window's loop, which stays open for the
// script meanwhile) and answers whether it became true in time on the
// platform clock; activeWindow() is the active window or null: a form's
// window answers as the form (its Caption, public members and menu
// commands by name), another top-level widget as itself.
#include <QString>
#include <functional>
#include <memory>

namespace com {

class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Where print writes (standard output by default) and where errors
    // inside event handlers are reported (standard error by default).
    void setOutput(std::function<void(const QString&)> out);
    void setErrorOutput(std::function<void(const QString&)> err);

    // Runs a program. False when it, or an event handler it installed,
    // failed; errorText() then says where and why ("file:line: message").
    bool run(const QString& program, const QString& fileName = QStringLiteral("<script>"));
    // Evaluates one line of the interactive prompt: the result as text
    // (empty for undefined), or the error text with ok = false.
    QString evaluate(const QString& line, bool* ok = nullptr);
    QString errorText() const;

    // Releases every object the scripts created.
    void releaseObjects();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace com
