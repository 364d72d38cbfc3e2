// What the operator scripts of this folder share: a failed check throws,
// the active window's title, waiting for a title, a key with the time the
// pages take to act on it, typing a text key by key, saving with F12 and
// ending with F4. run.sh runs this file before each script in the same
// context.
function check(condition, what) {
    if (!condition)
        throw new Error("failed: " + what);
}
function title() {
    var w = activeWindow();
    return w === null ? "" : w.Caption;
}
function waitTitle(wanted, what) {
    check(waitFor(function () { return title() === wanted; }, 5000),
          what + ": \"" + wanted + "\" expected, \"" + title() + "\" is active");
}
// A key, then the 100 ms after which the pages act on it.
function press(key) {
    sendKey(key);
    sleep(250);
}
function typeText(text) {
    for (var i = 0; i < text.length; ++i) {
        var c = text[i];
        sendKey(c >= "A" && c <= "Z" ? "Shift+" + c : c);
    }
    sleep(100);
}
// F12 on the on-line window, then Enter in the save dialog: the proposed name taken.
function saveWithF12() {
    var dialog = null;
    sendKey("F12");
    check(waitFor(function () {
        if (dialog === null && title().indexOf("Save") >= 0) {
            dialog = title();
            sendKey("Enter");
        }
        return dialog !== null && title().indexOf("Save") < 0;
    }, 5000), "F12 opened the save dialog and Enter closed it (" + title() + ")");
}
// F4 until the notifier has seen the module end `ended` times: the first F
// key after a save may be the one handed on from the F12 press.
function endWithF4(notifier, ended) {
    press("F4");
    if (!waitFor(function () { return notifier.EndedCount === ended; }, 1000))
        press("F4");
    check(waitFor(function () { return notifier.EndedCount === ended; }, 3000), "F4 ends the module (" + title() + ")");
}
