// By-reference event arguments: a handler's answer reaches the raiser.
function check(condition, what) {
    if (!condition)
        throw new Error("failed: " + what);
}

var window = CreateWindow("Asks before closing");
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
print("ok");
