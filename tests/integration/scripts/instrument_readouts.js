// The instrument from a script alone: initialised on the simulated boards,
// fired, and read through by-reference arguments and arrays as a host reads it.
function zeros(n) {
    var a = [];
    for (var i = 0; i < n; ++i)
        a.push(0);
    return a;
}

var window = CreateWindow("Readouts");
var ascan = window.PlaceControl("PIREL35.Pirel35Ctrl.1", "AScan1");
var inst = CreateObject("Dravik36.Instrument");
check(inst.Initialize("ScriptReadouts") === 0, "the boards answer");
inst.AScan = ascan;

// The simulated block: 25 mm of steel (5920 m/s), under a probe with a
// 1 µs delay line. The trace starts at the pulse, so the echo shows behind
// the delay line; the gates measure from the probe delay on.
var thickness = 25;
var delayLine = 1;
inst.USVelocity.Value = 5920;
inst.Range.Value = 50;
inst.Gain.Value = 30;
inst.ProbeDelay.Value = delayLine;
inst.Fire(true);
sleep(300);

// The trace, into the script's own array.
var trace = zeros(400);
var n = ascan.GetAScanPoints(trace);
check(n === 400, "GetAScanPoints answers the 400 points it copied, not " + n);
// Past the initial pulse (the first 5 mm), the strongest echo.
var at = 40;
for (var i = 40; i < 399; ++i)
    if (trace[i] > trace[at])
        at = i;
var wall = at * 50 / 399;
print("back wall at column", at, "=", wall.toFixed(2), "mm, height", trace[at]);
var shown = thickness + delayLine * 5.92 / 2;
check(Math.abs(wall - shown) < 1.5, "the strongest echo is the back wall, behind the delay line at " + shown.toFixed(2));

// Gate A over the back wall; the sound path comes back through a ref box,
// timed at the echo's peak (at the threshold crossing it reads the rising
// flank, a little short of the wall).
inst.SetGate(0, wall - 4, 8);
inst.ASwitch.Value = 1;
inst.MeasMode.Value = 1;
sleep(300);
var path = ref(0);
var status = inst.GetMeasurement(2, path);
print("GetMeasurement(2):", status, path.value);
check(status === 0, "the sound path in gate A is measured");
check(Math.abs(path.value - thickness) <= thickness * 0.01, "sound path " + path.value + " within 1 % of " + thickness);

// The echo list: (time, amplitude) pairs of the gate's echoes.
var echoes = zeros(16);
var count = inst.FindAllPeaks(0, 0, 0, echoes);
print("FindAllPeaks:", count, echoes.slice(0, 2 * Math.max(count, 1)).join(" "));
check(count >= 1, "the back wall is in the echo list");
// Its peaks lie at the wall's time of flight there and back (µs).
var flight = 2 * thickness / 5.92;
for (var k = 0; k < count; ++k)
    check(Math.abs(echoes[2 * k] - flight) < 0.6, "echo " + k + " at " + echoes[2 * k] + " µs, near " + flight);
var shortList = zeros(4);
check(inst.FindAllPeaks(0, 0, 0, shortList) === 0, "a list with room for fewer than 8 echoes gets none");

// The other array read-outs.
var pr = zeros(47);
inst.GetPRParArray(pr);
check(pr[0] === 30 && pr[3] === 5920, "GetPRParArray holds gain and velocity: " + pr.slice(0, 4).join(" "));
var dac = zeros(400);
inst.GetDacArray(dac);
check(dac.length === 400, "GetDacArray fills the caller's array");
var values = zeros(400);
check(inst.GetValues(values) > 0 && Math.abs(values[at] - trace[at]) < trace[at], "GetValues fills the caller's array");

// Records go in and out as numbers, field after field (time, height,
// spare, gain): the echo in gate A taken as a DAC point, then a curve of two
// points drawn from the script's own.
ascan.DACMode = 3;
var points = zeros(4 * 40);
check(ascan.AddDACPoint(0, points), "gate A's echo is taken as a DAC point");
print("DAC point:", points.slice(0, 4).join(" "));
check(Math.abs(points[0] - (flight + delayLine)) < 0.6 && points[1] > 25, "the point lies at the echo behind the delay line: " + points.slice(0, 4).join(" "));
var before = zeros(400);
ascan.GetDACArray(before);
ascan.SetCurveMileStones(0, 2, [2, 400, 0, 0, 12, 100, 0, 0]);
var after = zeros(400);
ascan.GetDACArray(after);
check(after.join() !== before.join(), "the curve the script gave is drawn");

// An array goes in where the control takes a span: a stored trace to show
// on the frozen display.
ascan.Freeze();
var stored = zeros(400);
stored[200] = 300;
ascan.SetAScanPoints(stored, 400);
var back = zeros(400);
var got = ascan.GetAScanPoints(back);
check(got === 400 && back[200] === 300 && back[100] === 0,
      "SetAScanPoints shows the script's trace: " + got + " " + back[200] + " " + back[100]);
ascan.Unfreeze();
inst.Fire(false);
inst.AScan = null;
window.Unload();
print("ok");
