// The built-in English texts of the instrument library, by number.
#include "prmodule.h"

#include <array>

namespace dravik36 {

namespace {

// Keeps the texts in one constant table and hands them out through builtInText, the only way in
// from outside. A text's position is its number less kFirst, so kFirst and the first entry have to
// change together. The numbers after the entries are plain comments that the compiler does not
// check: an entry put in or taken out in the middle shifts every later text to a wrong number. The
// size 225 covers 98 to 322; one literal too many does not compile, but one too few leaves a null
// pointer at the end. Nothing changes at run time, so no set-up call is needed.
constexpr int kFirst = 98;

// Blanks and "&" access-key marks are part of the texts.
const std::array<const char16_t*, 225> kTexts = {
    u"00", // 98
    u"00", // 99
    u"English", // 100
    u"Color Scale", // 101
    u"Echo Amplitude", // 102
    u"&Close", // 103
    u"&Postprocessing...", // 104
    u"&Apply", // 105
    u"Korin3-3: Setup Data", // 106
    u"A-Scan", // 107
    u"&Freeze", // 108
    u"Un&freeze", // 109
    u"OFF", // 110
    u"Changing of this mode is impossible", // 111
    u"while DGS curve is active", // 112
    u"Attention!", // 113
    u"Modification of this parameter is impossible", // 114
    u"Value: ", // 115
    u"Korin3-3 - Sorvik Pulser/Receiver", // 116
    u"   DGS active (", // 117
    u" FBH)", // 118
    u"PULSER", // 119
    u"GATE A", // 120
    u"GATE B", // 121
    u"ALARM", // 122
    u"MEASURE", // 123
    u"&DGS", // 124
    u"&Save", // 125
    u"&Open", // 126
    u"&Print", // 127
    u"      &Gain", // 128
    u"      R&ange", // 129
    u"  &US Velocity", // 130
    u"Display D&elay", // 131
    u"     &Reject", // 132
    u"P&ulser Mode", // 133
    u"&Energy", // 134
    u"D&amping", // 135
    u"      P&RF", // 136
    u"Fr&equency", // 137
    u"D&isplay", // 138
    u"aSwi&tch", // 139
    u"     aSt&art", // 140
    u"     a&Width", // 141
    u"    aThr&eshold", // 142
    u"bSwi&tch", // 143
    u"     bSt&art", // 144
    u"     b&Width", // 145
    u"    bThr&eshold", // 146
    u"Alarm S&witch", // 147
    u"Alarm &Logic", // 148
    u"Se&tup Gate", // 149
    u"DAC/&TCG/DGS", // 150
    u"&Rec", // 151
    u"S&how DAC", // 152
    u"Meas &Value", // 153
    u"M&eas Mode", // 154
    u" P&robe Delay", // 155
    u"     A&ngle", // 156
    u"Positive", // 157
    u"Negative", // 158
    u"ON", // 159
    u"Curve OFF", // 160
    u"Curve ON", // 161
    u"Curve±", // 162
    u"DAC", // 163
    u"DGS", // 164
    u"TCG", // 165
    u"Update", // 166
    u"Full", // 167
    u"RF", // 168
    u"PosHalf", // 169
    u"NegHalf", // 170
    u"Flank", // 171
    u"Top", // 172
    u"SINGLE", // 173
    u"DUAL", // 174
    u"Probe: ", // 175
    u"&Probe", // 176
    u"Setup Step", // 177
    u"Angle", // 178
    u"S&kip#", // 179
    u"One of the Following Parameters ", // 180
    u"None", // 181
    u"&Cancel", // 182
    u"M&odify", // 183
    u"Equivalent &Dia", // 184
    u"&Gain", // 185
    u"&Material Attenuation", // 186
    u"&Transfer Loss", // 187
    u"Refere&nce Attenuation", // 188
    u"DGS Setup: ", // 189
    u"· Gain", // 190
    u"· Reference Attenuation", // 191
    u"· Material Attenuation", // 192
    u"· Transfer Loss", // 193
    u"was not setup correctly", // 194
    u"Creation of DGS curve is impossible", // 195
    u"Correct settings then try again", // 196
    u"&Backwall Echo", // 197
    u"Errors' Messages", // 198
    u"Length", // 199
    u"Print", // 200
    u"Stored Data is Partialy Damaged!!!", // 201
    u"Sorvik Language Selection", // 202
    u"&English", // 203
    u"&German", // 204
    u"&Russian", // 205
    u"Sorvik Language", // 206
    u"Drives:", // 207
    u"Directories:", // 208
    u"File Name:", // 209
    u"Sorvik Save/Open", // 210
    u" Non Correct File Name!", // 211
    u" Try Again Or Refer To Operating Manual", // 212
    u" Already Exists", // 213
    u" Do You Want To Replace It?", // 214
    u" File Name Is Too Long", // 215
    u" File Not Present", // 216
    u"BASIC:", // 217
    u"Gain = ", // 218
    u"Range = ", // 219
    u"Reject = ", // 220
    u"Display Delay = ", // 221
    u"Probe Delay = ", // 222
    u"US Velocity = ", // 223
    u"Pulser Mode = ", // 224
    u"Energy = ", // 225
    u"Damping = ", // 226
    u"PRF = ", // 227
    u"RECEIVER:", // 228
    u"Frequency = ", // 229
    u"Display = ", // 230
    u"GATE A:", // 231
    u"aSwitch = ", // 232
    u"GATE B:", // 233
    u"bSwitch = ", // 234
    u"Mode: ", // 235
    u"Equivalent Diameter = ", // 236
    u"Reference Attenuation = ", // 237
    u"Material Attenuation = ", // 238
    u"Transfer Loss = ", // 239
    u"release.eng", // 240
    u"Start = ", // 241
    u"Width = ", // 242
    u"Threshold = ", // 243
    u"Korin3-3 A-Scan and Setup List", // 244
    u"aLogic = ", // 245
    u"bLogic = ", // 246
    u"Rec = ", // 247
    u"Curve = ", // 248
    u"Measuring Mode = ", // 249
    u"Date: ", // 250
    u"Signature: ________________________", // 251
    u"Inspector's Comments", // 252
    u"T&hickness", // 253
    u"Scanning", // 254
    u"  Lo&werFreq", // 255
    u"  &UpperFreq", // 256
    u"FFT MEASUREMENTS:", // 257
    u"Sorvik t-B-Scan(Th)  Scanning Report", // 258
    u"t-B-Scan(Th) Setup", // 259
    u"Time-Wait", // 260
    u"&Time, sec", // 261
    u"Time-Out", // 262
    u"Note: 0 dB - color corresponds to the DAC (DGS) Level", // 263
    u"Note: 0 dB - color corresponds to the 50% of the screen height", // 264
    u"t-B-Scan(Th) Control Panel", // 265
    u"Te&xt", // 266
    u"&Start", // 267
    u"T&ime-out, sec", // 268
    u"&Y-Marker", // 269
    u"Waiting for signal...", // 270
    u"t-B-Scan(A) Control Panel", // 271
    u"Scanning will start in ", // 272
    u"t-TOFD Control Panel", // 273
    u"S&ave", // 274
    u"t-B-Scan(Th)", // 275
    u"t-B-Scan(A)", // 276
    u"t-TOFD", // 277
    u"&Stop", // 278
    u"Sorvik t-B-Scan(A)  Scanning Report", // 279
    u"t-B-Scan(A) Setup", // 280
    u"t-TOFD Setup", // 281
    u"Sorvik t-TOFD Scanning Report", // 282
    u"Gate A should be turned on prior to starting t-B-Scan(A) Scanning", // 283
    u"Sorvik Pulser/Receiver/Recorder (Korin3-3)", // 284
    u"t-B-Scan(A), t-B-Scan(Th), t-TOFD Scanning is not allowed while in FFT mode", // 285
    u"Gate A should be placed inside the display range prior to starting t-B-Scan(A) Scanning", // 286
    u"The receiver should be switched to RF mode prior to starting t-TOFD Scanning", // 287
    u"The display range is too small", // 288
    u"t-B-Scan(Th) Scanningis not allowed while in DGS mode", // 289
    u"t-B-Scan(Th) Scanningis not allowed while in FFT mode", // 290
    u"Gate A should be turned on prior to starting t-B-Scan(Th) Scanning", // 291
    u"Gate A should be placed inside the display range prior to starting t-B-Scan(Th) Scanning", // 292
    u"Active Pointe&r", // 293
    u"Poi&nter Position", // 294
    u" sec", // 295
    u"Time", // 296
    u"Ba&ck", // 297
    u"t-B-Scan (&A)", // 298
    u"&t-TOFD", // 299
    u"Th&ermal", // 300
    u"t-B-Scan (T&h)", // 301
    u"&Gray", // 302
    u"Colo&r", // 303
    u"T&ime-Wait, sec", // 304
    u"Y-Marker = ", // 305
    u"50% Screen Height", // 306
    u"DAC (DGS) Level", // 307
    u"Korin3-4: Setup Data", // 308
    u"T&hreshold", // 309
    u"Korin3-4 A-Scan and Setup List", // 310
    u"Korin3-4 - Sorvik Pulser/Receiver", // 311
    u"Pulse Width", // 312
    u"&Time", // 313
    u"FFT and Setup List", // 314
    u"US Velocity", // 315
    u"Probe Delay", // 316
    u"A&utocal", // 317
    u"MTD-s(&A)", // 318
    u"MTD-s(&B)", // 319
    u"&Apply", // 320
    u"&FrzPeak", // 321
    u"Freeze Peak Mode", // 322
};

} // namespace

// Checks the number, turns it into a table position and converts the literal found there. Number
// 100 becomes position 2 and gives "English"; 322 becomes position 224, the last one. The text
// comes back exactly as stored: the leading blanks of 128, the "&" marks and the trailing blank of
// "Gain = " all reach the caller. A text does not lead back to its number, since 105 and 320 both
// give "&Apply", and 128 and 185 differ only in their blanks, so code that has to tell texts apart
// needs the number.
QString builtInText(int id)
{
    // Numbers below 98 and from 323 (98 + 225) up give a null QString, which also tests as empty;
    // 98 and 99 are inside the range and give "00". The upper limit follows the array's size, so
    // it moves along when the table grows at its end. The cast to int keeps the comparison signed.
    // The check has to come before the lookup, because operator[] of std::array does not test its
    // index and 97 would turn from -1 into a huge size_t.
    if (id < kFirst || id >= kFirst + int(kTexts.size()))
        return {};
    // The difference lies between 0 and 224 here, so the cast to size_t keeps its value. Without a
    // length, fromUtf16 reads up to the zero that ends each literal, so a text cannot carry a zero
    // character inside it. The "±" of 162 and the dots of 190 to 193 are UTF-16 already and pass
    // through unchanged. The result is a QString with its own copy of the characters.
    return QString::fromUtf16(kTexts[size_t(id - kFirst)]);
}

} // namespace dravik36
