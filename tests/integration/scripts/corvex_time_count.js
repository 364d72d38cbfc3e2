// The acoustic position control from a script, as the calibration window uses
// it: placed by its ProgID with a base of 300, the probe placed at the short
// and the long base, the time of flight read at each while measuring and held
// once measuring stops.

var window = CreateWindow("Airborne velocity");
window.Show();
var corvex = window.PlaceControl("CORVEX2006.Corvex2006Ctrl.1", "Corvex20061");
var probe = CreateObject("Corvex2006.Probe");
corvex.Base = 300;
corvex.AirVelocity = 0.033;
corvex.ZeroOffset = 18;
check(corvex.Base === 300, "the base reads back: " + corvex.Base);

probe.Distance = 60;
check(corvex.TimeCount === 0, "nothing measured before StartMeasure: " + corvex.TimeCount);
corvex.StartMeasure();
var short = corvex.TimeCount;
probe.Distance = 120;
var long = corvex.TimeCount;
check(short === 1603 && long === 3353, "the two bases read 1603 and 3353: " + short + ", " + long);

// The calibration's arithmetic on the two readings finds the true air again.
var v = 60 / (long - short), z = 60 - v * short;
check(Math.abs(v - probe.TrueVelocity) < 1e-4 && Math.abs(z - probe.TrueZero) < 0.1,
      "velocity " + v + " and zero " + z + " come from the readings");

corvex.StopMeasure();
probe.Distance = 90;
check(corvex.TimeCount === long, "held after StopMeasure: " + corvex.TimeCount);
check(Math.abs(corvex.AngleRad - corvex.Angle * Math.PI / 180) < 1e-6, "AngleRad is the angle in radians");
var log = corvex.CallLog.split("\n");
check(log[0] === "Base 300" && log[log.length - 1] === "StopMeasure", "the log runs from Base to StopMeasure");
print("ok", short, long);
