#pragma once
// The script host: JavaScript in which CreateObject(progid) answers any
// registered class with its late-bound members (properties, methods) and its
// events (obj.Changed.connect(function (value) { ... })), plus print(...),
// sleep(ms) (events keep being processed) and saveImage(widget, path).
// A failed call throws an Error whose `number` is the automation error.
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
