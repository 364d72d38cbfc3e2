// A window of the script host: its handle, and by-reference event arguments
// (a handler's answer reaches the raiser).

var window = CreateWindow("Asks before closing");
var handle = window.hWnd;
check(typeof handle === "number" && handle !== 0, "the window has a handle: " + handle);
check(window.hWnd === handle, "the handle stays while the window is loaded");
var asked = 0;
window.QueryUnload.connect(function (cancel, mode) {
    ++asked;
    check(typeof cancel === "object" && cancel.value === 0, "Cancel arrives as a ref box holding 0");
    cancel.value = asked === 1 ? 1 : 0; // refuse the first time only
});
check(window.Unload() === false, "the handler's Cancel keeps the window loaded");
check(window.Caption === "Asks before closing", "the window is still there");
check(window.Unload() === true, "without Cancel it unloads");
check(asked === 2, "the handler was asked twice, not " + asked);
check(window.hWnd !== handle, "loaded again, the window has a new handle");
print("ok");
