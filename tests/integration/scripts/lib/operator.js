// What the operator scripts of this folder share: a failed check throws,
// the active window's title, waiting for a title, a key with the time the
// pages take to act on it, typing a text key by key. run.sh runs this file
// before each script in the same context.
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
