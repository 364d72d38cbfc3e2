/*
 * Gives the runtime's C++ code the numbers VB code uses, so that values pass between the two
 * without translation. The enums are unscoped and based on int, so their names convert to plain
 * ints and can be added, masked or used as case labels, as the key and shift conversions in
 * util.cpp do. The values are part of the interface: renumbering one would change what existing VB
 * code means.
 */
#pragma once
// Numbers of the forms runtime as the VB side writes them: message box
// flags and answers, key codes and shift states, mouse buttons, unload
// reasons, scale modes, window states, border styles and mouse pointers.

namespace forms {

// A style is the sum of one value from each group: vbYesNo + vbQuestion + vbDefaultButton2 is 4 +
// 32 + 256 = 292. Buttons and icons are numbers within their group, not single bits:
// vbExclamation, 48, contains the bits of both vbCritical and vbQuestion.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxSetForeground = 0x10000,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Letters, digits, number pad digits and function keys are unbroken runs, so only the first of
// each is named and the rest are reached by offset.
enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48, // ... vbKey9 = 57
    vbKeyA = 65, // ... vbKeyZ = 90
    vbKeyNumpad0 = 96, // ... vbKeyNumpad9 = 105
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112, // ... vbKeyF12 = 123
};

// One bit each, so that states combine: Shift with Ctrl is 3.
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

enum UnloadMode : int {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormOwner = 5,
};

enum ShowMode : int { vbModeless = 0, vbModal = 1 };

enum ScaleMode : int {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

enum WindowState : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

enum FormBorderStyle : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};

// The numbering skips 4, so it cannot be walked as a run.
enum MousePointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
};

enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// There are 1440 twips to an inch, so at 96 dots per inch a pixel is 1440 / 96 = 15.
constexpr int kTwipsPerPixel = 15;

} // namespace forms
