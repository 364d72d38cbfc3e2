// Keys from a script: F12 on the instrument's large panel opens the save
// dialog, Escape closes it again without saving.

var inst = CreateObject("Dravik36.Instrument");
check(inst.Initialize("ScriptKeys") === 0, "the boards answer");
inst.HotKeyManager = CreateObject("Chimet.HotKeySource");
inst.ShowLargeWindow();
sleep(200);
var panel = activeWindow();
check(panel !== null, "the large panel is the active window");
var panelTitle = panel.Caption;

// The dialog is modal: it runs its own loop until it closes, so the script
// looks at it (and answers it) from the condition it waits on.
var dialog = null;
sendKey("F12");
var opened = waitFor(function () {
    var w = activeWindow();
    if (dialog === null && w !== null && w.Caption !== panelTitle) {
        dialog = w.Caption;
        sendKey("Escape");
    }
    return dialog !== null;
}, 5000);
check(opened, "F12 opened a dialog over the panel");
print("F12 opened:", dialog);
check(waitFor(function () { return activeWindow() !== null && activeWindow().Caption === panelTitle; }, 3000),
      "Escape closed the dialog and the panel is active again");
inst.HidePRWindow();
print("ok");
